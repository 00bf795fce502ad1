/*
 * Runs one test program whose upper-cased first argument picks the path. masktest_main hands a
 * context and that word to body inside run_mask_program. There the computation gets the whole run,
 * while the help, input and table words share one program_start and program_end around their part.
 * Any other word, or none, goes on to mask 1, an input event, two printed pages and a DOS command.
 */
#include "masklib/tests/masktest/masktest.h"

#include <string>
#include <vector>

#include "masklib/masklib.h"
#include "masklib/mask_files.h"
#include "masklib/print_output.h"
#include "masklib/tests/masktest/masktest_all.h"
#include "masklib/tests/masktest/masktest_compute.h"
#include "masklib/tests/masktest/masktest_help.h"
#include "masklib/tests/masktest/masktest_input.h"
#include "masklib/tests/masktest/masktest_table.h"
#include "runtime/cp437.h"
#include "runtime/formatted.h"

namespace masklib::testing {
namespace {

constexpr int32_t kScreenUnit = 6, kPrinterUnit = 7, kListUnit = 8;

// Lets callers pass plain constants: value and result live in locals, and the result is not looked
// at.
void control(MaskContext& ctx, int32_t mode, int32_t value, const std::string& text = " ") {
  int32_t v = value, result = 0;
  print_page(ctx, mode, v, result, int32_t(text.size()), text);
}

void print_two_pages(MaskContext& ctx) {
  control(ctx, 11, 0);  // the printer
  control(ctx, 12, 0);  // laid out by the library
  control(ctx, 12, 5);  // page header and footer
  control(ctx, 18, 0, ctx.position.text2);
  control(ctx, 19, 0, ctx.position.text1);
  control(ctx, 22, 0, ctx.position.text4);
  // The column titles, captured once and repeated under every page header.
  control(ctx, 6, -3);
  control(ctx, 13, 0);
  int32_t result = 0;
  const std::string titles = "   NR      QUADRAT";
  print_line(ctx, result, int32_t(titles.size()), titles);
  control(ctx, 14, 0);
  control(ctx, 6, -2);
  control(ctx, 1, 0);
  // The fields are 5 + 13 = 18 columns wide, like the title line, so the numbers end under NR and
  // QUADRAT: 10 ends in column 5, its square 100 in column 18.
  for (int32_t i = 1; i <= 10; ++i) {
    const std::string line = runtime::write_formatted("(I5,I13)", {i, i * i});
    print_line(ctx, result, int32_t(line.size()), line);
  }
  control(ctx, 2, 0);
}

int body(MaskContext& ctx, const std::string& word) {
  // Taken before program_start, because masktest_compute has to set the project directory first
  // and then starts the program itself.
  if (word == "RECHNEN") {
    masktest_compute(ctx);
    return 0;
  }
  program_start(ctx, masktest_start_args());
  if (word == "HILFE") {
    masktest_help(ctx);
    program_end(ctx);
    return 0;
  }
  if (word == "EINGABE") {
    masktest_input(ctx);
    program_end(ctx);
    return 0;
  }
  if (word == "TABELLE") {
    write_table_choice(ctx, masktest_table(ctx), "MASKTEST.TXT");
    program_end(ctx);
    return 0;
  }
  // No return here: after the parts the run goes on with mask 1 like a run without a word.
  if (word == "ALLES") masktest_all_parts(ctx);
  load_mask(ctx, "MASKTEST.MSK", 1);
  int32_t activity = 3;
  sys_param(ctx, 1, 5, activity);
  wait_input_event(ctx);
  if (word == "FEHLT") {
    int32_t status = 0;
    open_file_checked(ctx, 20, status, 9, "FEHLT.DAT", kOpenOld, kFormFormatted, 0, 0, 0);
  }
  if (word == "KETTE") fatal_end_chain(ctx, "STAT2");
  print_two_pages(ctx);
  const std::string command = "ECHO MASKTEST FERTIG>MASKTEST.OUT";
  run_dos_command(ctx, command, int32_t(command.size()), 0);
  program_end(ctx);
  return 0;
}

}  // namespace

ProgramStartArgs masktest_start_args() {
  ProgramStartArgs a;
  a.s1 = kPrinterUnit;
  a.s2 = kListUnit;
  a.s3 = kScreenUnit;
  a.code = "MT066";
  a.name = "MASKTEST";
  return a;
}

int masktest_main(platform::shell::ProgramContext& program) {
  const std::vector<std::string> args = program.args();
  // Without an argument the word stays empty and matches none of the tests in body.
  const std::string word = args.empty() ? std::string() : runtime::ucase(args.front());
  return run_mask_program(program, [&](MaskContext& ctx) { return body(ctx, word); });
}

void register_masktest(platform::shell::ProgramRegistry& registry) {
  registry.add("MASKTEST", masktest_main);
}

}  // namespace masklib::testing
