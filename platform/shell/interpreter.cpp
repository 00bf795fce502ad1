#include "platform/shell/interpreter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/machine.h"

namespace platform::shell {

namespace {

// The interpreter's messages, as DOS prints them.
constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kFileNotFound = "File not found";
constexpr std::string_view kPathNotFound = "Path not found";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
constexpr std::string_view kCannotRemoveDirectory =
    "Invalid path, not directory,\r\nor directory not empty";
constexpr std::string_view kRenameFailed = "Duplicate file name or file not found";
// DOS's message for a drive letter that names no drive, as DOS prints it.
constexpr std::string_view kInvalidDrive =
    "Invalid drive spec"
    "ification";
constexpr std::string_view kLabelNotFound = "Label not found";
constexpr std::string_view kRequiredParameter = "Required parameter missing";
constexpr std::string_view kTooManyParameters = "Too many parameters";
constexpr std::string_view kAccessDenied = "Access denied";
constexpr std::string_view kDiskFull = "Insufficient disk space";
constexpr std::string_view kOntoItself = "File cannot be copied onto itself";
constexpr std::string_view kSyntaxError = "Syntax error";
constexpr std::string_view kFileCreationError = "File creation error";
constexpr std::string_view kBatchMissing = "Batch file missing";
constexpr std::string_view kExeError = "Error in EXE file";
constexpr std::string_view kNestedTooDeeply = "Programs nested too deeply";
constexpr std::string_view kPause = "Press any key to continue . . .";
constexpr std::string_view kDeleteAll =
    "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
constexpr std::string_view kNoPath = "No Path";
constexpr std::string_view kVersion = "KORVINE-PC Version 1.00";

constexpr uint8_t kCtrlZ = 0x1a;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_delim(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string_view ltrim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string_view trim(std::string_view s) {
  return rtrim(ltrim(s));
}

bool has_wildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// Words of a command's arguments: split at delimiters, a switch ("/X") a word of its own even
// when written against the word before it ("A.TXT/B").
std::vector<std::string> split_args(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    if (is_delim(s[i])) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && !is_delim(s[j]) && s[j] != '/') ++j;
    words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

bool is_switch(std::string_view w) {
  return !w.empty() && w[0] == '/';
}

// "C:\A\B.TXT" -> "C:\A\", "B.TXT" -> "", "C:B" -> "C:".
std::string dir_part(std::string_view p) {
  size_t k = p.find_last_of("\\:");
  return k == std::string_view::npos ? std::string() : std::string(p.substr(0, k + 1));
}

std::string name_part(std::string_view p) {
  size_t k = p.find_last_of("\\:");
  return std::string(k == std::string_view::npos ? p : p.substr(k + 1));
}

std::string join(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string r(dir);
  if (r.back() != '\\' && r.back() != ':') r += '\\';
  return r + std::string(name);
}

// A target name pattern applied to a source name as COPY and REN do: "?" takes the source's
// character at that place, "*" the rest of the source's name or extension.
std::string map_name(std::string_view pattern, std::string_view name) {
  auto split = [](std::string_view n) {
    size_t dot = n.find('.');
    if (dot == std::string_view::npos) return std::pair{n, std::string_view()};
    return std::pair{n.substr(0, dot), n.substr(dot + 1)};
  };
  auto apply = [](std::string_view pat, std::string_view src) {
    std::string r;
    for (size_t i = 0; i < pat.size(); ++i) {
      if (pat[i] == '*') {
        if (i < src.size()) r += src.substr(i);
        break;
      }
      if (pat[i] == '?') {
        if (i < src.size()) r += src[i];
      } else {
        r += pat[i];
      }
    }
    return r;
  };
  auto [pbase, pext] = split(pattern);
  auto [sbase, sext] = split(name);
  std::string base = apply(pbase, sbase);
  std::string ext = apply(pext, sext);
  return ext.empty() ? base : base + "." + ext;
}

// Lines of a batch text: LF or CR LF line ends; a Ctrl-Z ends the text.
std::vector<std::string> split_lines(std::string_view text) {
  size_t z = text.find(static_cast<char>(kCtrlZ));
  if (z != std::string_view::npos) text = text.substr(0, z);
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find('\n', i);
    std::string_view line = text.substr(i, e == std::string_view::npos ? e : e - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (e == std::string_view::npos) break;
    i = e + 1;
  }
  return lines;
}

// A label's name as GOTO compares it: upper case, the first eight characters.
std::string label_key(std::string_view s) {
  size_t e = 0;
  while (e < s.size() && !is_delim(s[e])) ++e;
  return upper(s.substr(0, std::min<size_t>(e, 8)));
}

std::string count_line(int n, std::string_view what) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%9d %s", n, std::string(what).c_str());
  return buffer;
}

struct FoundFile {
  std::string path;  // directory as the pattern gave it + the DOS name
  std::string name;
};

std::vector<FoundFile> find_files(dos::Dos& d, std::string_view pattern, uint8_t mask,
                                  uint16_t& error) {
  std::vector<FoundFile> files;
  dos::FindData dta;
  std::string dir = dir_part(pattern);
  dos::Status st = d.find_first(pattern, mask, dta);
  error = st.error;
  while (st.ok()) {
    const dos::DirEntry& e = dta.found;
    bool wanted_dir = (mask & dos::kDirectory) != 0;
    bool is_dir = (e.attributes & dos::kDirectory) != 0;
    if (!(e.attributes & dos::kVolume) && (wanted_dir || !is_dir) && e.name != "." &&
        e.name != "..") {
      files.push_back({join(dir, e.name), e.name});
    }
    st = d.find_next(dta);
  }
  return files;
}

std::string error_text(uint16_t e) {
  switch (e) {
    case dos::kFileNotFound:
    case dos::kNoMoreFiles:
      return std::string(kFileNotFound);
    case dos::kPathNotFound:
      return std::string(kPathNotFound);
    case dos::kAccessDenied:
    case dos::kCurrentDirectory:
    case dos::kWriteProtect:
      return std::string(kAccessDenied);
    case dos::kInvalidDrive:
      return std::string(kInvalidDrive);
    case dos::kDiskFull:
      return std::string(kDiskFull);
    default:
      return std::string(kFileCreationError);
  }
}

// Whether two DOS paths name one host file (the same path, or host links to one file); `rb`
// is what `b` resolved to.
bool same_host_file(const dos::Dos& d, std::string_view a,
                    const dos::Result<dos::ResolvedPath>& rb) {
  if (!rb.ok() || rb.value.device != dos::Device::None || !rb.value.exists) return false;
  auto ra = d.resolve(a);
  if (!ra.ok() || ra.value.device != dos::Device::None || !ra.value.exists) return false;
  struct stat sa {};
  struct stat sb {};
  return ::stat(ra.value.host.c_str(), &sa) == 0 && ::stat(rb.value.host.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies one file through the DOS. Reading in ASCII mode stops at the first Ctrl-Z; writing in
// ASCII mode ends the target with one. A binary copy keeps the source's date and time.
// A target left incomplete (a full disk, a source that fails to read) is removed. `resolved`
// is what the target resolved to just before, when the caller has it.
uint16_t copy_one(dos::Dos& d, const std::vector<std::string>& sources, std::string_view target,
                  bool ascii_in, bool ascii_out,
                  const dos::Result<dos::ResolvedPath>* resolved = nullptr) {
  constexpr uint32_t kChunk = 1 << 20;
  // A target that is also one of the sources ("COPY A+B A") is created only after every
  // source was read, so it loses nothing; other copies stream through a buffer.
  const auto t = resolved ? *resolved : d.resolve(target);
  const bool read_first = t.ok() && t.value.exists &&
                          std::any_of(sources.begin(), sources.end(), [&](const std::string& s) {
                            return same_host_file(d, s, t);
                          });
  if (sources.size() > 1 && !read_first) {
    // A source that cannot be opened fails the copy before the target is touched.
    for (const std::string& src : sources) {
      auto in = d.open(src, dos::OpenMode::Read);
      if (!in.ok()) return in.error;
      d.close(in.value);
    }
  }
  std::string held;                               // what was read, while the target waits
  thread_local std::vector<char> buffer(kChunk);  // kept: a fresh one per file costs much
  std::optional<uint16_t> out;
  bool device = false;
  auto create_target = [&]() -> uint16_t {
    auto o = d.create(target);
    if (!o.ok()) return o.error;
    out = o.value;
    auto dev = d.handle_device(o.value);
    device = dev.ok() && dev.value != dos::Device::None;
    return dos::kOk;
  };
  auto put = [&](const char* p, size_t n) -> uint16_t {
    if (read_first && !out) {
      held.append(p, n);
      return dos::kOk;
    }
    for (size_t done = 0; done < n;) {
      const auto k = static_cast<uint32_t>(std::min<size_t>(n - done, kChunk));
      auto w = d.write(*out, p + done, k);
      if (!w.ok()) return w.error;
      if (w.value < k && !device) return dos::kDiskFull;
      done += k;
    }
    return dos::kOk;
  };
  auto finish = [&](uint16_t error) {
    if (out) {
      d.close(*out);
      if (error != dos::kOk && !device) d.remove(target);
    }
    return error;
  };

  std::optional<dos::FileStamp> stamp;
  for (const std::string& src : sources) {
    auto in = d.open(src, dos::OpenMode::Read);
    if (!in.ok()) return finish(in.error);
    auto dev = d.handle_device(in.value);
    const bool disk = dev.ok() && dev.value == dos::Device::None;
    if (sources.size() == 1) {
      auto st = d.get_file_stamp(in.value);
      if (disk && st.ok()) stamp = st.value;
    }
    if (!out && !read_first) {
      if (uint16_t e = create_target(); e != dos::kOk) {
        d.close(in.value);
        return e;
      }
    }
    uint16_t error = dos::kOk;
    for (;;) {
      auto n = d.read(in.value, buffer.data(), kChunk);
      if (!n.ok()) {
        error = n.error;
        break;
      }
      if (n.value == 0) break;
      size_t len = n.value;
      bool ended = false;
      if (ascii_in) {
        const void* z = std::memchr(buffer.data(), kCtrlZ, len);
        if (z) {
          len = static_cast<size_t>(static_cast<const char*>(z) - buffer.data());
          ended = true;
        }
      }
      error = put(buffer.data(), len);
      // A disk file reads short only at its end; a device may give less at a time.
      if (error != dos::kOk || ended || (disk && n.value < kChunk)) break;
    }
    d.close(in.value);
    if (error != dos::kOk) return finish(error);
  }
  if (!out) {
    if (uint16_t e = create_target(); e != dos::kOk) return e;
    if (uint16_t e = put(held.data(), held.size()); e != dos::kOk) return finish(e);
  }
  if (ascii_out) {
    const char z = static_cast<char>(kCtrlZ);
    if (uint16_t e = put(&z, 1); e != dos::kOk) return finish(e);
  }
  if (stamp && !ascii_in && !ascii_out && !device) d.set_file_stamp(*out, *stamp);
  return finish(dos::kOk);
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

// A running batch file: its lines (read whole when it starts), the next line, %0 and its
// parameters (SHIFT drops the first), and the echo state to restore when the outermost
// batch file ends.
struct Interpreter::BatchFrame {
  std::vector<std::string> lines;
  size_t next = 0;
  std::vector<std::string> args;  // args[0] is %0
  bool echo_before = true;
};

Interpreter::Interpreter(Machine& machine) : machine_(machine) {
  // The interpreter is the program COMMAND, so that a stub can name it. Child interpreters
  // find it registered already.
  if (!machine.programs().find("COMMAND")) {
    machine.programs().add("COMMAND", [](ProgramContext& context) {
      Interpreter child(context.machine);
      return child.command_main(context.tail);
    });
  }
}

Interpreter::~Interpreter() = default;

void Interpreter::set_log(std::function<void(std::string_view line)> log) {
  machine_.set_command_log(std::move(log));
}

// --- output and input ---

void Interpreter::out(std::string_view text) {
  machine_.check_break();
  if (!text.empty()) {
    machine_.dos().write(1, text.data(), static_cast<uint32_t>(text.size()));
  }
}

int Interpreter::read_key() {
  machine_.check_break();
  unsigned char c = 0;
  auto n = machine_.dos().read(0, &c, 1);
  if (!n.ok() || n.value == 0) return -1;
  return c;
}

std::string Interpreter::prompt() const {
  dos::Dos& d = machine_.dos();
  int drive = d.current_drive();
  auto dir = d.current_directory(drive);
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + (dir.ok() ? dir.value : "") + ">";
}

// --- entry points ---

int Interpreter::command_main(std::string_view tail) {
  size_t i = 0;
  while (i < tail.size()) {
    if (is_blank(tail[i])) {
      ++i;
      continue;
    }
    if (tail[i] == '/' && i + 1 < tail.size() && (tail[i + 1] == 'C' || tail[i + 1] == 'c')) {
      return run_line(tail.substr(i + 2));
    }
    // Other switches and words of the tail (/P, /E:size, the interpreter's directory) do
    // not change what runs.
    ++i;
    while (i < tail.size() && !is_blank(tail[i]) && tail[i] != '/') ++i;
  }
  exit_requested_ = false;
  int last = -1;
  while (!exit_requested_) {
    out(prompt());
    // Typed lines are shown as they are typed; lines from a file are not.
    auto dev = machine_.dos().handle_device(0);
    bool console = dev.ok() && dev.value == dos::Device::Con;
    std::string line;
    int c = read_key();
    if (c == '\n' && last == '\r') c = read_key();  // the LF of a CR LF pair
    if (c < 0 || c == kCtrlZ) break;
    while (c >= 0 && c != '\r' && c != '\n' && c != kCtrlZ) {
      if (c == '\b') {
        if (!line.empty()) {
          line.pop_back();
          if (console) out("\b \b");
        }
      } else {
        line += static_cast<char>(c);
        if (console) out(std::string(1, static_cast<char>(c)));
      }
      c = read_key();
    }
    last = c;
    out("\r\n");
    run_line(line);
    if (c < 0 || c == kCtrlZ) break;
  }
  return errorlevel_;
}

int Interpreter::run_line(std::string_view line) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  std::string_view l = trim(line);
  if (!l.empty() && l[0] == '@') l = trim(l.substr(1));
  if (l.empty()) return errorlevel_;
  machine_.log_command(l);
  try {
    execute(l);
  } catch (...) {
    truncate_frames(base);
    throw;
  }
  run_frames(base);
  return errorlevel_;
}

int Interpreter::run_batch(std::string_view path, const std::vector<std::string>& params) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  if (push_batch(path, std::string(path), params, true)) run_frames(base);
  return errorlevel_;
}

int Interpreter::run_batch_text(std::string_view name, std::string_view text,
                                const std::vector<std::string>& params) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  auto frame = std::make_unique<BatchFrame>();
  frame->lines = split_lines(text);
  frame->args.emplace_back(name);
  frame->args.insert(frame->args.end(), params.begin(), params.end());
  bool echo = echo_;
  echo_ = false;
  frame->echo_before = echo;
  if (push_frame(std::move(frame), true)) run_frames(base);
  echo_ = echo;
  return errorlevel_;
}

// --- batch files ---

bool Interpreter::push_batch(std::string_view path, std::string name,
                             const std::vector<std::string>& params, bool call) {
  dos::Dos& d = machine_.dos();
  auto h = d.open(path, dos::OpenMode::Read);
  if (!h.ok()) {
    line_out(kBatchMissing);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    auto n = d.read(h.value, buffer, sizeof buffer);
    if (!n.ok() || n.value == 0) break;
    text.append(buffer, n.value);
  }
  d.close(h.value);
  auto frame = std::make_unique<BatchFrame>();
  frame->lines = split_lines(text);
  frame->args.push_back(std::move(name));
  frame->args.insert(frame->args.end(), params.begin(), params.end());
  frame->echo_before = echo_;
  return push_frame(std::move(frame), call);
}

bool Interpreter::push_frame(std::unique_ptr<BatchFrame> frame, bool call) {
  if (!call && in_batch_line_ && !batch_stack_.empty()) {
    // A batch file started from a batch file without CALL takes the running one's place.
    frame->echo_before = batch_stack_.back()->echo_before;
    batch_stack_.back() = std::move(frame);
    return true;
  }
  if (static_cast<int>(batch_stack_.size()) >= machine_.config().max_exec_depth) {
    line_out(kNestedTooDeeply);
    return false;
  }
  batch_stack_.push_back(std::move(frame));
  return true;
}

void Interpreter::truncate_frames(size_t base) {
  if (batch_stack_.size() > base) {
    echo_ = batch_stack_[base]->echo_before;
    batch_stack_.resize(base);
  }
}

void Interpreter::run_frames(size_t base) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  try {
    while (batch_stack_.size() > base && !exit_requested_) {
      machine_.check_break();
      BatchFrame& frame = *batch_stack_.back();
      if (frame.next >= frame.lines.size()) {
        truncate_frames(batch_stack_.size() - 1);
        continue;
      }
      std::string line = expand(frame.lines[frame.next++]);
      std::string_view l = trim(line);
      if (l.empty() || l[0] == ':') continue;
      bool quiet = false;
      if (l[0] == '@') {
        quiet = true;
        l = trim(l.substr(1));
        if (l.empty()) continue;
      }
      if (echo_ && !quiet) out("\r\n" + prompt() + std::string(l) + "\r\n");
      machine_.log_command(l);
      in_batch_line_ = true;
      execute(l);
    }
  } catch (...) {
    truncate_frames(base);
    throw;
  }
  truncate_frames(base);
}

std::string Interpreter::expand(std::string_view raw) const {
  const BatchFrame* frame = batch_stack_.empty() ? nullptr : batch_stack_.back().get();
  std::string r;
  size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i];
    if (c != '%') {
      r += c;
      ++i;
      continue;
    }
    if (i + 1 < raw.size() && raw[i + 1] == '%') {
      r += '%';
      i += 2;
      continue;
    }
    if (i + 1 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i + 1]))) {
      size_t k = static_cast<size_t>(raw[i + 1] - '0');
      if (frame && k < frame->args.size()) r += frame->args[k];
      i += 2;
      continue;
    }
    size_t e = raw.find('%', i + 1);
    if (e == std::string_view::npos) {
      ++i;  // a lone percent sign is dropped
      continue;
    }
    auto value = machine_.dos().environment().get(upper(raw.substr(i + 1, e - i - 1)));
    if (value) r += *value;
    i = e + 1;
  }
  return r;
}

