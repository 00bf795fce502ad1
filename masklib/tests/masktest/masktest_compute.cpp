/*
 * Takes one position from a work list through input, computation and output, then chains to the
 * next program. masktest_compute reads the list into a HandOver, starts the program, asks span and
 * load, and writes the input file, the result file and the plan mark in that order. A failed write
 * ends the chain before the steps after it. Both ESC and the normal end leave through hand_back,
 * so the HandOver has to be complete before the first field is asked.
 */
#include "masklib/tests/masktest/masktest_compute.h"

#include <cctype>
#include <string>
#include <vector>

#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/key_line.h"
#include "masklib/mask_files.h"
#include "masklib/print_output.h"
#include "masklib/program_start.h"
#include "masklib/text_routines.h"
#include "masklib/tests/masktest/masktest.h"
#include "runtime/cp437.h"
#include "runtime/formatted.h"

namespace masklib::testing {
namespace {

constexpr int32_t kWorkListUnit = 20, kInputUnit = 21;
// A shorter list is refused even though the last line used is 19.
constexpr int32_t kWorkListLines = 20;
constexpr int32_t kProjectDirectory = 2;  // the directory number of STEUERN and LPOSN
constexpr int32_t kValueColumn = 40, kSpanRow = 8, kLoadRow = 10;
constexpr int32_t kOutputModeEntry = 8;  // STAPCOM line 4: 0 printer, 1 screen, 2 compute only

// The strings are stored without outer blanks, except project_line, which stays as read for the
// page header. After read_work_list the record number is at least 1, and input, result and project
// are not empty.
struct HandOver {
  int32_t plan_record = 0;   // line 4
  std::string project_line;  // line 6, the project's first line
  std::string position;      // line 9
  std::string input;         // line 10
  std::string result;        // line 15
  std::string project;       // line 18
  std::string menu;          // line 19 without its extension
};

// Takes off blanks only, not tabs. A blank or empty string gives an empty one, which the emptiness
// checks in read_work_list rely on.
std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// A plain DOS name (at most eight letters, digits, "_" or "-"), so CHAIN.BAT runs nothing else.
bool plain_program_name(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

HandOver read_work_list(MaskContext& ctx) {
  int32_t status = 0;
  open_file_checked(ctx, kWorkListUnit, status, 4, "ARBI", kOpenOld, kFormFormatted, 0, 0, 0);
  std::vector<std::string> lines;
  std::string line;
  // Stops after twenty lines, so anything further in the list is ignored. The size test comes
  // first, so no extra line is read.
  while (int32_t(lines.size()) < kWorkListLines && ctx.files.read_line(kWorkListUnit, line) == 0)
    lines.push_back(line);
  ctx.files.close(kWorkListUnit);
  if (int32_t(lines.size()) < kWorkListLines)
    throw RunStop("ARBI: " + std::to_string(lines.size()) + " Zeilen, erwartet " +
                  std::to_string(kWorkListLines));
  HandOver h;
  try {
    // An unreadable record number becomes 0 and so falls under the same refusal below as a number
    // less than 1.
    runtime::read_list(lines[3], {&h.plan_record});
  } catch (const runtime::FormatError&) {
    h.plan_record = 0;
  }
  h.project_line = lines[5];
  h.position = trim(lines[8]);
  h.input = trim(lines[9]);
  h.result = trim(lines[14]);
  h.project = trim(lines[17]);
  std::string menu = trim(lines[18]);
  // Cuts at the first dot, so a start batch "stat2.bat" gives the program name "STAT2".
  const size_t dot = menu.find('.');
  if (dot != std::string::npos) menu.resize(dot);
  h.menu = runtime::ucase(menu);
  if (h.plan_record < 1 || h.input.empty() || h.result.empty() || h.project.empty())
    throw RunStop("ARBI: keine Position zur Berechnung");
  // File names are appended directly to the project directory, so it has to end in a backslash.
  // back() needs a non-empty string, which the check above ensures.
  if (h.project.back() != '\\') h.project += '\\';
  return h;
}

// "NAME=value" lines of the position's input file; a missing file gives none.
std::vector<std::string> read_input_lines(MaskContext& ctx, const std::string& path) {
  std::vector<std::string> lines;
  runtime::UnitOpen how;
  how.path = path;
  how.status = runtime::UnitStatus::Old;
  if (ctx.files.open(kInputUnit, how) != 0) return lines;
  std::string line;
  while (ctx.files.read_line(kInputUnit, line) == 0) lines.push_back(line);
  ctx.files.close(kInputUnit);
  return lines;
}

// The first line that begins with the name and "=" decides: "Q=7.5" gives 7.5 for Q. If its value
// can't be read the fallback is returned at once, without trying later lines.
float input_value(const std::vector<std::string>& lines, const std::string& name, float fallback) {
  for (const std::string& l : lines) {
    // The "=" is part of the comparison, so a longer name such as "LX=" is not taken for "L=".
    if (l.compare(0, name.size() + 1, name + "=") != 0) continue;
    float v = 0;
    try {
      runtime::read_list(l.substr(name.size() + 1), {&v});
    } catch (const runtime::FormatError&) {
      return fallback;
    }
    return v;
  }
  return fallback;
}

// Three decimals without leading blanks, the form of the values in the input and result files: 5
// becomes "5.000".
std::string number(float v) { return trim(runtime::write_fixed(v, 12, 3)); }

void control(MaskContext& ctx, int32_t mode, int32_t value, const std::string& text = " ") {
  int32_t v = value, result = 0;
  print_page(ctx, mode, v, result, int32_t(text.size()), text);
}

void print(MaskContext& ctx, const std::string& line) {
  int32_t result = 0;
  print_line(ctx, result, int32_t(line.size()), line);
}

void print_result_page(MaskContext& ctx, const HandOver& h, float span, float load,
                       float moment) {
  // Sets the entry to printer, so the page is printed even if the entry stood at screen. Compute
  // only never gets here, since the caller tests for it first.
  ctx.env[kOutputModeEntry] = 0;
  control(ctx, 11, 0);  // the printer
  control(ctx, 12, 0);
  control(ctx, 12, 5);  // page header and footer
  control(ctx, 18, 0, ctx.position.text2);
  control(ctx, 19, 0, h.project_line.empty() ? std::string(" ") : h.project_line);
  control(ctx, 22, 0, ctx.position.text4);
  control(ctx, 1, 0);
  print(ctx, " EINFELDTRAEGER UNTER GLEICHLAST, POSITION " + h.position);
  print(ctx, " ");
  print(ctx, " STUETZWEITE    L = " + runtime::write_fixed(span, 10, 3) + " M");
  print(ctx, " STRECKENLAST   Q = " + runtime::write_fixed(load, 10, 3) + " KN/M");
  print(ctx, " ");
  print(ctx, " FELDMOMENT  MAX M = Q * L * L / 8 = " + runtime::write_fixed(moment, 10, 3) +
                 " KNM");
  control(ctx, 2, 0);
}

// The position's plan record (400 bytes in PLANN of the project) gets the status character 3
// "1", calculated, as the shell's result output asks for; 0 or the DOS error code.
int32_t mark_calculated(MaskContext& ctx, const HandOver& h) {
  constexpr int32_t kPlanRecordLength = 400;
  platform::dos::Dos& dos = ctx.machine.dos();
  const auto file = dos.open(h.project + "PLANN", platform::dos::OpenMode::ReadWrite);
  if (!file.ok()) return file.error;
  // Records count from 1 and the status is the third byte: record 1 has it at offset 2, record 3
  // at 2 * 400 + 2 = 802.
  const int32_t at = (h.plan_record - 1) * kPlanRecordLength + 2;
  // The steps sit in a lambda so that each early error return still comes past the close below.
  auto change = [&]() -> int32_t {
    char status = 0;
    if (auto m = dos.seek(file.value, at, platform::dos::SeekFrom::Start); !m.ok()) return m.error;
    const auto r = dos.read(file.value, &status, 1);
    if (!r.ok()) return r.error;
    // A record that is not there is no position of this project.
    if (r.value != 1) return platform::dos::kInvalidFormat;
    status = '1';
    // The read moved the file position on by one byte. Without this second seek the "1" would land
    // on character 4 of the record.
    if (auto m = dos.seek(file.value, at, platform::dos::SeekFrom::Start); !m.ok()) return m.error;
    const auto w = dos.write(file.value, &status, 1);
    return w.ok() ? 0 : w.error;
  };
  const int32_t error = change();
  dos.close(file.value);
  return error;
}

// Ends the program first, then chains to the menu program. masktest_compute counts on not coming
// back from here: after ESC the field loop would otherwise go on.
void hand_back(MaskContext& ctx, const HandOver& h) {
  program_end(ctx);
  // The name comes from the work list, so it is checked before it is chained to. An empty name or
  // one with a path gets a message, and the chain goes to "ENDE " instead.
  if (!plain_program_name(h.menu)) {
    show_message_window(ctx, " ARBI Zeile 19: kein Programm zur R\x81" "ckgabe: " + h.menu + " ");
    fatal_end_chain(ctx, "ENDE ");
  }
  fatal_end_chain(ctx, h.menu);
}

}  // namespace

float single_span_moment(float l, float q) { return q * l * l / 8.0f; }

void masktest_compute(MaskContext& ctx) {
  // The list comes before program_start, because the project directory it names must be set when
  // the program starts and reads its files there.
  const HandOver h = read_work_list(ctx);
  ctx.directories.path[kProjectDirectory] = h.project;
  program_start(ctx, masktest_start_args());
  // Nothing is written before the mask is there: a missing mask file ends the chain.
  load_mask(ctx, "MASKTEST.MSK", 2);
  int32_t activity = 3;
  sys_param(ctx, 1, 5, activity);

  const std::string input_path = h.project + h.input;
  std::vector<std::string> input = read_input_lines(ctx, input_path);
  // Without a file or a matching line the proposals are span 5 and load 10, which give 10 * 5 * 5
  // / 8 = 31.25 as the moment.
  float values[2] = {input_value(input, "L", 5), input_value(input, "Q", 10)};
  const int32_t rows[2] = {kSpanRow, kLoadRow};
  // Mode 1 only shows both proposals, so the load is already visible while the span is asked.
  for (int32_t f = 0; f < 2; ++f) {
    int32_t exit = 0;
    float shown = 0;
    NUMEIN(ctx, kValueColumn, rows[f], 4, "F8.2", values[f], 0, exit, 1, shown, 0, 1000);
  }
  ctx.choices.help_base_name = "MASKTEST  ";
  int32_t field = 0;
  // The step limit ends the loop even if the fields are never finished; the values held by then
  // are used.
  for (int32_t steps = 0; steps < 100 && field < 2; ++steps) {
    int32_t exit = 0;
    float result = values[field];
    ctx.request.help_number = {field + 1, 0};  // F1: help text 1 or 2 of MASKTEST's help base
    NUMEIN(ctx, kValueColumn, rows[field], 4, "F8.2", values[field], 0, exit, 2, result, 0,
           1000);
    if (exit == 3) hand_back(ctx, h);  // ESC: back to the menu, nothing computed
    // Exit 0 alone takes over the typed value. Exits 0 and 4 go to the next field, while 1 skips
    // the rest: on the span it sets field to 2 and the load keeps its proposal. Exits 2, 5 and 6
    // go back one field, but not before the first. Any other class asks the same field again.
    if (exit == 0 || exit == 4 || exit == 1) {
      if (exit == 0) values[field] = result;
      field = exit == 1 ? 2 : field + 1;
    } else if (exit == 2 || exit == 5 || exit == 6) {
      field = field > 0 ? field - 1 : 0;
    }
  }
  const float span = values[0], load = values[1];
  const float moment = single_span_moment(span, load);
  const std::string shown = " MAX M = " + runtime::write_fixed(moment, 10, 3) + " KNM ";
  draw_text_line(ctx, 5, kLoadRow + 3, int32_t(shown.size()), shown);

  // The input back into the position's input file (other lines kept), then the result.
  std::vector<std::string> kept;
  // Old L and Q lines are dropped and the new ones appended, so the file holds one of each however
  // often the position is computed.
  for (const std::string& l : input)
    if (l.compare(0, 2, "L=") != 0 && l.compare(0, 2, "Q=") != 0) kept.push_back(l);
  kept.push_back("L=" + number(span));
  kept.push_back("Q=" + number(load));
  int32_t error = replace_file_lines(ctx, input_path, kept);
  if (error == 0)
    error = replace_file_lines(ctx, h.project + h.result,
                               {"POSITION=" + h.position, "L=" + number(span),
                                "Q=" + number(load), "MMAX=" + number(moment)});
  // Each step runs only if the one before succeeded, so the position is marked calculated only
  // once both files are written.
  if (error == 0) error = mark_calculated(ctx, h);
  if (error != 0) {
    show_message_window(ctx, " Schreibfehler in " + h.project + " - ERROR= " +
                                 runtime::write_integer(error, 5) + " ");
    fatal_end_chain(ctx, "ENDE ");
  }
  if (ctx.env[kOutputModeEntry] != 2) print_result_page(ctx, h, span, load, moment);
  hand_back(ctx, h);
}

}  // namespace masklib::testing
