/*
 * Keeps the shell's state in text files with one value per line: the work list, the last position,
 * the delete info and the values passed between programs. A line's meaning depends on its place,
 * so each reader and its writer must agree on the order. The last-position file lies in the
 * project directory, so ProjectDir must be set before it is used.
 */
#include "projshell/state_files.h"

#include <cstdlib>
#include <vector>

#include "projshell/file_io.h"
#include "runtime/errors.h"

namespace projshell {

namespace {

constexpr int kLastPositionNumber = 2;
constexpr int kDeleteInfoNumber = 4;
constexpr int kShellValuesNumber = 93;

std::vector<std::string> blank_lines(int count) {
  return std::vector<std::string>(size_t(count), " ");
}

}  // namespace

void load_work_list(screenui::ProgramContext& ctx) {
  const std::vector<std::string> lines =
      read_text_lines(ctx, shell_file_number(ctx), kWorkListFile, kWorkListLines);
  for (int i = 1; i <= kWorkListLines; ++i)
    ctx.common.shell.WorkList[size_t(i)] = lines[size_t(i - 1)];
}

void save_work_list(screenui::ProgramContext& ctx) {
  const auto& w = ctx.common.shell.WorkList;
  // Index 0 of the table is left out, so entry 1 becomes the first line, as load_work_list
  // expects.
  write_text_lines(ctx, shell_file_number(ctx), kWorkListFile,
                   std::vector<std::string>(w.begin() + 1, w.end()));
}

// A missing file is created with five lines of one space, while the first five entries in memory
// become empty and count becomes 5. With an existing file, entries beyond the new count keep their
// old contents.
void read_last_position(screenui::ProgramContext& ctx, int16_t& count) {
  screenui::SharedCommon& sc = ctx.common;
  sc.ScratchPath = sc.ProjectDir + kLastPositionFile;
  auto& table = sc.shell.LastPositionLines;
  if (!file_found(ctx, sc.ScratchPath)) {
    write_text_lines(ctx, kLastPositionNumber, sc.ScratchPath, blank_lines(5));
    for (int i = 1; i <= 5; ++i) table[size_t(i)].clear();
    count = 5;
    return;
  }
  const std::vector<std::string> lines =
      read_text_lines(ctx, kLastPositionNumber, sc.ScratchPath, -1);
  // Checked before the first copy, so a file that is too long leaves table and count unchanged.
  if (lines.size() > size_t(kLastPositionLines))
    throw FileError(kSubscriptOutOfRange, sc.ScratchPath);
  for (size_t i = 0; i < lines.size(); ++i) table[i + 1] = lines[i];
  count = int16_t(lines.size());
}

void write_last_position(screenui::ProgramContext& ctx, const int16_t& count) {
  if (count > kLastPositionLines)
    throw FileError(kSubscriptOutOfRange, ctx.common.ProjectDir + kLastPositionFile);
  const auto& table = ctx.common.shell.LastPositionLines;
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(table[size_t(i)]);
  write_text_lines(ctx, kLastPositionNumber, ctx.common.ProjectDir + kLastPositionFile, lines);
}

// When the file is missing, it is created blank and the five output parameters stay as they were,
// so the caller must give them values beforehand.
void read_delete_info(screenui::ProgramContext& ctx, int16_t& a, int16_t& b, int16_t& c,
                      std::string& d, std::string& e) {
  if (!file_found(ctx, kDeleteInfoFile)) {
    write_text_lines(ctx, kDeleteInfoNumber, kDeleteInfoFile, blank_lines(5));
    return;
  }
  const std::vector<std::string> lines =
      read_text_lines(ctx, kDeleteInfoNumber, kDeleteInfoFile, 5);
  a = leading_number(lines[0]);
  // The second line belongs to c and the third to b; write_delete_info uses the same order.
  c = leading_number(lines[1]);
  b = leading_number(lines[2]);
  d = lines[3];
  e = lines[4];
}

void write_delete_info(screenui::ProgramContext& ctx, const int16_t& a, const int16_t& b,
                       const int16_t& c, const std::string& d, const std::string& e) {
  write_text_lines(ctx, kDeleteInfoNumber, kDeleteInfoFile,
                   {number_line(a), number_line(c), number_line(b), d, e});
}

void read_shell_values(screenui::ProgramContext& ctx, ShellValues& v) {
  const std::vector<std::string> l = read_text_lines(ctx, kShellValuesNumber, kShellValuesFile, 17);
  // A name that comes back shorter than 16 characters is filled up to 16 again; a longer one is
  // not cut.
  auto padded = [](std::string s) { return s.size() < 16 ? fitted(s, 16) : s; };
  ShellValues r;
  r.DirRecord = leading_number(l[0]);
  r.PositionNumber = leading_number(l[1]);
  r.PositionNameCopy = padded(l[2]);
  r.DirSlot = leading_number(l[3]);
  r.Reserved = l[4];
  r.ProjectDir = l[5];
  r.LastPositionCount = leading_number(l[6]);
  r.FreeSlots = leading_number(l[7]);
  r.PositionName = padded(l[8]);
  r.DataFileName = l[9];
  r.PlanRecordNumber = leading_number(l[10]);
  r.CurrentPlanRecord = leading_number(l[11]);
  r.MenuChoice = leading_number(l[12]);
  r.LastMenuChoice = leading_number(l[13]);
  r.SaveAsNew = leading_number(l[14]);
  v = r;
  // The two project texts are not part of ShellValues and go straight into the shared words, so v
  // alone does not hold the whole file.
  ctx.common.shell.ProjectText = l[15];
  ctx.common.shell.ProjectText2 = l[16];
}

void write_shell_values(screenui::ProgramContext& ctx, const ShellValues& v) {
  const screenui::ShellState& s = ctx.common.shell;
  write_text_lines(
      ctx, kShellValuesNumber, kShellValuesFile,
      {number_line(v.DirRecord), number_line(v.PositionNumber), v.PositionNameCopy,
       number_line(v.DirSlot), v.Reserved, v.ProjectDir, number_line(v.LastPositionCount),
       number_line(v.FreeSlots), v.PositionName, v.DataFileName, number_line(v.PlanRecordNumber),
       number_line(v.CurrentPlanRecord), number_line(v.MenuChoice), number_line(v.LastMenuChoice),
       number_line(v.SaveAsNew), s.ProjectText, s.ProjectText2});
}

void make_data_file_name(screenui::ProgramContext& ctx) {
  // At least four digits and no sign: 7 gives DAT0007.001, 12345 gives DAT12345.001.
  std::string digits = std::to_string(std::abs(int(ctx.common.shell.PositionNumber)));
  while (digits.size() < 4) digits = "0" + digits;
  ctx.common.shell.DataFileName = "DAT" + digits + ".001";
  ctx.common.shell.PositionFileName = ctx.common.shell.DataFileName;
}

}  // namespace projshell
