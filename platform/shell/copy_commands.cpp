// COPY and XCOPY.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

namespace {

// A copy abandoned without a message: the console's input ended before its Ctrl-Z.
constexpr uint16_t kStopped = 0xFFFF;

// A DOS handle closed however the scope is left; a replacement not committed goes with it.
struct HandleGuard {
  dos::Dos& d;
  int h;  // -1: none
  HandleGuard(dos::Dos& dos, int handle) : d(dos), h(handle) {}
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  ~HandleGuard() {
    if (h >= 0) d.close(static_cast<uint16_t>(h));
  }
};

// Copies one file through the DOS. Reading in ASCII mode stops at the first Ctrl-Z; writing in
// ASCII mode ends the target with one. A binary copy keeps the source's date and time, and
// between two host files its data is copied by the host's kernel. The target is written under
// a temporary name beside it and takes its name only when complete, so a full disk, a source
// that fails to read or a run that is stopped leaves the old target (or none) as it was; this
// is also why a target that is one of the sources ("COPY A+B A") loses nothing.
uint16_t copy_one(dos::Dos& d, const std::vector<std::string>& sources, std::string_view target,
                  bool ascii_in, bool ascii_out) {
  constexpr uint32_t kChunk = 1 << 20;
  if (sources.size() > 1) {
    // A source that cannot be opened fails the copy before the target is made.
    for (const std::string& src : sources) {
      auto in = d.open(src, dos::OpenMode::Read);
      if (!in.ok()) return in.error;
      d.close(in.value);
    }
  }
  thread_local std::vector<char> buffer(kChunk);  // kept: a fresh one per file costs much
  HandleGuard out{d, -1};
  bool device = false;
  auto put = [&](const char* p, size_t n) -> uint16_t {
    for (size_t done = 0; done < n;) {
      const auto k = static_cast<uint32_t>(std::min<size_t>(n - done, kChunk));
      auto w = d.write(static_cast<uint16_t>(out.h), p + done, k);
      if (!w.ok()) return w.error;
      if (w.value < k && !device) return dos::kDiskFull;
      done += k;
    }
    return dos::kOk;
  };

  std::optional<dos::FileStamp> stamp;
  for (const std::string& src : sources) {
    auto opened = d.open(src, dos::OpenMode::Read);
    if (!opened.ok()) return opened.error;
    HandleGuard in{d, opened.value};
    auto dev = d.handle_device(opened.value);
    const bool disk = dev.ok() && dev.value == dos::Device::None;
    // The keyboard is read as text: its Ctrl-Z ends the copy.
    const bool console = dev.ok() && dev.value == dos::Device::Con;
    const bool text_in = ascii_in || console;
    if (sources.size() == 1) {
      auto st = d.get_file_stamp(opened.value);
      if (disk && st.ok()) stamp = st.value;
    }
    if (out.h < 0) {
      auto o = d.create_replacement(target);
      if (!o.ok()) return o.error;
      out.h = o.value;
      auto odev = d.handle_device(o.value);
      device = odev.ok() && odev.value != dos::Device::None;
    }
    if (disk && !device && !text_in) {
      auto moved = d.transfer(opened.value, static_cast<uint16_t>(out.h));
      if (!moved.ok()) return moved.error;
      continue;
    }
    bool ended = false;
    for (;;) {
      auto n = d.read(opened.value, buffer.data(), kChunk);
      if (!n.ok()) return n.error;
      if (n.value == 0) break;
      size_t len = n.value;
      if (text_in) {
        const void* z = std::memchr(buffer.data(), kCtrlZ, len);
        if (z) {
          len = static_cast<size_t>(static_cast<const char*>(z) - buffer.data());
          ended = true;
        }
      }
      if (uint16_t e = put(buffer.data(), len); e != dos::kOk) return e;
      // A disk file reads short only at its end; a device may give less at a time.
      if (ended || (disk && n.value < kChunk)) break;
    }
    // The keyboard's input ended before the Ctrl-Z that ends a copy from it.
    if (!ended && console) return kStopped;
  }
  if (out.h < 0) return dos::kFileNotFound;  // no source at all
  if (ascii_out) {
    const char z = static_cast<char>(kCtrlZ);
    if (uint16_t e = put(&z, 1); e != dos::kOk) return e;
  }
  if (stamp && !ascii_in && !ascii_out && !device)
    d.set_file_stamp(static_cast<uint16_t>(out.h), *stamp);
  const auto handle = static_cast<uint16_t>(out.h);
  out.h = -1;
  return d.commit(handle).error;
}

// Creates a directory and the directories above it that are missing.
bool make_directories(dos::Dos& d, std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '\\' && p[p.size() - 2] != ':') p.pop_back();
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '\\') continue;
    std::string prefix = p.substr(0, i);
    if (prefix.empty() || prefix.back() == ':' || prefix.back() == '\\') continue;  // a root
    auto r = d.resolve(prefix);
    if (r.ok() && r.value.exists) {
      if (!r.value.is_directory) return false;
      continue;
    }
    if (!d.make_directory(prefix).ok()) return false;
  }
  return true;
}