// --- one command line ---

void Interpreter::execute(std::string_view line) {
  std::string command;
  std::string in_name, out_name;
  bool append = false;
  bool redirected = false;
  // REM lines are not scanned for redirections.
  {
    std::string_view l = ltrim(line);
    if (l.size() >= 3 && upper(l.substr(0, 3)) == "REM" &&
        (l.size() == 3 || is_delim(l[3]) || l[3] == '.')) {
      return;
    }
  }
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c != '>' && c != '<') {
      command += c;
      ++i;
      continue;
    }
    bool app = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += app ? 2 : 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !is_blank(line[j]) && line[j] != '<' && line[j] != '>' &&
           line[j] != '|') {
      ++j;
    }
    std::string name(line.substr(i, j - i));
    i = j;
    if (name.empty()) {
      line_out(kSyntaxError);
      return;
    }
    redirected = true;
    if (c == '<') {
      in_name = name;
    } else {
      out_name = name;
      append = app;
    }
  }

  // Standard input and output point at the files for this command; the old handles come back
  // however the command ends.
  dos::Dos& d = machine_.dos();
  struct Saved {
    dos::Dos& d;
    int in = -1, out = -1;
    ~Saved() {
      if (out >= 0) {
        d.force_duplicate(static_cast<uint16_t>(out), 1);
        d.close(static_cast<uint16_t>(out));
      }
      if (in >= 0) {
        d.force_duplicate(static_cast<uint16_t>(in), 0);
        d.close(static_cast<uint16_t>(in));
      }
    }
  } saved{d};
  // Puts the opened file behind a standard handle, keeping a copy of what was there.
  auto redirect = [&](uint16_t opened, uint16_t standard, int& kept) {
    auto dup = d.duplicate(standard);
    if (!dup.ok()) {
      d.close(opened);
      line_out(error_text(dup.error));
      return false;
    }
    kept = dup.value;
    d.force_duplicate(opened, standard);
    d.close(opened);
    return true;
  };
  if (!in_name.empty()) {
    auto h = d.open(in_name, dos::OpenMode::Read);
    if (!h.ok()) {
      line_out(kFileNotFound);
      return;
    }
    if (!redirect(h.value, 0, saved.in)) return;
  }
  if (!out_name.empty()) {
    dos::Result<uint16_t> h;
    if (append) {
      h = d.open(out_name, dos::OpenMode::Write);
      if (h.ok()) {
        d.seek(h.value, 0, dos::SeekFrom::End);
      } else if (h.error == dos::kFileNotFound) {
        h = d.create(out_name);
      }
    } else {
      h = d.create(out_name);
    }
    if (!h.ok()) {
      line_out(kFileCreationError);
      return;
    }
    if (!redirect(h.value, 1, saved.out)) return;
  }
  dispatch(redirected ? rtrim(command) : std::string_view(command), false);
}

