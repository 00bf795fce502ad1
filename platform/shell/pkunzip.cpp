/*
 * Unpacks a ZIP archive into a DOS directory, reading the archive and writing the results through
 * the DOS file layer while libzip decodes the entries. One Unpacker serves one run: it sorts the
 * words into options, archive, target and file specs, makes the target directory, opens the
 * archive and then takes the entries in order. Each name is converted to DOS components or refused
 * before extract sees it. Data goes to a temporary file first and gets its final name only when
 * complete. Problems with single entries do not stop the run; they raise the exit code returned at
 * the end.
 */
#include "platform/shell/pkunzip.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/shell/zip_dos_source.h"

namespace platform::shell {
namespace {

using dos::Dos;

// The order matters: raise keeps the largest value, so a higher number must mean the more serious
// outcome.
enum ExitCode : int {
  kDone = 0,
  kNotExtracted = 1,
  kBadCommandLine = 2,
  kDamaged = 3,
  kWriteFailed = 4,
  kArchiveNotFound = 9,
};

// ASCII bytes read the same in UTF-8 and CP437, so a name that passes needs no conversion.
bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Changes a to z only; bytes from 0x80 up, which are CP437 letters here, stay as they are whatever
// the locale.
std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Any character of `separators` splits. Empty parts are kept, so n separators give n + 1 parts:
// "A//B" gives "A", "" and "B", and an empty string gives one empty part.
std::vector<std::string> split(std::string_view s, std::string_view separators) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (separators.find(c) != std::string_view::npos) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

std::string join_path(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '\\') out += '\\';
  out += name;
  return out;
}

std::string drive_root(int drive) {
  return std::string(1, static_cast<char>('A' + drive)) + ":\\";
}

// An archive entry name as DOS components below the target, or the reason it is refused.
struct EntryName {
  // Filled only when `refusal` is null; each refusal leaves it empty, so no partly converted path
  // can be used.
  std::vector<std::string> components;
  bool directory = false;
  // Points to a string literal, so nothing has to be freed.
  const char* refusal = nullptr;
};

// Entry names use "/" (some archivers wrote "\"). A name that starts at a root, names a
// drive or climbs with ".." would leave the target and is refused; every other component
// becomes a DOS name.
EntryName convert_entry_name(std::string_view name) {
  EntryName e;
  if (name.empty()) {
    e.refusal = "empty name";
    return e;
  }
  if (name.front() == '/' || name.front() == '\\') {
    e.refusal = "absolute path";
    return e;
  }
  if (name.find(':') != std::string_view::npos) {
    e.refusal = "names a drive";
    return e;
  }
  // Taken from the whole name, because the empty part after a trailing slash is dropped in the
  // loop.
  e.directory = name.back() == '/' || name.back() == '\\';
  for (const std::string& part : split(name, "/\\")) {
    // Empty and "." parts add no level: "A//./B.TXT" becomes A and B.TXT.
    if (part.empty() || part == ".") continue;
    // Refused even where the path would stay inside, as in "A/../B"; components are never resolved
    // against each other.
    if (part == "..") {
      e.components.clear();
      e.refusal = "leaves the target directory";
      return e;
    }
    std::string dos_name = Dos::canonical_name(part);
    if (!Dos::is_valid_name(dos_name)) {
      e.components.clear();
      e.refusal = "not a valid DOS name";
      return e;
    }
    e.components.push_back(dos_name);
  }
  // "." has no file name left and is refused, while "./" is a directory entry without components
  // and stands for the target itself.
  if (e.components.empty() && !e.directory) e.refusal = "empty name";
  return e;
}

// A file spec matches the entry's file name, or with a backslash in it the whole path
// below the target, component by component.
bool spec_matches(const std::vector<std::string>& spec, const std::vector<std::string>& comps) {
  // "*.TXT" therefore matches DOCS\A.TXT at any depth.
  if (spec.size() == 1) return !comps.empty() && Dos::matches(spec[0], comps.back());
  // "DOCS\*.TXT" has two parts and so matches only entries exactly one folder deep; a wildcard
  // does not reach across a backslash.
  if (spec.size() != comps.size()) return false;
  for (size_t i = 0; i < spec.size(); ++i)
    if (!Dos::matches(spec[i], comps[i])) return false;
  return true;
}

// Holds the state of a single run and owns the archive handle. It cannot be copied, since two
// copies would close the same handle.
class Unpacker {
 public:
  explicit Unpacker(ProgramContext& context) : dos_(context.machine.dos()) {}
  ~Unpacker() {
    if (archive_handle_) dos_.close(*archive_handle_);
  }
  Unpacker(const Unpacker&) = delete;
  Unpacker& operator=(const Unpacker&) = delete;

