// Main-menu items 5 to 8 and code 18: the input listing, the result output and the text
// positions of one chosen position, each handed over through CHAIN.BAT, and the hand-over to
// the position library program.
#include "projshell/config_files.h"
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/output_dialogs.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/numbers.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

// Drops one leading '1' and nothing more: "1TITLE" gives "TITLE", while "TITLE" and an empty title
// come back unchanged.
std::string without_marker(const std::string& title) {
  return !title.empty() && title[0] == '1' ? title.substr(1) : title;
}

std::string title_of_plan(screenui::ProgramContext& ctx, const PlanTable& plan) {
  std::string a, b, title, d;
  read_program_name(ctx, int16_t(program_number(plan[7]) - 64), a, b, title, d);
  return title;
}

// The work-list lines of the hand-over of item 5, 6 or 7 from the position's plan record.
void fill_output_work_list(screenui::ProgramContext& ctx, int item, const PlanTable& plan) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  auto& w = s.WorkList;
  // The stem comes from names the caller must have set already: result_output and text_positions
  // call make_data_file_name first. A name shorter than 8 characters is taken whole.
  const std::string stem =
      (item == 5 ? s.PositionFileName : s.DataFileName).substr(0, 8);
  w[1] = plan[1];
  w[2] = plan[2];
  // Characters 6 to 10 become a right-aligned zero: "   12   34" turns into "   12    0". The
  // fitting to 10 comes first because replace throws on a text shorter than 5.
  if (item == 6) w[2] = fitted(w[2], 10).replace(5, 5, "    0");
  w[3] = plan[3];
  w[4] = right_aligned_number(s.PlanRecordNumber, 4);
  w[5] = "   1";
  w[6] = plan[4];
  w[7] = plan[5];
  w[8] = std::string(34, ' ');
  w[9] = plan[6];
  w[10] = stem + "001";
  w[11] = plan[7];
  w[12] = "   1";
  w[13] = sc.VersionText;
  w[14] = item == 5 ? without_marker(sc.ProgramTitle) : title_of_plan(ctx, plan);
  w[15] = item == 5 ? "DRUCK.LST" : stem + "003";
  w[16] = stem + "002";
  w[17] = stem;
  w[18] = item == 5 ? "" : sc.ProjectDir;
  w[19] = sc.StartBatchName;
  w[20] = "    ";
}

void remember_position(screenui::ProgramContext& ctx, ShellStatics& st) {
  screenui::ShellState& s = ctx.common.shell;
  s.LastPositionLines[1] = runtime::str_integer(s.PlanRecordNumber);
  s.LastPositionLines[2] = s.PositionNameCopy;
  s.LastPositionLines[5] = ctx.common.ProgramId;
  if (st.LastPositionCount < 5) st.LastPositionCount = 5;
  write_last_position(ctx, st.LastPositionCount);
}

}  // namespace

// Prepares the listing but writes no batch. The work list stays in memory, and continue_listing
// asks for the destination, saves the list and hands over. An empty result means that the choice
// of position was left.
DialogEnd Shell::input_listing(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  PlanTable plan;
  if (!choose_output_position(ctx, 5, plan)) return std::nullopt;
  ctx.console.print(screenui::draw_screen_header(ctx));
  s.PlanRecordNumber = s.PositionNumber = sc.CurrentPlanRecord;
  open_data_for_reading(ctx);
  // PositionName now carries the file name. The name the user chose survives in PositionNameCopy,
  // which continue_listing passes on and remembers.
  s.PositionName = s.PositionFileName;
  fill_output_work_list(ctx, 5, plan);
  std::string text = "LESE DAT";
  const int16_t none = 0;
  screenui::progress_bar(ctx, none, none, text);
  screenui::ShellOutcome out = returns(5);
  out.sets_arg = true;
  out.arg = 2;
  return out;
}

screenui::ShellOutcome Shell::continue_listing(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  read_environment_lines(ctx);
  int16_t numbering = leading_number(s.EnvironmentLines[27]);
  int16_t first_page = leading_number(s.EnvironmentLines[28]);
  // The screen is preselected. Result 2 leaves before anything is stored.
  int16_t answer = 2, result = 1;
  input_listing_dialog(ctx, answer, 1, numbering, first_page, result);
  if (result == 2) return shell_start(ctx);
  // Printer (1) becomes mode 0 and screen (2) becomes mode 1.
  sc.OutputMode = int16_t(answer - 1);
  PlanTable plan;
  // The plan table of input_listing was local, so the record is read again by the number kept in
  // PlanRecordNumber.
  read_plan_record(ctx, s.PlanRecordNumber, plan);
  ctx.console.print(screenui::draw_screen_header(ctx));
  show_loading(ctx);
  save_work_list(ctx);
  // Read anew after the dialog, so that the new values are filled into the stored lines before
  // these are written back.
  read_environment_lines(ctx);
  fill_environment_lines(ctx, numbering, first_page, without_marker(sc.ProgramTitle),
                         s.PositionNameCopy, plan);
  write_environment_lines(ctx);
  if (sc.OutputMode == 1) s.HandOverMark = 1;
  remember_position(ctx, statics);
  write_chain_batch(ctx, "AUSG", kChainBatch);
  return returns(1);
}