void Interpreter::dispatch(std::string_view line, bool call) {
  std::string_view s = line;
  while (!s.empty() && is_delim(s.front())) s.remove_prefix(1);
  if (s.empty()) return;
  size_t e = 0;
  while (e < s.size() && !is_delim(s[e]) && s[e] != '/') ++e;
  std::string_view word = s.substr(0, e);
  // An internal command name may be written against its argument ("CD\", "ECHO.").
  size_t a = 0;
  while (a < word.size() && std::isalpha(static_cast<unsigned char>(word[a]))) ++a;
  if (a > 0 && (a == word.size() || word[a] == '.' || word[a] == '\\')) {
    if (run_internal(upper(word.substr(0, a)), s.substr(a))) return;
  }
  if (word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]))) {
    int drive = std::toupper(static_cast<unsigned char>(word[0])) - 'A';
    if (!machine_.dos().drive_mapped(drive)) {
      line_out(kInvalidDrive);
    } else {
      machine_.dos().select_drive(drive);
    }
    return;
  }
  run_external(word, s.substr(e), call);
}

bool Interpreter::run_internal(const std::string& name, std::string_view args) {
  if (name == "COPY") {
    cmd_copy(args);
  } else if (name == "XCOPY") {
    cmd_xcopy(args);
  } else if (name == "DEL" || name == "ERASE") {
    cmd_del(args);
  } else if (name == "MD" || name == "MKDIR") {
    cmd_md(args);
  } else if (name == "CD" || name == "CHDIR") {
    cmd_cd(args);
  } else if (name == "RD" || name == "RMDIR") {
    cmd_rd(args);
  } else if (name == "REN" || name == "RENAME") {
    cmd_ren(args);
  } else if (name == "TYPE") {
    cmd_type(args);
  } else if (name == "ECHO") {
    cmd_echo(args);
  } else if (name == "SET") {
    cmd_set(args);
  } else if (name == "PATH") {
    cmd_path(args);
  } else if (name == "IF") {
    cmd_if(args);
  } else if (name == "GOTO") {
    cmd_goto(args);
  } else if (name == "CALL") {
    cmd_call(args);
  } else if (name == "SHIFT") {
    cmd_shift();
  } else if (name == "PAUSE") {
    cmd_pause();
  } else if (name == "REM") {
  } else if (name == "CLS") {
    cmd_cls();
  } else if (name == "VER") {
    cmd_ver();
  } else if (name == "EXIT") {
    cmd_exit();
  } else {
    return false;
  }
  return true;
}