  int run(const std::vector<std::string>& args);

 private:
  void say(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    dos_.write(1, line.data(), static_cast<uint32_t>(line.size()));
  }
  // Never lowers the code: after kDamaged (3), a later kNotExtracted (1) leaves 3 in place.
  void raise(int code) { result_ = std::max(result_, code); }
  void refuse_foreign_name(std::string_view utf8);

  bool open_archive(const std::string& path, uint32_t& size);
  bool ensure_directory(int drive, const std::vector<std::string>& components, size_t count);
  void extract(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const EntryName& entry,
               const std::string& name);
  bool write_entry(zip_t* archive, zip_uint64_t index, const std::string& dir,
                   const std::string& shown, std::string& temp);

  Dos& dos_;
  // Set by -o. Without it an existing file is skipped, which does not change the exit code.
  bool overwrite_ = false;
  int target_drive_ = 0;
  std::vector<std::string> target_;  // components of the target directory
  std::optional<uint16_t> archive_handle_;
  // Each DOS path extracted to in this run and the entry name that took it.
  std::map<std::string, std::string> taken_;
  // Full paths, drive included. Entries that share a folder then cost one DOS lookup for it rather
  // than one each.
  std::set<std::string> known_dirs_;  // directories made or found during this run
  int result_ = kDone;
};

int Unpacker::run(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (const std::string& a : args) {
    // Options may stand anywhere among the words; a lone "-" is too short to be one and counts as
    // a word.
    if (a.size() > 1 && a[0] == '-') {
      for (char c : a.substr(1)) {
        if (c == 'o' || c == 'O') {
          overwrite_ = true;
        } else {
          say("PKUNZIP: unknown option -" + std::string(1, c));
          return kBadCommandLine;
        }
      }
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    say("Usage: PKUNZIP [-o] archive[.ZIP] [target\\] [filespecs...]");
    return kBadCommandLine;
  }

  std::string archive_path = upper_ascii(words[0]);
  {
    // The dot is looked for only after the last "\" or ":", so C:\V1.0\GAMES still gets .ZIP
    // although its directory has a dot.
    size_t base = archive_path.find_last_of("\\:");
    base = base == std::string::npos ? 0 : base + 1;
    if (archive_path.find('.', base) == std::string::npos) archive_path += ".ZIP";
  }
  auto archive_resolved = dos_.resolve(archive_path);
  // A device name such as CON may resolve too, but it cannot hold an archive.
  if (!archive_resolved.ok() || !archive_resolved.value.exists ||
      archive_resolved.value.is_directory || archive_resolved.value.device != dos::Device::None) {
    say("PKUNZIP: archive not found: " + archive_path);
    return kArchiveNotFound;
  }
  archive_path = archive_resolved.value.dos_path();

  // The second word is the target when it ends with "\" or ":" or names a directory.
  size_t next = 1;
  std::string target_text;
  if (words.size() > 1) {
    const std::string& w = words[1];
    bool is_target = w.back() == '\\' || w.back() == ':';
    if (!is_target) {
      auto attrs = dos_.get_attributes(w);
      is_target = attrs.ok() && (attrs.value & dos::kDirectory);
    }
    if (is_target) {
      target_text = w;
      // `next` is the index of the first file spec; the messages after the loop use it to find a
      // spec's original spelling.
      next = 2;
    }
  }
  if (target_text.empty()) {
    target_drive_ = dos_.current_drive();
    auto cwd = dos_.current_directory(target_drive_);
    if (!cwd.ok()) {
      say("PKUNZIP: no current directory on drive " + drive_root(target_drive_));
      return kWriteFailed;
    }
    target_text = drive_root(target_drive_) + cwd.value;
  }
  // "C:\DIR\" names the directory C:\DIR; "\" and "C:\" stay the root.
  if (target_text.size() > 1 && target_text.back() == '\\' &&
      target_text[target_text.size() - 2] != ':')
    target_text.pop_back();
  auto target = dos_.resolve(target_text);
  if (!target.ok() || target.value.device != dos::Device::None ||
      (target.value.exists && !target.value.is_directory)) {
    say("PKUNZIP: invalid target directory: " + target_text);
    return kWriteFailed;
  }
  target_drive_ = target.value.drive;
  target_ = target.value.components;
  // The target may be missing up to here; all its levels are made now, and extract adds only the
  // folders below it.
  if (!ensure_directory(target_drive_, target_, target_.size())) {
    say("PKUNZIP: cannot create target directory: " + target.value.dos_path());
    return kWriteFailed;
  }

  std::vector<std::vector<std::string>> specs;
  for (size_t i = next; i < words.size(); ++i) specs.push_back(split(upper_ascii(words[i]), "\\"));
  std::vector<bool> spec_used(specs.size(), false);

  uint32_t archive_size = 0;
  // open_archive has already printed the message and raised the code.
  if (!open_archive(archive_path, archive_size)) return result_;
  // Declared ahead of the archive and alive until after zip_discard, so libzip can read through
  // the DOS handle during the whole loop.
  ZipDosSource reader(dos_, *archive_handle_, archive_size);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = reader.create(&error);
  // No consistency check: it refuses a whole archive for two entries of one name, which
  // are handled below like two names that cut to one DOS name.
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    say("PKUNZIP: damaged archive or not a ZIP file: " + archive_path + " (" +
        zip_error_strerror(&error) + ")");
    // libzip takes over the source only when the open succeeds, so after a failure it is still
    // ours to free. The error text had to be used before zip_error_fini.
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return kDamaged;
  }
  zip_error_fini(&error);

  say("Archive: " + archive_path);
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    const char* raw_c = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* strict_c = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    // One unreadable entry is reported, counted from 1, and the rest are still tried.
    if (!raw_c || !strict_c || zip_stat_index(archive, index, 0, &st) != 0) {
      say("PKUNZIP: damaged entry " + std::to_string(i + 1) + " in " + archive_path);
      raise(kDamaged);
      continue;
    }
    // A raw name equal to its strict (UTF-8) reading is UTF-8 already; otherwise it is CP437.
    std::string raw = raw_c;
    std::string name = raw;
    // In a CP437 name the byte 0x81 reads strictly as the two bytes C3 BC, so the strings differ
    // and the raw bytes are kept. Equal strings with non-ASCII bytes need converting from UTF-8.
    if (!is_ascii(raw) && raw == strict_c) {
      auto converted = cp437::from_utf8(raw, cp437::Controls::Keep);
      if (!converted) {
        refuse_foreign_name(raw);
        continue;
      }
      name = *converted;
    }
    EntryName entry = convert_entry_name(name);
    if (entry.refusal) {
      say("  Refused: " + name + " (" + entry.refusal + ")");
      raise(kNotExtracted);
      continue;
    }
    if (!specs.empty()) {
      if (entry.directory) continue;  // folders of matching files are made with them
      bool selected = false;
      // No early exit on a match: every spec that fits must be marked as used, or the overlapping
      // ones would be reported as matching nothing.
      for (size_t s = 0; s < specs.size(); ++s) {
        if (spec_matches(specs[s], entry.components)) {
          selected = true;
          spec_used[s] = true;
        }
      }
      if (!selected) continue;
    }
    extract(archive, index, st, entry, name);
  }
  // Frees the archive and its source without writing anything back, which is enough for an archive
  // opened read-only.
  zip_discard(archive);

