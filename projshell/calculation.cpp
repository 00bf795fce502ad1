// Main-menu item 4: the list of positions to calculate, the calculation list STAP and the
// hand-over, to the calling program for one position of its own (return code 6) or of its
// partner (7), to the batch calculation "STAPEL" for any other list.
#include <vector>

#include "projshell/config_files.h"
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/output_dialogs.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

constexpr int kCalcListFile = 5;
constexpr size_t kMostPositions = 30;
constexpr int kCalcListRecords = 60;
constexpr int kCalcListRecordLength = 36;


void write_calculation_list(screenui::ProgramContext& ctx, const std::vector<LibraryEntry>& list) {
  const screenui::SharedCommon& sc = ctx.common;
  // Written anew: a list left by another project never lends records to this one.
  if (file_found(ctx, "STAP")) runtime::kill(ctx.machine.dos(), "STAP");
  ctx.files.open(kCalcListFile, "STAP", runtime::FileMode::Random, kCalcListRecordLength);
  const bool single_own =
      list.size() == 1 && (program_digits(list[0].program) == program_digits(sc.ProgramId) ||
                           program_digits(list[0].program) == program_digits(sc.PartnerProgramId));
  for (int i = 1; i <= kCalcListRecords; ++i) {
    std::string record;
    if (size_t(i) <= list.size()) {
      const LibraryEntry& e = list[size_t(i) - 1];
      record = fitted(e.name, 16) + fitted(e.program, 5) +
               right_aligned_number(e.number, 4) + (single_own ? "   0" : "    ") +
               std::string(7, ' ');
    } else {
      record = std::string(16, 'x') + "xxxxx" + "xxxx" + std::string(4, ' ') + std::string(7, ' ');
    }
    ctx.files.put(kCalcListFile, i, record);
  }
  ctx.files.close(kCalcListFile);
}

}  // namespace