// `rb` is what `b` resolved to.
bool same_file(const dos::Dos& d, std::string_view a, const dos::Result<dos::ResolvedPath>& rb) {
  // A target that is not there cannot be the source: the source is not resolved then.
  if (!rb.ok() || rb.value.device != dos::Device::None || !rb.value.exists) return false;
  auto ra = d.resolve(a);
  return ra.ok() && ra.value.device == dos::Device::None &&
         ra.value.dos_path() == rb.value.dos_path();
}

bool same_file(const dos::Dos& d, std::string_view a, std::string_view b) {
  return same_file(d, a, d.resolve(b));
}

}  // namespace

void Interpreter::cmd_copy(std::string_view args) {
  dos::Dos& d = machine_.dos();
  bool ascii = false, binary = false;
  // Words with "+" as a word of its own.
  std::vector<std::string> words;
  for (const std::string& w : split_args(args)) {
    if (is_switch(w)) {
      std::string sw = upper(w);
      if (sw == "/A") {
        ascii = true;
        binary = false;
      } else if (sw == "/B") {
        binary = true;
        ascii = false;
      } else if (sw != "/V") {
        line_out("Invalid switch - " + w);
        return;
      }
      continue;
    }
    size_t i = 0;
    while (i < w.size()) {
      size_t p = w.find('+', i);
      if (p == std::string::npos) p = w.size();
      if (p > i) words.push_back(w.substr(i, p - i));
      if (p < w.size()) words.emplace_back("+");
      i = p + 1;
    }
  }
  std::vector<std::string> sources;
  size_t k = 0;
  while (k < words.size()) {
    if (words[k] == "+") {
      ++k;
      continue;
    }
    sources.push_back(words[k++]);
    if (k < words.size() && words[k] == "+") continue;
    break;
  }
  if (sources.empty()) {
    line_out(kRequiredParameter);
    return;
  }
  std::string target;
  bool has_target = false;
  if (k < words.size()) {
    target = words[k++];
    has_target = true;
  }
  if (k < words.size()) {
    line_out(kTooManyParameters);
    return;
  }

  // The files each source names: wildcards and directories list their files.
  std::vector<FoundFile> files;
  bool listed = false;
  for (const std::string& src : sources) {
    auto r = d.resolve(src);
    if (r.ok() && r.value.device != dos::Device::None) {
      files.push_back({src, src});
      continue;
    }
    std::string pattern = src;
    if (!has_wildcard(src) && r.ok() && r.value.exists && r.value.is_directory) {
      pattern = join(src, "*.*");
      listed = true;
    } else if (has_wildcard(src)) {
      listed = true;
    }
    uint16_t error = 0;
    auto found = find_files(d, pattern, 0, error);
    files.insert(files.end(), found.begin(), found.end());
  }
  if (files.empty()) {
    line_out(kFileNotFound);
    line_out(count_line(0, "file(s) copied"));
    return;
  }

  bool target_dir = false;
  if (!has_target) {
    // No target: the current directory, or for "A+B" the first source itself.
    if (sources.size() > 1) {
      target = files.front().path;
    } else {
      target_dir = true;
    }
  } else if (target.back() == '\\' || target.back() == ':') {
    target_dir = true;
  } else {
    auto r = d.resolve(target);
    target_dir =
        r.ok() && r.value.exists && r.value.is_directory && r.value.device == dos::Device::None;
  }
  if (target_dir && has_target) {
    auto r = d.resolve(target);
    if (!r.ok() || !r.value.exists || !r.value.is_directory) {
      line_out(r.ok() || r.error != dos::kInvalidDrive ? std::string(kPathNotFound)
                                                       : std::string(kInvalidDrive));
      line_out(count_line(0, "file(s) copied"));
      return;
    }
  }
  bool wild_target = !target_dir && has_wildcard(name_part(target));
  bool concat = sources.size() > 1 || (files.size() > 1 && !target_dir && !wild_target);
  bool ascii_mode = ascii || (concat && !binary);

  int copied = 0;
  auto fail = [&](uint16_t error) {
    if (error != kStopped) line_out(error_text(error));
    line_out(count_line(copied, "file(s) copied"));
  };
  if (concat) {
    std::string dst = target_dir ? join(target, files.front().name) : target;
    std::vector<std::string> paths;
    for (const FoundFile& f : files) {
      if (listed || sources.size() > 1) line_out(upper(f.path));
      paths.push_back(f.path);
    }
    if (paths.size() == 1 && same_file(d, paths[0], dst)) {
      line_out(kOntoItself);
      line_out(count_line(0, "file(s) copied"));
      return;
    }
    uint16_t error = copy_one(d, paths, dst, ascii_mode, ascii_mode);
    if (error != dos::kOk) return fail(error);
    line_out(count_line(1, "file(s) copied"));
    return;
  }
  for (const FoundFile& f : files) {
    std::string dst;
    if (target_dir) {
      dst = join(target, f.name);
    } else if (wild_target) {
      dst = join(dir_part(target), map_name(name_part(target), f.name));
    } else {
      dst = target;
    }
    // One look at the target serves both the check and the copy.
    const auto resolved = d.resolve(dst);
    if (same_file(d, f.path, resolved)) {
      line_out(kOntoItself);
      line_out(count_line(copied, "file(s) copied"));
      return;
    }
    if (listed) line_out(upper(f.path));
    uint16_t error = copy_one(d, {f.path}, dst, ascii_mode, ascii_mode);
    if (error != dos::kOk) return fail(error);
    ++copied;
  }
  line_out(count_line(copied, "file(s) copied"));
}