// Resolves a command word as DOS does: NAME.COM, NAME.EXE, NAME.BAT in the current directory,
// then in each directory of PATH; a word with a directory is looked up only there.
void Interpreter::run_external(std::string_view word, std::string_view tail, bool call) {
  dos::Dos& d = machine_.dos();
  std::string name = name_part(word);
  std::vector<std::string> candidates;
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    std::string ext = upper(name.substr(dot + 1));
    if (ext == "COM" || ext == "EXE" || ext == "BAT") candidates.emplace_back(word);
  } else if (!name.empty()) {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) candidates.push_back(std::string(word) + ext);
  }
  std::vector<std::string> dirs{""};
  if (word.find_first_of("\\:") == std::string_view::npos) {
    std::string path = d.environment().get("PATH").value_or("");
    size_t i = 0;
    while (i <= path.size()) {
      size_t e = path.find(';', i);
      if (e == std::string::npos) e = path.size();
      std::string_view dir = trim(std::string_view(path).substr(i, e - i));
      if (!dir.empty()) dirs.emplace_back(dir);
      i = e + 1;
    }
  }
  std::string found;
  for (const std::string& dir : dirs) {
    for (const std::string& c : candidates) {
      std::string p = join(dir, c);
      auto r = d.resolve(p);
      if (r.ok() && r.value.exists && !r.value.is_directory &&
          r.value.device == dos::Device::None) {
        found = r.value.dos_path();
        break;
      }
    }
    if (!found.empty()) break;
  }
  if (found.empty()) {
    line_out(kBadCommand);
    return;
  }
  if (upper(found.substr(found.size() - 4)) == ".BAT") {
    std::vector<std::string> params;
    for (auto& w : split_args(tail)) params.push_back(std::move(w));
    push_batch(found, std::string(word), params, call);
    return;
  }
  auto result = machine_.exec(found, tail);
  if (result.ok()) {
    errorlevel_ = result.value;
    return;
  }
  switch (result.error) {
    case dos::kInsufficientMemory:
      line_out(kNestedTooDeeply);
      break;
    case dos::kInvalidFormat:
      line_out(kExeError);
      break;
    case dos::kAccessDenied:
      line_out(kAccessDenied);
      break;
    default:
      line_out(kBadCommand);
      break;
  }
}

