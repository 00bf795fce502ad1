#include "projshell/records.h"

#include <cmath>
#include <vector>

#include "runtime/errors.h"
#include "screenui/drive_services.h"

namespace projshell {

namespace {

// The shell's file number (FileNumber) when it is usable, else the highest free one.
int shell_file_number(screenui::ProgramContext& ctx) {
  const long n = std::lround(ctx.common.FileNumber);
  if (n >= 1 && n <= runtime::FileTable::kMaxNumber && !ctx.files.is_open(static_cast<int>(n)))
    return static_cast<int>(n);
  for (int k = runtime::FileTable::kMaxNumber; k >= 1; --k)
    if (!ctx.files.is_open(k)) return k;
  throw runtime::RuntimeError(runtime::kTooManyFiles);
}

bool exists(screenui::ProgramContext& ctx, const std::string& name) {
  int16_t found = 0;
  screenui::file_exists(ctx, found, name);
  return found == 2;
}

// Reads the first `count` lines of a text file; the file is closed in every case.
std::vector<std::string> read_lines(screenui::ProgramContext& ctx, int number,
                                    const std::string& path, int count) {
  std::vector<std::string> lines;
  try {
    ctx.files.open(number, path, runtime::FileMode::Input);
    for (int i = 0; i < count; ++i) lines.push_back(ctx.files.line_input(number));
  } catch (...) {
    ctx.files.close(number);
    throw;
  }
  ctx.files.close(number);
  return lines;
}

}  // namespace

void rtrim_text(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void read_program_name(screenui::ProgramContext& ctx, int16_t n, std::string& a, std::string& b,
                       std::string& title, std::string& d) {
  a.clear();
  b.clear();
  title.clear();
  d.clear();
  if (n <= 0 || !exists(ctx, kProgramNamePath)) return;
  constexpr int kFile = 5;
  ctx.files.close(kFile);
  ctx.files.open(kFile, kProgramNamePath, runtime::FileMode::Random, kProgramNameRecordLength);
  const std::string record = ctx.files.get(kFile, n);
  const bool past_end = ctx.files.eof(kFile);
  ctx.files.close(kFile);
  if (past_end) return;
  a = record.substr(0, 12);
  b = record.substr(12, 12);
  title = record.substr(24, 30);
  d = record.substr(54, 4);
}

std::string read_install_status(screenui::ProgramContext& ctx) {
  const std::vector<std::string> lines =
      read_lines(ctx, shell_file_number(ctx), "\\KORVINE\\ASTAT.TXT", 2);
  std::string area;
  for (char ch : lines[1])
    if (ch != ' ') area += ch;
  return lines[0] + ":\\KORVINE\\" + area + "\\D1\\";
}

void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                    std::string& name) {
  area.clear();
  name.clear();
  // Positions count from 1 as the path's characters do: i ends on the backslash in front of the
  // path's last directory, j on the one in front of that.
  auto at = [](const std::string& s, size_t pos) { return s[pos - 1]; };
  size_t i = path.size() > 0 ? path.size() - 1 : 0;
  while (i > 1 && at(path, i) != '\\') --i;
  const std::string dir = path.substr(0, i);
  size_t j = dir.size() > 0 ? dir.size() - 1 : 0;
  while (j > 1 && at(dir, j) != '\\') --j;
  if (dir.size() > j + 1) area = dir.substr(j, dir.size() - 1 - j);
  const std::string file = dir + "$.NAM";
  if (dir.empty() || !exists(ctx, file)) return;
  name = read_lines(ctx, shell_file_number(ctx), file, 1)[0];
}

void RecordHooks::read_program_name(screenui::ProgramContext& ctx, int16_t record,
                                    std::string& field1, std::string& field2, std::string& title,
                                    std::string& field4) {
  try {
    projshell::read_program_name(ctx, record, field1, field2, title, field4);
  } catch (const runtime::RuntimeError&) {
    field1.clear();
    field2.clear();
    title.clear();
    field4.clear();
  }
}

std::string RecordHooks::read_install_status(screenui::ProgramContext& ctx) {
  try {
    return projshell::read_install_status(ctx);
  } catch (const runtime::RuntimeError&) {
    return {};
  }
}

void RecordHooks::read_name_file(screenui::ProgramContext& ctx, const std::string& path,
                                 std::string& area, std::string& area_name) {
  try {
    projshell::read_name_file(ctx, path, area, area_name);
  } catch (const runtime::RuntimeError&) {
    area_name.clear();
  }
}

}  // namespace projshell