void Interpreter::cmd_xcopy(std::string_view args) {
  dos::Dos& d = machine_.dos();
  bool subdirs = false, empty_dirs = false;
  std::vector<std::string> words;
  for (const std::string& w : split_args(args)) {
    if (is_switch(w)) {
      std::string sw = upper(w);
      if (sw == "/S") {
        subdirs = true;
      } else if (sw == "/E") {
        empty_dirs = true;
      } else {
        line_out("Invalid switch - " + w);
        return;
      }
      continue;
    }
    words.push_back(w);
  }
  if (!parameter_count_ok(words.size(), 1, 2)) return;
  std::string source = words[0];
  std::string src_dir = dir_part(source), pattern = name_part(source);
  auto rs = d.resolve(source);
  bool source_is_dir = !has_wildcard(source) && rs.ok() && rs.value.exists && rs.value.is_directory;
  if (source_is_dir) {
    src_dir = source;
    pattern = "*.*";
  }
  std::string target = words.size() > 1 ? words[1] : std::string();
  bool target_dir = true;
  if (!target.empty() && target.back() != '\\' && target.back() != ':') {
    auto rt = d.resolve(target);
    if (rt.ok() && rt.value.exists) {
      target_dir = rt.value.is_directory;
    } else {
      // A new target is a directory when several files may go there, else a file name.
      target_dir = source_is_dir || has_wildcard(source) || subdirs;
    }
  }

  // The whole tree is listed before anything is copied, so a target inside the source
  // does not copy itself again.
  struct Job {
    std::string from, to;
  };
  std::vector<Job> jobs;
  std::vector<std::string> new_dirs;
  auto list = [&](auto& self, const std::string& from_dir, const std::string& to_dir) -> void {
    uint16_t error = 0;
    for (const FoundFile& f : find_files(d, join(from_dir, pattern), 0, error)) {
      jobs.push_back({f.path, target_dir ? join(to_dir, f.name) : target});
    }
    if (!subdirs) return;
    for (const FoundFile& sub : find_files(d, join(from_dir, "*.*"), dos::kDirectory, error)) {
      auto r = d.resolve(sub.path);
      if (!r.ok() || !r.value.is_directory) continue;
      std::string to = join(to_dir, sub.name);
      if (empty_dirs) new_dirs.push_back(to);
      self(self, sub.path, to);
    }
  };
  std::string target_root = target_dir ? target : dir_part(target);
  list(list, src_dir, target_root);

  line_out("Reading source file(s)...");
  if (jobs.empty() && new_dirs.empty()) {
    line_out(kFileNotFound);
    line_out(count_line(0, "File(s) copied"));
    return;
  }
  int copied = 0;
  for (const std::string& dir : new_dirs) make_directories(d, dir);
  for (const Job& job : jobs) {
    std::string dir = dir_part(job.to);
    if (!dir.empty() && !make_directories(d, dir)) {
      line_out(kUnableToCreateDirectory);
      break;
    }
    const auto resolved = d.resolve(job.to);
    if (same_file(d, job.from, resolved)) {
      line_out(kOntoItself);
      break;
    }
    line_out(upper(job.from));
    uint16_t error = copy_one(d, {job.from}, job.to, false, false);
    if (error != dos::kOk) {
      line_out(error_text(error));
      break;
    }
    ++copied;
  }
  line_out(count_line(copied, "File(s) copied"));
}

}  // namespace platform::shell
