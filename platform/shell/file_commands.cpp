// The file and directory commands DEL, MD, CD, RD, REN and TYPE.
#include <cctype>
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

// Reports a bad count on the console itself, so a caller that gets false just returns. Both bounds
// are inclusive. MD and RD pass the count itself as `most`, so there only a missing word is
// reported and further words are ignored.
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
  // A directory named without wildcards stands for its contents: C:\TMP becomes C:\TMP\*.*, which
  // then has to pass the confirmation below like a typed *.*.
  if (!has_wildcard(pattern) && r.ok() && r.value.exists && r.value.is_directory) {
    pattern = join(pattern, "*.*");
  }
  std::string name = name_part(pattern);
  if (name == "*.*" || name == "*" || name == "????????.???") {
    out(kDeleteAll);
    out(" ");
    int answer = read_key();
    // Only the first key decides, but the rest of the line is read too, or the "ES" of "YES" would
    // be taken as the next command. End of input gives -1, which ends the loop and counts as a no.
    int c = answer;
    while (c >= 0 && c != '\r' && c != '\n') c = read_key();
    out("\r\n");
    if (answer != 'Y' && answer != 'y') return;
  }
  uint16_t error = 0;
  // The whole list is built before the first removal, so deleting does not disturb the running
  // search. Mask 0 makes find_files leave directories out.
  auto files = find_files(d, pattern, 0, error);
  if (files.empty()) {
    line_out(error == dos::kInvalidDrive ? kInvalidDrive : kFileNotFound);
    return;
  }
  for (const FoundFile& f : files) {
    // A file that cannot be removed is reported and the loop goes on with the others.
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
  // "D:" alone shows that drive's directory without changing to it; 'd' gives 'D' - 'A' = 3.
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
  // Listed in full before renaming, so a file under its new name cannot be found and renamed
  // again.
  auto files = find_files(d, words[0], 0, error);
  if (files.empty()) {
    line_out(kRenameFailed);
    return;
  }
  std::string dir = dir_part(words[0]);
  for (const FoundFile& f : files) {
    // REN C:\A\*.TXT *.BAK turns X.TXT into C:\A\X.BAK: map_name fills in the new name and `dir`
    // supplies the old directory.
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
  // A path that does not resolve falls through to open, whose error is then shown.
  if (r.ok() && r.value.exists && r.value.is_directory) {
    line_out(kAccessDenied);
    return;
  }
  auto h = d.open(words[0], dos::OpenMode::Read);
  if (!h.ok()) {
    line_out(error_text(h.error));
    return;
  }
  // Closes the handle on every way out of the read loop, also when out throws.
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

}  // namespace platform::shell