// --- file commands ---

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
    line_out(error_text(error));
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
    uint16_t error = copy_one(d, {f.path}, dst, ascii_mode, ascii_mode, &resolved);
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
    uint16_t error = copy_one(d, {job.from}, job.to, false, false, &resolved);
    if (error != dos::kOk) {
      line_out(error_text(error));
      break;
    }
    ++copied;
  }
  line_out(count_line(copied, "File(s) copied"));
}

bool Interpreter::parameter_count_ok(size_t count, size_t fewest, size_t most) {
  if (count < fewest) {
    line_out(kRequiredParameter);
    return false;
  }
  if (count > most) {
    line_out(kTooManyParameters);
    return false;
  }
  return true;
}

void Interpreter::cmd_del(std::string_view args) {
  dos::Dos& d = machine_.dos();
  std::vector<std::string> words;
  for (const std::string& w : split_args(args)) {
    if (is_switch(w)) {
      line_out("Invalid switch - " + w);
      return;
    }
    words.push_back(w);
  }
  if (!parameter_count_ok(words.size(), 1, 1)) return;
  std::string pattern = words[0];
  auto r = d.resolve(pattern);
  if (!has_wildcard(pattern) && r.ok() && r.value.exists && r.value.is_directory) {
    pattern = join(pattern, "*.*");
  }
  std::string name = name_part(pattern);
  if (name == "*.*" || name == "*" || name == "????????.???") {
    out(kDeleteAll);
    out(" ");
    int answer = read_key();
    int c = answer;
    while (c >= 0 && c != '\r' && c != '\n') c = read_key();
    out("\r\n");
    if (answer != 'Y' && answer != 'y') return;
  }
  uint16_t error = 0;
  auto files = find_files(d, pattern, 0, error);
  if (files.empty()) {
    line_out(error == dos::kInvalidDrive ? kInvalidDrive : kFileNotFound);
    return;
  }
  for (const FoundFile& f : files) {
    auto st = d.remove(f.path);
    if (!st.ok()) line_out(error_text(st.error));
  }
}

