/*
 * Two small programs that the test machine runs as STAPEL and AUSG. Both start with a new context,
 * take their state from the hand-over, and finish by writing the chain batch that leads back to
 * the menu. The first writes a result file for each position listed in STAP and marks its plan
 * record as calculated; the second prints or shows one such result file.
 */
#include "projshell/tests/menutest/batch_calculation.h"

#include <string>
#include <vector>

#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/records.h"
#include "projshell/state_files.h"
#include "projshell/tests/menutest/hand_back.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/program_context.h"

namespace projshell::testing {

namespace {

// The printer stays open while the result files are written, so these two numbers must differ.
constexpr int kListFile = 4, kResultFile = 3, kPrinter = 5;
constexpr int kListRecords = 60, kListRecordLength = 36;

struct ListEntry {
  std::string name;
  int16_t number = 0;
};

// The positions of STAP up to the first free record ("xxxx" as its number).
std::vector<ListEntry> read_calculation_list(screenui::ProgramContext& ctx) {
  std::vector<ListEntry> list;
  // Reported before the open, so this path has no file to close.
  if (!file_found(ctx, "STAP")) throw FileError(53, "STAP");
  ctx.files.open(kListFile, "STAP", runtime::FileMode::Random, kListRecordLength);
  for (int i = 1; i <= kListRecords; ++i) {
    const std::string record = ctx.files.get(kListFile, i);
    // The length test must come first: the number takes bytes 21 to 24, and compare() throws when
    // its start lies beyond the end of the record.
    if (record.size() < 25 || record.compare(21, 4, "xxxx") == 0) break;
    int16_t number = 0;
    if (!strict_number(record.substr(21, 4), number) || number < 1) {
      // The throw skips the close after the loop. The whole list is read before any result is
      // written, so one bad number means that no position is calculated.
      ctx.files.close(kListFile);
      throw FileError(13, "STAP");
    }
    list.push_back({record.substr(0, 16), number});
  }
  ctx.files.close(kListFile);
  return list;
}

std::string data_stem(int16_t number) {
  // str_integer puts a sign position in front, which substr drops: 22 becomes "22", then "0022"
  // and DAT0022.
  std::string digits = runtime::str_integer(number).substr(1);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "DAT" + digits;
}

}  // namespace

int batch_calculation_main(platform::shell::ProgramContext& program) {
  screenui::ProgramContext ctx(program.machine);
  screenui::SharedCommon& sc = ctx.common;
  std::vector<ListEntry> list;
  std::string menu;
  try {
    if (!read_hand_over(ctx, menu)) return 1;
    list = read_calculation_list(ctx);
  } catch (const runtime::RuntimeError& error) {
    return file_failure(ctx, error);
  }
  const bool printer = printer_output(ctx);
  if (printer) ctx.files.open(kPrinter, "PRN", runtime::FileMode::Output);
  for (const ListEntry& e : list) {
    std::string name = e.name;
    rtrim_text(name);
    write_text_lines(ctx, kResultFile, sc.ProjectDir + data_stem(e.number) + ".003",
                     {"STAPEL ERGEBNIS " + name});
    PlanTable plan;
    read_plan_record(ctx, e.number, plan);
    PlanTable calculated;
    calculated[1] = plan[1];
    // Index 2 is the calculated mark; a shorter status text goes back unchanged.
    if (calculated[1].size() >= 3) calculated[1][2] = '1';
    update_plan_record(ctx, e.number, calculated);
    if (printer) ctx.files.print(kPrinter, {"ERGEBNIS POSITION " + name});
  }
  if (printer) ctx.files.close(kPrinter);
  write_chain_batch(ctx, menu, kChainBatch);
  return 0;
}

int output_main(platform::shell::ProgramContext& program) {
  screenui::ProgramContext ctx(program.machine);
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  std::string menu;
  std::vector<std::string> result;
  try {
    if (!read_hand_over(ctx, menu)) return 1;
    // The name comes with trailing blanks, which must go before it is joined to the directory.
    std::string file = s.WorkList[15];
    rtrim_text(file);
    result = read_text_lines(ctx, kResultFile, sc.ProjectDir + file, -1);
  } catch (const runtime::RuntimeError& error) {
    return file_failure(ctx, error);
  }
  std::string name = s.WorkList[9];
  rtrim_text(name);
  result.insert(result.begin(), "AUSGABE " + name);
  // The printer takes precedence over the screen. With neither chosen the result is read but put
  // out nowhere, and the way back to the menu is still written.
  if (printer_output(ctx)) {
    ctx.files.open(kPrinter, "PRN", runtime::FileMode::Output);
    for (const std::string& line : result) ctx.files.print(kPrinter, {line});
    ctx.files.close(kPrinter);
  } else if (leading_number(s.EnvironmentLines[4]) == 1) {
    show_page(ctx, result);
  }
  write_chain_batch(ctx, menu, kChainBatch);
  return 0;
}

void register_batch_calculation(platform::shell::ProgramRegistry& registry) {
  registry.add("STAPEL", batch_calculation_main);
  registry.add("AUSG", output_main);
}

}  // namespace projshell::testing