  for (size_t s = 0; s < specs.size(); ++s) {
    // A spec counts as used once an entry matched it, even if that entry was then refused or
    // skipped.
    if (!spec_used[s]) {
      say("PKUNZIP: no entry matches " + words[next + s]);
      raise(kNotExtracted);
    }
  }
  return result_;
}

// A UTF-8 entry name with characters CP437 lacks. The DOS console shows those as "?"; the
// host's standard error gets the line with the name in UTF-8, so the user can read it there.
// Control characters and malformed sequences show as U+FFFD in both, so a name cannot send
// escape sequences to the host terminal.
void Unpacker::refuse_foreign_name(std::string_view utf8) {
  std::string dos_name, host_name;
  for (size_t pos = 0; pos < utf8.size();) {
    // next_utf8 moves `pos` forward, also past a malformed sequence, where it gives no character.
    const std::optional<char32_t> c = cp437::next_utf8(utf8, pos);
    // Shuts out the control ranges 0x00 to 0x1F and 0x7F to 0x9F; U+009B, for one, starts a
    // terminal sequence by itself, while U+00A0 is let through.
    const bool printable = c && *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c < 0xA0);
    const char32_t shown = printable ? *c : U'\uFFFD';
    const std::optional<uint8_t> byte = cp437::from_unicode(shown, cp437::Controls::Keep);
    dos_name += byte ? static_cast<char>(*byte) : '?';
    cp437::append_utf8(host_name, shown);
  }
  say("  Refused: " + dos_name + " (not a valid DOS name)");
  const std::string host = "PKUNZIP: refused " + host_name + " (not a valid DOS name)\n";
  std::fwrite(host.data(), 1, host.size(), stderr);
  raise(kNotExtracted);
}