void Interpreter::cmd_md(std::string_view args) {
  auto words = split_args(args);
  if (!parameter_count_ok(words.size(), 1, words.size())) return;
  if (!machine_.dos().make_directory(words[0]).ok()) line_out(kUnableToCreateDirectory);
}

void Interpreter::cmd_cd(std::string_view args) {
  dos::Dos& d = machine_.dos();
  auto words = split_args(args);
  auto show = [&](int drive) {
    auto dir = d.current_directory(drive);
    if (!dir.ok() || !d.drive_mapped(drive)) {
      line_out(kInvalidDrive);
      return;
    }
    line_out(std::string(1, static_cast<char>('A' + drive)) + ":\\" + dir.value);
  };
  if (words.empty()) return show(d.current_drive());
  const std::string& w = words[0];
  if (w.size() == 2 && w[1] == ':' && std::isalpha(static_cast<unsigned char>(w[0]))) {
    return show(std::toupper(static_cast<unsigned char>(w[0])) - 'A');
  }
  auto st = d.change_directory(w);
  if (!st.ok()) line_out(st.error == dos::kInvalidDrive ? kInvalidDrive : kInvalidDirectory);
}

void Interpreter::cmd_rd(std::string_view args) {
  auto words = split_args(args);
  if (!parameter_count_ok(words.size(), 1, words.size())) return;
  if (!machine_.dos().remove_directory(words[0]).ok()) line_out(kCannotRemoveDirectory);
}

