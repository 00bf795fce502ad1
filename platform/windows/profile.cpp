// Initialisation-file values and the Windows directory.
#include <algorithm>
#include <cstring>

#include "platform/machine.h"
#include "platform/windows/api.h"
#include "platform/windows/dos_files.h"

namespace platform::windows {

namespace {

// CR counts as a blank because find_value splits at LF only, so the CR of a CR LF pair is still on
// the line when trim sees it.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A file name without a drive or a directory lies in the Windows directory.
std::string profile_path(Machine& m, std::string_view file) {
  // With the directory C:\WINDOWS, "WIN.INI" becomes "C:\WINDOWS\WIN.INI", while "A:X.INI" is used
  // as given.
  if (file.find_first_of(":\\") != std::string_view::npos) return std::string(file);
  return m.windows().windows_directory() + "\\" + std::string(file);
}

// The value of section/key in the file's text, if the file has it. The first matching section
// and, within it, the first matching key count.
std::optional<std::string_view> find_value(std::string_view text, std::string_view section,
                                           std::string_view key) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text. The result is a view into
  // the caller's text, which must outlive it.
  text = text.substr(0, text.find('\x1a'));  // a Ctrl-Z ends the file
  bool in_section = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (in_section) return std::nullopt;
      size_t close = line.find(']');
      // A header without its closing bracket is accepted, with the rest of the line as its name.
      std::string_view name =
          trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      in_section = equal_ignoring_case(name, section);
      continue;
    }
    if (!in_section) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (equal_ignoring_case(trim(line.substr(0, eq)), key)) return trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

int copy_out(std::string_view value, std::span<char> buffer) {
  // Returns before size() - 1 could wrap around on an empty buffer. Otherwise the value is cut to
  // leave room for the terminator: "HELLO" in 4 bytes gives "HEL" and returns 3.
  if (buffer.empty()) return 0;
  size_t n = std::min(value.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), value.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

int GetPrivateProfileString(Machine& m, std::string_view section, std::string_view key,
                            std::string_view default_value, std::span<char> buffer,
                            std::string_view file) {
  std::optional<std::string> text = read_dos_file(m.dos(), profile_path(m, file));
  if (text) {
    // A key that is present with nothing after the "=" yields an empty string, not the default.
    if (auto value = find_value(*text, section, key)) return copy_out(*value, buffer);
  }
  return copy_out(default_value, buffer);
}

uint16_t GetWindowsDirectory(Machine& m, std::span<char> buffer) {
  const std::string& dir = m.windows().windows_directory();
  // Too small a buffer is left untouched and the needed size, terminator included, is returned.
  // For "C:\WINDOWS" a buffer of 10 returns 11, and one of 11 is filled and returns 10.
  if (dir.size() + 1 > buffer.size()) return static_cast<uint16_t>(dir.size() + 1);
  copy_out(dir, buffer);
  return static_cast<uint16_t>(dir.size());
}

}  // namespace platform::windows
