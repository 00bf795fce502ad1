/*
 * Two programs of the same shape: each reads its input inside a try block, shows one page and only
 * then names the start batch in CHAIN.BAT. A failure caught before the page gives exit code 1 or
 * the code of file_failure, with the chain already ended. One program copies a result file under a
 * heading line, the other lists the occupied entries of the position directory.
 */
#include "projshell/tests/menutest/text_and_library.h"

#include <string>
#include <vector>

#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/records.h"
#include "projshell/tests/menutest/hand_back.h"
#include "runtime/errors.h"
#include "screenui/program_context.h"

namespace projshell::testing {

namespace {

constexpr int kTextFile = 3;
// The file number open_position_file opens the directory with.
constexpr int kDirectoryFile = 1;
constexpr int kNotFound = 53;
constexpr const char* kFreeEntry = "xxxxx";
// The lines of positions that fit on one page under the header.
constexpr size_t kPageLines = 18;

// Gives a trimmed copy, since the callers join these names to a directory and trailing blanks
// would become part of the path.
std::string work_list_line(const screenui::ProgramContext& ctx, int line) {
  std::string text = ctx.common.shell.WorkList[size_t(line)];
  rtrim_text(text);
  return text;
}

// Every occupied entry of the directory's records 1..records, as "   n  NAME  F.078".
std::vector<std::string> library_lines(screenui::ProgramContext& ctx, int16_t records) {
  const std::string path = ctx.common.ProjectDir + "POSITN";
  // Checked before the open, so that the error carries the path, which file_failure prints in
  // front of the message.
  if (!file_found(ctx, path)) throw FileError(kNotFound, path);
  open_position_file(ctx);
  std::vector<std::string> lines;
  EntryTable names, programs, rests;
  for (int16_t r = 1; r <= records; ++r) {
    int16_t end = 0;
    unpack_position_record(ctx, r, names, programs, rests, end);
    if (end != 0) break;
    // A record holds 20 entries counted from 1, so entry 5 of record 3 is position 20 * 2 + 5 =
    // 45. Free entries give no line but still use up their number.
    for (size_t k = 1; k <= 20; ++k)
      if (programs[k] != kFreeEntry)
        lines.push_back(right_aligned_number(20 * (r - 1) + int32_t(k), 4) + "  " + names[k] +
                        "  " + programs[k]);
  }
  ctx.files.close(kDirectoryFile);
  return lines;
}

}  // namespace

int text_module_main(platform::shell::ProgramContext& program) {
  screenui::ProgramContext ctx(program.machine);
  screenui::SharedCommon& sc = ctx.common;
  std::string menu;
  std::vector<std::string> text;
  try {
    if (!read_hand_over(ctx, menu)) return 1;
    text = read_text_lines(ctx, kTextFile, sc.ProjectDir + work_list_line(ctx, 15), -1);
    text.insert(text.begin(), "TEXTPOSITION " + work_list_line(ctx, 9));
    write_text_lines(ctx, kTextFile, sc.ProjectDir + work_list_line(ctx, 16), text);
  } catch (const runtime::RuntimeError& error) {
    return file_failure(ctx, error);
  }
  // Added after the file is written, so this title and the blank line appear on the screen only.
  text.insert(text.begin(), {"STA1  " + work_list_line(ctx, 16), ""});
  show_page(ctx, text);
  write_chain_batch(ctx, menu, kChainBatch);
  return 0;
}

int library_program_main(platform::shell::ProgramContext& program) {
  screenui::ProgramContext ctx(program.machine);
  screenui::SharedCommon& sc = ctx.common;
  std::string menu;
  std::vector<std::string> positions;
  int16_t capacity = 0, records = 0;
  try {
    if (!read_hand_over(ctx, menu)) return 1;
    // Replaces the directory read_hand_over took from the work list; it must be set before
    // library_lines builds its path from it.
    sc.ProjectDir = read_install_status(ctx);
    read_control_file(ctx, capacity, records);
    positions = library_lines(ctx, records);
  } catch (const runtime::RuntimeError& error) {
    return file_failure(ctx, error);
  }
  std::string title = sc.shell.EnvironmentLines[37];
  rtrim_text(title);
  std::vector<std::string> page = {
      "BIBV  " + title, sc.ProjectDir,
      std::to_string(positions.size()) + " von " + std::to_string(capacity) + " Positionen", ""};
  // With 25 positions the page shows 18 and then "... und 7 weitere"; with exactly 18 that last
  // line is missing. The count in the header covers them all.
  for (size_t i = 0; i < positions.size() && i < kPageLines; ++i) page.push_back(positions[i]);
  if (positions.size() > kPageLines)
    page.push_back("... und " + std::to_string(positions.size() - kPageLines) + " weitere");
  show_page(ctx, page);
  write_chain_batch(ctx, menu, kChainBatch);
  return 0;
}

void register_text_and_library(platform::shell::ProgramRegistry& registry) {
  registry.add("STA1", text_module_main);
  registry.add("BIBV", library_program_main);
}

}  // namespace projshell::testing