void Interpreter::cmd_ren(std::string_view args) {
  dos::Dos& d = machine_.dos();
  auto words = split_args(args);
  if (!parameter_count_ok(words.size(), 2, 2)) return;
  // The new name is a name only; it stays in the directory of the old one.
  if (words[1].find_first_of("\\:") != std::string::npos) {
    line_out(kRenameFailed);
    return;
  }
  uint16_t error = 0;
  auto files = find_files(d, words[0], 0, error);
  if (files.empty()) {
    line_out(kRenameFailed);
    return;
  }
  std::string dir = dir_part(words[0]);
  for (const FoundFile& f : files) {
    std::string to = join(dir, map_name(words[1], f.name));
    if (!d.rename(f.path, to).ok()) line_out(kRenameFailed);
  }
}

void Interpreter::cmd_type(std::string_view args) {
  dos::Dos& d = machine_.dos();
  auto words = split_args(args);
  if (words.empty()) {
    line_out(kRequiredParameter);
    return;
  }
  if (has_wildcard(words[0])) {
    line_out(kFileNotFound);
    return;
  }
  auto r = d.resolve(words[0]);
  if (r.ok() && r.value.exists && r.value.is_directory) {
    line_out(kAccessDenied);
    return;
  }
  auto h = d.open(words[0], dos::OpenMode::Read);
  if (!h.ok()) {
    line_out(error_text(h.error));
    return;
  }
  struct Close {
    dos::Dos& d;
    uint16_t h;
    ~Close() { d.close(h); }
  } close{d, h.value};
  char buffer[4096];
  for (;;) {
    auto n = d.read(h.value, buffer, sizeof buffer);
    if (!n.ok() || n.value == 0) break;
    std::string_view chunk(buffer, n.value);
    size_t z = chunk.find(static_cast<char>(kCtrlZ));
    if (z != std::string_view::npos) {
      out(chunk.substr(0, z));
      break;
    }
    out(chunk);
  }
}

// --- batch and environment commands ---

void Interpreter::cmd_echo(std::string_view args) {
  if (args.empty()) {
    line_out(echo_ ? "ECHO is on" : "ECHO is off");
    return;
  }
  // The character after ECHO separates; "ECHO." prints an empty line.
  std::string_view text = args.substr(1);
  if (is_blank(args[0])) {
    std::string word = upper(trim(text));
    if (word.empty()) {
      line_out(echo_ ? "ECHO is on" : "ECHO is off");
      return;
    }
    if (word == "ON" || word == "OFF") {
      echo_ = word == "ON";
      return;
    }
  }
  line_out(text);
}

void Interpreter::cmd_set(std::string_view args) {
  dos::Environment& env = machine_.dos().environment();
  std::string_view s = ltrim(args);
  if (trim(s).empty()) {
    for (const auto& [name, value] : env.entries()) line_out(name + "=" + value);
    return;
  }
  size_t eq = s.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    line_out(kSyntaxError);
    return;
  }
  std::string name = upper(s.substr(0, eq));
  std::string_view value = s.substr(eq + 1);
  if (value.empty()) {
    env.unset(name);
  } else {
    env.set(name, value);
  }
}

