/*
 * Turns numbers into the text forms of the shell's files and back, and reads or writes text files
 * line by line. strict_number checks that a number is there and leaves the conversion to
 * leading_number, so both take the same value from a line. The line reader and writer pass a
 * run-time error on as a FileError with the path, after closing the file if they had opened it.
 */
#include "projshell/file_io.h"

#include <algorithm>
#include <cmath>

#include "runtime/numbers.h"
#include "screenui/drive_services.h"

namespace projshell {

std::string number_line(int32_t value) {
  return runtime::str_integer(value) + " ";
}

// value stays untouched on false. A sign and then a point may stand before the first digit: "-.5"
// passes and gives 0, "A5" fails.
bool strict_number(const std::string& line, int16_t& value) {
  const size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  size_t digits = at;
  if (line[digits] == '-' || line[digits] == '+') ++digits;
  if (digits < line.size() && line[digits] == '.') ++digits;
  if (digits >= line.size() || line[digits] < '0' || line[digits] > '9') return false;
  value = leading_number(line);
  return true;
}

int16_t leading_number(const std::string& line) {
  size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  const size_t end = line.find_first_of(", ", at);
  const double v = runtime::val(line.substr(at, end == std::string::npos ? end : end - at));
  // NaN would pass through clamp unchanged, and its cast to 16 bits is undefined. Finite values
  // are cut: 40000 becomes 32767, -2.7 becomes -2.
  if (!std::isfinite(v)) return 0;
  return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

std::string comma_line(const int16_t* values, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    line += std::to_string(values[i]);
  }
  return line;
}

int shell_file_number(screenui::ProgramContext& ctx) {
  // A number that is out of range or already open falls through to the search down from
  // kMaxNumber.
  const long n = std::lround(ctx.common.FileNumber);
  if (n >= 1 && n <= runtime::FileTable::kMaxNumber && !ctx.files.is_open(static_cast<int>(n)))
    return static_cast<int>(n);
  for (int k = runtime::FileTable::kMaxNumber; k >= 1; --k)
    if (!ctx.files.is_open(k)) return k;
  throw runtime::RuntimeError(runtime::kTooManyFiles);
}

bool file_found(screenui::ProgramContext& ctx, const std::string& name) {
  int16_t found = 0;
  screenui::file_exists(ctx, found, name);
  return found == 2;
}

std::vector<std::string> read_text_lines(screenui::ProgramContext& ctx, int number,
                                         const std::string& path, int count) {
  std::vector<std::string> lines;
  // Set once the open has succeeded. If the open itself fails, the number may belong to a file
  // opened elsewhere, which must not be closed here.
  bool opened = false;
  try {
    ctx.files.open(number, path, runtime::FileMode::Input);
    opened = true;
    if (count < 0) {
      while (!ctx.files.eof(number)) lines.push_back(ctx.files.line_input(number));
    } else {
      for (int i = 0; i < count; ++i) lines.push_back(ctx.files.line_input(number));
    }
  } catch (const runtime::RuntimeError& e) {
    if (opened) ctx.files.close(number);
    throw FileError(e.number(), path);
  }
  ctx.files.close(number);
  return lines;
}

void write_text_lines(screenui::ProgramContext& ctx, int number, const std::string& path,
                      const std::vector<std::string>& lines) {
  bool opened = false;
  try {
    ctx.files.open(number, path, runtime::FileMode::Output);
    opened = true;
    for (const std::string& line : lines) ctx.files.print(number, {line});
  } catch (const runtime::RuntimeError& e) {
    if (opened) ctx.files.close(number);
    throw FileError(e.number(), path);
  }
  ctx.files.close(number);
}

std::string fitted(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string right_aligned_number(int32_t n, size_t width) {
  std::string t = runtime::str_integer(n);
  // Drops the sign blank before padding: 5 in width 4 gives "   5", -5 gives "  -5".
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t.size() < width ? std::string(width - t.size(), ' ') + t : t;
}

std::string program_digits(const std::string& id) {
  return id.size() >= 3 ? id.substr(id.size() - 3) : id;
}

bool is_value_program(const std::string& id) {
  const size_t n = id.size();
  return n >= 4 && (id.compare(n - 4, 4, ".078") == 0 || id.compare(n - 4, 4, ".082") == 0);
}

}  // namespace projshell
