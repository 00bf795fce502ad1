/*
 * Reads and writes the shell's small text files: the screen configuration, the environment, the
 * install status and a name file. Each read takes the whole file into the shared state, and each
 * write puts the state back as lines, so a change is a read, an edit and a write in that order.
 * Lines are counted from 1 in the shared arrays, with element 0 left out. The environment is
 * handled in two ways, as nine typed lines or as a plain array of lines, and both use the same
 * file number.
 */
#include "projshell/config_files.h"

#include <vector>

#include "platform/machine.h"
#include "projshell/file_io.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/key_line.h"

namespace projshell {

namespace {

constexpr int kConfigNumber = 1;
constexpr int kEnvironmentNumber = 2;

// Blanks added up to width; a longer text stays as it is.
std::string padded(std::string text, size_t width) {
  // Cutting is left to the caller: a text over the width makes its line longer.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Copies the words that are also environment numbers into the table and back.
void numbers_from_words(screenui::SharedCommon& sc) {
  // These four entries are overwritten from the shared words before each write, so a value set
  // directly in the table is lost; set the word instead.
  auto& n = sc.shell.EnvironmentNumbers;
  n[1] = sc.shell.HandOverMark;
  n[4] = sc.OutputMode;
  n[11] = sc.shell.HandOverCount;
  n[13] = sc.shell.PlanRecordNumber;
}

void words_from_numbers(screenui::SharedCommon& sc) {
  const auto& n = sc.shell.EnvironmentNumbers;
  sc.shell.HandOverMark = n[1];
  sc.OutputMode = n[4];
  sc.shell.HandOverCount = n[11];
  sc.shell.PlanRecordNumber = n[13];
}

}  // namespace

void read_screen_config_lines(screenui::ProgramContext& ctx) {
  auto& s = ctx.common.shell;
  const std::vector<std::string> lines = read_text_lines(ctx, kConfigNumber, kConfigFile, -1);
  // Checked before the lines are cleared, so a file that is too long leaves the shared lines as
  // they were.
  if (lines.size() > size_t(s.kConfigLines)) throw FileError(kSubscriptOutOfRange, kConfigFile);
  for (auto& line : s.ConfigLines) line.clear();
  for (size_t i = 0; i < lines.size(); ++i) s.ConfigLines[i + 1] = lines[i];
  s.ConfigLineCount = int16_t(lines.size());
  // The first 20 lines are edited in these copies, which the write takes back.
  for (size_t i = 1; i <= 20; ++i) s.ConfigLineCopies[i] = s.ConfigLines[i];
  s.ConfigValue10 = leading_number(s.ConfigLineCopies[10]);
}

void write_screen_config_lines(screenui::ProgramContext& ctx) {
  auto& s = ctx.common.shell;
  if (s.ConfigLineCount > s.kConfigLines) throw FileError(kSubscriptOutOfRange, kConfigFile);
  for (size_t i = 1; i <= 20; ++i) s.ConfigLines[i] = s.ConfigLineCopies[i];
  std::vector<std::string> lines(s.ConfigLines.begin() + 1,
                                 s.ConfigLines.begin() + 1 + s.ConfigLineCount);
  write_text_lines(ctx, shell_file_number(ctx), kConfigFile, lines);
}

// No separator is added here: the line can be read back as long as str_integer puts a blank in
// front of y.
std::string pointer_config_line(int16_t x, int16_t y) {
  return runtime::str_integer(x) + runtime::str_integer(y);
}

// Takes two numbers parted by a blank or a comma. In " 120 45" the first starts at offset 1 and
// the gap is at 4, which gives 120 and 45. On a false return x and y keep their values.
bool read_pointer_config_line(const std::string& line, int16_t& x, int16_t& y) {
  const size_t a = line.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  const size_t gap = line.find_first_of(" ,", a);
  if (gap == std::string::npos) return false;
  int16_t first = 0, second = 0;
  if (!strict_number(line.substr(a, gap - a), first) ||
      !strict_number(line.substr(gap + 1), second))
    return false;
  x = first;
  y = second;
  return true;
}

void display_metafile_window(screenui::ProgramContext& ctx, const std::string& name, int16_t,
                             int16_t a, int16_t b, int16_t c, int16_t d) {
  std::string activity = "LESE DAT";
  const int16_t none = 0;
  screenui::progress_bar(ctx, none, none, activity);
  read_screen_config_lines(ctx);
  auto& copy5 = ctx.common.shell.ConfigLineCopies[5];
  const std::string kept = copy5;
  // The rest of the line after its fourth blank-separated word.
  size_t at = 0;
  for (int word = 0; word < 4; ++word) {
    while (at < kept.size() && kept[at] == ' ') ++at;
    while (at < kept.size() && kept[at] != ' ') ++at;
  }
  // The rest still has its leading blank: "1 2 3 4 X" leaves " X", so it can follow the four new
  // numbers directly. A line of four words or fewer leaves nothing or just blanks.
  const std::string rest = kept.substr(at);
  // The order in the line is b, c, d, a, not that of the parameters.
  copy5 = std::to_string(b) + runtime::str_integer(c) + runtime::str_integer(d) +
          runtime::str_integer(a) + rest;
  write_screen_config_lines(ctx);
  const std::string comspec =
      ctx.machine.dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  // The display program's result is not looked at: line 5 comes back whatever it did.
  (void)ctx.machine.exec(
      comspec, " /C PELVO.EXE " + name + runtime::str_integer(ctx.common.ColourTable[15]));
  copy5 = kept;
  write_screen_config_lines(ctx);
  // Texts the last shown clock can never match, so that the key is drawn anew.
  std::string last(1, '\0');
  const int16_t ignored = 0;
  screenui::show_clock_key(ctx, ignored, last);
}

// Writes nine lines in the order in which read_environment takes them. The sixth and ninth are
// fixed zeros that the read passes over. ProjectDir is joined without a separator, so it has to
// end with one.
void write_environment(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  const screenui::ShellState& s = sc.shell;
  numbers_from_words(sc);
  ctx.files.close(kEnvironmentNumber);
  write_text_lines(
      ctx, kEnvironmentNumber, sc.ProjectDir + kEnvironmentFile,
      {comma_line(&s.EnvironmentNumbers[1], 13), s.PositionNameCopy, s.BatchNameCopy, s.ProjectText,
       s.PositionName, "0,0,0", s.OfficeLine1, s.OfficeLine2, "0,0,0,0"});
}

void read_environment(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  const std::string path = sc.ProjectDir + kEnvironmentFile;
  const std::vector<std::string> l = read_text_lines(ctx, kEnvironmentNumber, path, 9);
  // The numbers of line 1 are checked before anything is taken over.
  std::array<int16_t, 14> numbers{};
  size_t at = 0;
  for (size_t i = 1; i <= 13; ++i) {
    // With "1,0,2" the first comma is at 1, the word is "1" and the next search starts at 2. Fewer
    // than 13 numbers is an error, while text behind a comma after the 13th is ignored.
    const size_t comma = l[0].find(',', at);
    const std::string word = l[0].substr(at, comma == std::string::npos ? comma : comma - at);
    if (!strict_number(word, numbers[i])) throw FileError(kTypeMismatch, path);
    if (comma == std::string::npos && i < 13) throw FileError(runtime::kInputPastEnd, path);
    at = comma + 1;
  }
  screenui::ShellState& s = sc.shell;
  // Taken over after all 13 numbers were read, so a damaged first line leaves the state unchanged.
  s.EnvironmentNumbers = numbers;
  words_from_numbers(sc);
  s.PositionNameCopy = l[1];
  s.BatchNameCopy = l[2];
  s.ProjectText = l[3];
  s.PositionName = l[4];
  s.OfficeLine1 = l[6];
  s.OfficeLine2 = l[7];
}

// Works on the file in the current directory, while read_environment and write_environment put
// ProjectDir in front of the name.
void read_environment_lines(screenui::ProgramContext& ctx) {
  screenui::ShellState& s = ctx.common.shell;
  const std::vector<std::string> lines =
      read_text_lines(ctx, kEnvironmentNumber, kEnvironmentFile, -1);
  if (lines.size() > size_t(s.kEnvironmentLines))
    throw FileError(kSubscriptOutOfRange, kEnvironmentFile);
  for (auto& line : s.EnvironmentLines) line.clear();
  for (size_t i = 0; i < lines.size(); ++i) s.EnvironmentLines[i + 1] = lines[i];
  s.EnvironmentLineCount = int16_t(lines.size());
}

void write_environment_lines(screenui::ProgramContext& ctx) {
  const screenui::ShellState& s = ctx.common.shell;
  // The count is tested before the copy, as a larger one would run past the end of the array.
  if (s.EnvironmentLineCount > s.kEnvironmentLines)
    throw FileError(kSubscriptOutOfRange, kEnvironmentFile);
  write_text_lines(
      ctx, kEnvironmentNumber, kEnvironmentFile,
      std::vector<std::string>(s.EnvironmentLines.begin() + 1,
                               s.EnvironmentLines.begin() + 1 + s.EnvironmentLineCount));
}

// Changes the lines in memory; the caller reads them first and calls write_environment_lines
// afterwards. Entries not named here keep the file's text.
void fill_environment_lines(screenui::ProgramContext& ctx, int16_t flag, int16_t number,
                            const std::string& title, const std::string& position_text,
                            const PlanTable& plan) {
  screenui::SharedCommon& sc = ctx.common;
  auto& e = sc.shell.EnvironmentLines;
  const std::string mode = runtime::str_integer(sc.OutputMode);
  const std::string blanks13(13, ' ');
  // Gives the digits without a sign or a leading blank: -3 and 3 both become "3".
  auto unsigned_text = [](int v) { return std::to_string(v < 0 ? -v : v); };
  // Just the last digit counts, which also drops the blank or sign in front of it.
  e[4] = padded(mode.substr(mode.size() - 1), 14);
  e[18] = "1" + blanks13;
  e[20] = "1" + blanks13;
  e[22] = unsigned_text(sc.MenuChoice) + blanks13;
  e[27] = (flag != 0 ? "1" : "0") + blanks13;
  if (flag != 0) {
    e[28] = padded(unsigned_text(number), 14);
    e[29] = e[28];
  }
  e[34] = position_text;
  e[35] = padded(sc.StartBatchName, 12);
  e[36] = plan[4];
  e[37] = padded(title, 50);
  e[38] = padded(sc.shell.OfficeLine1, 80);
  e[39] = padded(sc.shell.OfficeLine2, 80);
  // A shorter file grows to hold the entries set here, so that none of them is lost.
  if (sc.shell.EnvironmentLineCount < 39) sc.shell.EnvironmentLineCount = 39;
}

// Builds a directory path from the first line, the drive, and the second, the area, with all
// blanks in the area removed: "A 1 " becomes "A1". The result ends with a backslash, so file names
// can follow directly.
std::string read_install_status(screenui::ProgramContext& ctx) {
  const std::vector<std::string> lines =
      read_text_lines(ctx, shell_file_number(ctx), kInstallStatusPath, 2);
  std::string area;
  for (char ch : lines[1])
    if (ch != ' ') area += ch;
  return lines[0] + ":\\KORVINE\\" + area + "\\D1\\";
}

// Writes the drive first and the area second, the order read_install_status expects.
void write_install_status(screenui::ProgramContext& ctx, const std::string& path,
                          const std::string& drive, const std::string& area) {
  write_text_lines(ctx, shell_file_number(ctx), path, {drive, area});
}

// Expects a path that ends with a backslash. For "C:\P\AB\D1\" i stops at 8, so dir is "C:\P\AB\";
// j stops at 5 and area is "AB". The name is then the first line of $.NAM in dir.
void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                    std::string& name) {
  area.clear();
  name.clear();
  // Positions count from 1 as the path's characters do: i ends on the backslash in front of the
  // path's last directory, j on the one in front of that.
  auto at = [](const std::string& s, size_t pos) { return s[pos - 1]; };
  // The search starts one character before the end, so that the closing backslash is not taken for
  // the one in front of the last directory.
  size_t i = path.size() > 0 ? path.size() - 1 : 0;
  while (i > 1 && at(path, i) != '\\') --i;
  const std::string dir = path.substr(0, i);
  size_t j = dir.size() > 0 ? dir.size() - 1 : 0;
  while (j > 1 && at(dir, j) != '\\') --j;
  if (dir.size() > j + 1) area = dir.substr(j, dir.size() - 1 - j);
  const std::string file = dir + "$.NAM";
  // A missing file is no error: the name stays empty, while the area found above is kept.
  if (dir.empty() || !file_found(ctx, file)) return;
  name = read_text_lines(ctx, shell_file_number(ctx), file, 1)[0];
}

}  // namespace projshell