bool Unpacker::open_archive(const std::string& path, uint32_t& size) {
  auto opened = dos_.open(path, dos::OpenMode::Read);
  if (!opened.ok()) {
    say("PKUNZIP: cannot open archive " + path + " (DOS error " + std::to_string(opened.error) +
        ")");
    raise(opened.error == dos::kFileNotFound ? kArchiveNotFound : kDamaged);
    return false;
  }
  // Stored before the size is known, so the destructor closes the handle also when the seek below
  // fails.
  archive_handle_ = opened.value;
  auto end = dos_.seek(*archive_handle_, 0, dos::SeekFrom::End);
  // Seeking to the end yields the size; a file of 0 bytes cannot be a ZIP and is turned away here.
  if (!end.ok() || end.value == 0) {
    say("PKUNZIP: cannot read archive " + path);
    raise(kDamaged);
    return false;
  }
  size = end.value;
  return true;
}

// Makes the first `count` components below the drive's root exist as directories.
bool Unpacker::ensure_directory(int drive, const std::vector<std::string>& components,
                                size_t count) {
  // Works down from the root, since a directory can be made only inside one that exists. With
  // `count` 0, the root itself, there is nothing to do. A failure part way leaves the upper levels
  // in place.
  std::string path = drive_root(drive);
  for (size_t i = 0; i < count; ++i) {
    path = join_path(path, components[i]);
    if (known_dirs_.count(path)) continue;
    auto attrs = dos_.get_attributes(path);
    if (attrs.ok()) {
      // A file already has this name, so no directory can be made there.
      if (!(attrs.value & dos::kDirectory)) return false;
    } else if (!dos_.make_directory(path).ok()) {
      return false;
    }
    known_dirs_.insert(path);
  }
  return true;
}

void Unpacker::extract(zip_t* archive, zip_uint64_t index, const zip_stat_t& st,
                       const EntryName& entry, const std::string& name) {
  // With target C:\GAMES the entry SRC/A.TXT becomes GAMES, SRC, A.TXT and the path
  // C:\GAMES\SRC\A.TXT.
  std::vector<std::string> full = target_;
  full.insert(full.end(), entry.components.begin(), entry.components.end());
  std::string final_path = drive_root(target_drive_);
  for (const std::string& c : full) final_path = join_path(final_path, c);

  // Returns before `taken_` is touched, so a folder listed twice is no conflict.
  if (entry.directory) {
    if (!ensure_directory(target_drive_, full, full.size())) {
      say("  Cannot create directory: " + final_path);
      raise(kWriteFailed);
    }
    return;
  }
  // Two entries that cut to one DOS name would overwrite each other: the first keeps it.
  auto [first, fresh] = taken_.emplace(final_path, name);
  // emplace leaves the earlier owner in place, and `first` names it in the message. Without this
  // check -o would let the second entry replace the file just extracted.
  if (!fresh) {
    say("  Refused: " + name + " (" + final_path + " is taken by " + first->second + ")");
    raise(kNotExtracted);
    return;
  }
  // libzip fills a field only when its bit in `valid` is set, so the bit is tested first.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    say("  Refused: " + final_path + " (encrypted)");
    raise(kNotExtracted);
    return;
  }
  // Stays null for any method other than the two below, so it also tells whether the entry can be
  // unpacked.
  const char* verb = nullptr;
  if (st.comp_method == ZIP_CM_STORE) verb = "  Extracting: ";
  if (st.comp_method == ZIP_CM_DEFLATE) verb = "  Inflating: ";
  if (!verb) {
    say("  Refused: " + final_path + " (unsupported compression method)");
    raise(kNotExtracted);
    return;
  }
  // The last component is the file's own name and must not become a directory. An entry that is no
  // directory has at least one component, so the subtraction cannot wrap.
  if (!ensure_directory(target_drive_, full, full.size() - 1)) {
    say("  Cannot create directory for: " + final_path);
    raise(kWriteFailed);
    return;
  }
  auto existing = dos_.get_attributes(final_path);
  if (existing.ok()) {
    if (existing.value & dos::kDirectory) {
      say("  Refused: " + final_path + " (a directory of that name exists)");
      raise(kWriteFailed);
      return;
    }
    if (!overwrite_) {
      say("  Skipping: " + final_path);
      return;
    }
  }

  say(verb + final_path);
  // The temporary file goes into the final directory, so the rename at the end only changes a name
  // there.
  std::string dir = drive_root(target_drive_);
  for (size_t i = 0; i + 1 < full.size(); ++i) dir = join_path(dir, full[i]);
  std::string temp;
  if (!write_entry(archive, index, dir, final_path, temp)) {
    // `temp` is empty when no file was created, and then there is nothing to clean up.
    if (!temp.empty()) dos_.remove(temp);
    return;
  }
  // The finished file takes its name only now, after its CRC matched.
  if (existing.ok() && !dos_.remove(final_path).ok()) {
    say("  Cannot replace: " + final_path);
    dos_.remove(temp);
    raise(kWriteFailed);
    return;
  }
  if (!dos_.rename(temp, final_path).ok()) {
    say("  Cannot write: " + final_path);
    dos_.remove(temp);
    raise(kWriteFailed);
  }
}