DialogEnd Shell::result_output(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  PlanTable plan;
  if (!choose_output_position(ctx, 6, plan)) return std::nullopt;
  read_environment_lines(ctx);
  int16_t numbering = leading_number(s.EnvironmentLines[27]);
  int16_t first_page = leading_number(s.EnvironmentLines[28]);
  int16_t answer = 1, result = 1;
  results_output_dialog(ctx, answer, 1, numbering, first_page, result);
  if (result == 2) return shell_start(ctx);
  s.PositionNumber = s.PlanRecordNumber;
  // Must come before the work list is filled, which cuts its stem from DataFileName.
  make_data_file_name(ctx);
  fill_output_work_list(ctx, 6, plan);
  // The answer carries two choices: 1 and 2 give mode 1, 3 and 4 give mode 0, while odd or even
  // decides the digit in with_input below. Answer 4 thus gives mode 0 and "1".
  sc.OutputMode = answer <= 2 ? 1 : 0;
  // The companion file of program 068 is read by select_dgpl_name alone.
  select_dgpl_name(ctx, plan);
  if (sc.OutputMode == 1) s.HandOverMark = 1;
  show_loading(ctx);
  save_work_list(ctx);
  const std::string with_input = (answer == 1 || answer == 3 ? "0" : "1") + std::string(13, ' ');
  if (s.EnvironmentLineCount < 19) s.EnvironmentLineCount = 19;
  s.EnvironmentLines[17] = s.EnvironmentLines[19] = with_input;
  fill_environment_lines(ctx, numbering, first_page, s.WorkList[14], s.PositionNameCopy, plan);
  write_environment_lines(ctx);
  remember_position(ctx, statics);
  write_chain_batch(ctx, "AUSG", kChainBatch);
  // No return statement follows, so this function relies on end_program not coming back.
  end_program(ctx);
}

// Unlike the other two outputs, this asks for no destination, leaves the environment lines alone
// and does not remember the position.
DialogEnd Shell::text_positions(screenui::ProgramContext& ctx) {
  screenui::ShellState& s = ctx.common.shell;
  PlanTable plan;
  if (!choose_output_position(ctx, 7, plan)) return std::nullopt;
  s.PositionNumber = s.PlanRecordNumber;
  make_data_file_name(ctx);
  fill_output_work_list(ctx, 7, plan);
  save_work_list(ctx);
  show_loading(ctx);
  write_chain_batch(ctx, "STA1", kChainBatch);
  end_program(ctx);
}

// Any menu choice but 6 runs the input listing. An empty result, from a choice of position that
// was left, leads back to the main menu.
screenui::ShellOutcome Shell::listing_and_output(screenui::ProgramContext& ctx) {
  const DialogEnd end = ctx.common.MenuChoice == 6 ? result_output(ctx) : input_listing(ctx);
  return end ? *end : main_menu(ctx);
}

DialogEnd Shell::position_library(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  read_environment_lines(ctx);
  if (s.EnvironmentLineCount < 39) s.EnvironmentLineCount = 39;
  const std::string mode = runtime::str_integer(sc.OutputMode);
  // Only the last digit of the mode is kept, at the front of a field of 14: mode 1 gives "1" and
  // 13 blanks.
  s.EnvironmentLines[4] = fitted(mode.substr(mode.size() - 1), 14);
  s.EnvironmentLines[35] = fitted(sc.StartBatchName, 12);
  s.EnvironmentLines[37] = fitted(without_marker(sc.ProgramTitle), 50);
  s.EnvironmentLines[38] = fitted(s.OfficeLine1, 80);
  s.EnvironmentLines[39] = fitted(s.OfficeLine2, 80);
  write_environment_lines(ctx);
  // The stored list is loaded first, so that saving it changes entry 19 alone.
  load_work_list(ctx);
  s.WorkList[19] = sc.StartBatchName;
  save_work_list(ctx);
  show_loading(ctx);
  write_chain_batch(ctx, "BIBV", kChainBatch);
  end_program(ctx);
}

}  // namespace projshell