DialogEnd Shell::calculation(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  ctx.console.print(screenui::draw_screen_header(ctx));
  s.PositionName = std::string(16, ' ');
  if (program_digits(s.LastPositionLines[5]) == program_digits(sc.ProgramId))
    s.PositionName = fitted(s.LastPositionLines[2], 16);
  read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
  show_box(ctx, "BERECHNUNG", 34, 3, 12);
  show_label(ctx, 5, 5, "Position");
  show_box(ctx, " Liste der zu berechnenden Positionen (max. 30) ", 3, 9, 50);
  sc.MK = 2;

  std::vector<LibraryEntry> list;
  auto add = [&](const LibraryEntry& e) {
    list.push_back(e);
    const int16_t i = int16_t(list.size());
    show_box(ctx, e.name, int16_t(21 * ((i - 1) / 15) + 8), int16_t(9 + i - 15 * ((i - 1) / 15)),
             18);
    if (i == 1) {
      s.PlanRecordNumber = e.number;
      s.LastPositionLines[1] = runtime::str_integer(e.number);
      s.LastPositionLines[2] = e.name;
      s.LastPositionLines[5] = sc.ProgramId;
      if (st.LastPositionCount < 5) st.LastPositionCount = 5;
      write_last_position(ctx, st.LastPositionCount);
    }
  };
  bool start = false;
  while (!start) {
    std::string text = fitted(ask_text(ctx, 5, 20, 16, s.PositionName, s.PositionName), 16);
    const int cls = exit_class(ctx);
    // PgDn with an empty list calculates the name proposed.
    if (cls == 1 && list.empty()) text = s.PositionName;
    if (cls == 2 || cls == 3 || cls == 5) return std::nullopt;
    clear_place(ctx, 42, 5, 38);
    start = cls == 1 && !list.empty();
    if (!all_blank(text) && !start) {
      if (has_wildcard(text)) {
        const std::vector<LibraryEntry> marked =
            choose_positions(ctx, lists, st.LibraryRecords, ListKind::AllButText, text, 20);
        read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
        const int c = exit_class(ctx);
        if (c == 3 || c == 5) return std::nullopt;
        if (c == 2) return calculation(ctx);
        if (marked.empty()) {
          s.PositionName = text;
          continue;
        }
        // The marked positions up to the list's end; then the calculation starts.
        for (size_t i = 0; i < marked.size() && list.size() < kMostPositions; ++i) add(marked[i]);
        if (list.size() >= kMostPositions) show_position_limit(ctx);
        start = true;
        continue;
      } else {
        s.PositionNameCopy = text;
        const SearchResult res = directory_search(ctx);
        if (res.found == 0 || res.found == kLibraryFull) {
          PosNotAvaible(ctx, 42, 5, res.text_position ? 4 : 1);
          continue;
        }
        add({res.found, text, res.entry.substr(16, 5)});
      }
      if (list.size() >= kMostPositions) {
        show_position_limit(ctx);
        start = true;
      }
      start = start || (cls == 1 && !list.empty());
      s.PositionName = std::string(16, ' ');
      continue;
    }
    if (!start && all_blank(text) && !list.empty()) {
      ask_continue(ctx);
      const int c = exit_class(ctx);
      if (c == 3) return std::nullopt;
      start = c == 0 || c == 1 || c == 4;
    }
  }

  // The start: every work-list line from the first position of the list.
  const LibraryEntry& first = list.front();
  s.CalcCount = int16_t(list.size());
  s.HandOverCount = s.CalcCount;
  s.EnvironmentNumbers[6] = 0;
  s.HandOverMark = 1;
  s.PositionNumber = s.PlanRecordNumber = sc.CurrentPlanRecord = first.number;
  make_data_file_name(ctx);
  PlanTable plan;
  read_plan_record(ctx, first.number, plan);
  std::string a, b, title, d;
  read_program_name(ctx, int16_t(program_number(plan[7]) - 64), a, b, title, d);
  load_work_list(ctx);
  auto& w = s.WorkList;
  const std::string stem = s.DataFileName.substr(0, 8);
  w[4] = right_aligned_number(s.PlanRecordNumber, 4);
  w[6] = plan[4];
  w[7] = plan[5];
  w[9] = first.name;
  w[10] = stem + "001";
  w[11] = s.UsePartnerId == 1.0f ? sc.PartnerProgramId : sc.ProgramId;
  w[13] = sc.VersionText;
  w[14] = title;
  w[17] = stem;
  w[15] = stem + "003";
  w[19] = fitted(sc.StartBatchName, 30);
  w[18] = sc.ProjectDir;
  w[2] = fitted(w[2], 10).replace(5, 5, "    0");
  save_work_list(ctx);
  s.EnvironmentNumbers[12] = 1;
  s.BatchNameCopy = sc.StartBatchName;
  ctx.files.close(3);
  write_calculation_list(ctx, list);

  // The output dialog.
  int16_t answer = 1, result = 1;
  read_environment_lines(ctx);
  int16_t numbering = leading_number(s.EnvironmentLines[27]);
  int16_t first_page = leading_number(s.EnvironmentLines[28]);
  calculation_output_dialog(ctx, answer, 1, numbering, first_page, result);
  if (result == 2) return shell_start(ctx);
  sc.OutputMode = answer == 0 ? 2 : answer <= 2 ? 1 : 0;
  s.PositionName = sc.ProjectDir + s.DataFileName;
  select_dgpl_name(ctx, plan);
  ctx.console.print(screenui::draw_screen_header(ctx));
  show_box(ctx, "BERECHNUNG", 36, 12, 12);
  read_environment_lines(ctx);
  const std::string with_input = (answer == 1 || answer == 3 ? "0" : "1") + std::string(13, ' ');
  if (s.EnvironmentLineCount < 19) s.EnvironmentLineCount = 19;
  s.EnvironmentLines[17] = s.EnvironmentLines[19] = with_input;
  fill_environment_lines(ctx, numbering, first_page, title, s.PositionNameCopy, plan);
  write_environment_lines(ctx);

  const bool own = program_digits(first.program) == program_digits(sc.ProgramId);
  const bool partner = program_digits(first.program) == program_digits(sc.PartnerProgramId);
  ctx.files.close_all();
  if (list.size() == 1 && (own || partner)) {
    show_loading(ctx);
    write_environment(ctx);
    return returns(own ? 6 : 7);
  }
  write_environment(ctx);
  show_loading(ctx);
  write_chain_batch(ctx, "STAPEL", kChainBatch);
  end_program(ctx);
}

}  // namespace projshell