// Writes entry `index` to a fresh temporary file in `dir`; `temp` names it once created.
bool Unpacker::write_entry(zip_t* archive, zip_uint64_t index, const std::string& dir,
                           const std::string& shown, std::string& temp) {
  uint16_t handle = 0;
  for (int n = 0;; ++n) {
    char name[24];
    // PKUZ0000.TMP, PKUZ0001.TMP and so on; four hex digits fill the eight characters of a DOS
    // name, hence the stop at 0xFFFF.
    std::snprintf(name, sizeof name, "PKUZ%04X.TMP", n);
    auto created = dos_.create_new(join_path(dir, name));
    if (created.ok()) {
      handle = created.value;
      // Set only after create_new succeeded, so extract never removes a file that was there
      // before.
      temp = join_path(dir, name);
      break;
    }
    if (created.error != dos::kFileExists || n == 0xFFFF) {
      say("  Cannot write: " + shown + " (DOS error " + std::to_string(created.error) + ")");
      raise(kWriteFailed);
      return false;
    }
  }
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) {
    say("  Damaged entry: " + shown + " (" + zip_strerror(archive) + ")");
    // Closed here because this return skips the common close at the end; extract then removes the
    // empty file.
    dos_.close(handle);
    raise(kDamaged);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    // libzip compares the CRC when it reaches the end of the entry, so the loop has to read until
    // 0 comes back; a mismatch shows up as a negative result.
    if (got < 0) {
      zip_error_t* e = zip_file_get_error(file);
      if (zip_error_code_zip(e) == ZIP_ER_CRC)
        say("  CRC error: " + shown);
      else
        say("  Damaged entry: " + shown + " (" + zip_error_strerror(e) + ")");
      raise(kDamaged);
      ok = false;
      break;
    }
    if (got == 0) break;
    auto written = dos_.write(handle, buffer.data(), static_cast<uint32_t>(got));
    // A DOS write can succeed and still take fewer bytes than asked, which means the disk is full.
    if (!written.ok() || written.value != static_cast<uint32_t>(got)) {
      say("  Cannot write: " + shown +
          (written.ok() || written.error == dos::kDiskFull
               ? std::string(" (disk full)")
               : " (DOS error " + std::to_string(written.error) + ")"));
      raise(kWriteFailed);
      ok = false;
      break;
    }
  }
  zip_fclose(file);
  // The close comes first in the condition, so it happens after a failure too, and extract can
  // then remove or rename the file. `ok` keeps a second message from following the first.
  if (!dos_.close(handle).ok() && ok) {
    say("  Cannot write: " + shown);
    raise(kWriteFailed);
    ok = false;
  }
  return ok;
}

}  // namespace

int pkunzip_main(ProgramContext& context) {
  // The archive handle is closed when this object goes out of scope, whichever way run returned.
  Unpacker unpacker(context);
  return unpacker.run(context.args());
}

}  // namespace platform::shell