void Interpreter::cmd_path(std::string_view args) {
  dos::Environment& env = machine_.dos().environment();
  std::string_view s = args;
  while (!s.empty() && (is_blank(s.front()) || s.front() == '=')) s.remove_prefix(1);
  s = rtrim(s);
  if (s.empty()) {
    auto path = env.get("PATH");
    line_out(path ? "PATH=" + *path : std::string(kNoPath));
    return;
  }
  if (s == ";") {
    env.unset("PATH");
    return;
  }
  env.set("PATH", upper(s));
}

void Interpreter::cmd_if(std::string_view args) {
  dos::Dos& d = machine_.dos();
  std::string_view s = ltrim(args);
  auto take_word = [](std::string_view& v) {
    v = ltrim(v);
    size_t e = 0;
    while (e < v.size() && !is_blank(v[e])) ++e;
    std::string w(v.substr(0, e));
    v.remove_prefix(e);
    return w;
  };
  bool negate = false;
  std::string_view probe = s;
  if (upper(take_word(probe)) == "NOT") {
    negate = true;
    s = probe;
  }
  probe = s;
  std::string keyword = upper(take_word(probe));
  bool condition = false;
  if (keyword == "EXIST") {
    s = probe;
    std::string file = take_word(s);
    if (file.empty()) {
      line_out(kSyntaxError);
      return;
    }
    auto r = d.resolve(file);
    if (r.ok() && r.value.device != dos::Device::None) {
      // "DIR\NUL" exists when the directory does.
      std::string dir = dir_part(file);
      if (dir.empty()) {
        condition = true;
      } else {
        auto rd = d.resolve(dir);
        condition = rd.ok() && rd.value.exists && rd.value.is_directory;
      }
    } else {
      dos::FindData dta;
      condition = d.find_first(file, dos::kHidden | dos::kSystem, dta).ok();
    }
  } else if (keyword == "ERRORLEVEL") {
    s = probe;
    std::string number = take_word(s);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      line_out(kSyntaxError);
      return;
    }
    condition = errorlevel_ >= std::stoi(number.substr(0, 5));
  } else {
    size_t eq = s.find("==");
    if (eq == std::string_view::npos) {
      line_out(kSyntaxError);
      return;
    }
    std::string_view a = trim(s.substr(0, eq));
    std::string_view rest = ltrim(s.substr(eq + 2));
    size_t e = 0;
    while (e < rest.size() && !is_blank(rest[e])) ++e;
    std::string_view b = rest.substr(0, e);
    s = rest.substr(e);
    condition = a == b;
  }
  if (trim(s).empty()) {
    line_out(kSyntaxError);
    return;
  }
  if (condition != negate) dispatch(ltrim(s), false);
}

void Interpreter::cmd_goto(std::string_view args) {
  if (!in_batch_line_ || batch_stack_.empty()) return;
  std::string_view s = args;
  while (!s.empty() && (is_delim(s.front()) || s.front() == ':')) s.remove_prefix(1);
  std::string key = label_key(s);
  BatchFrame& frame = *batch_stack_.back();
  if (!key.empty()) {
    for (size_t i = 0; i < frame.lines.size(); ++i) {
      std::string_view l = ltrim(frame.lines[i]);
      if (l.empty() || l[0] != ':') continue;
      if (label_key(l.substr(1)) == key) {
        frame.next = i + 1;
        return;
      }
    }
  }
  line_out(kLabelNotFound);
  frame.next = frame.lines.size();  // the batch file ends
}

void Interpreter::cmd_call(std::string_view args) {
  dispatch(args, true);
}

void Interpreter::cmd_shift() {
  if (!in_batch_line_ || batch_stack_.empty()) return;
  auto& a = batch_stack_.back()->args;
  if (!a.empty()) a.erase(a.begin());
}

void Interpreter::cmd_pause() {
  out(kPause);
  int c = read_key();
  (void)c;
  out("\r\n");
}

void Interpreter::cmd_cls() {
  // Clears the console only; with output redirected there is nothing to clear.
  auto dev = machine_.dos().handle_device(1);
  if (!dev.ok() || dev.value != dos::Device::Con) return;
  const auto& hook = machine_.shell().clear_screen_;
  if (hook) hook();
}

void Interpreter::cmd_ver() {
  line_out("");
  line_out(kVersion);
  line_out("");
}

void Interpreter::cmd_exit() {
  exit_requested_ = true;
}

}  // namespace platform::shell
