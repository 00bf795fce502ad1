// The shell start (code 13), the main menu (code 14) with its entry, which finishes the previous
// resume or modification.
#include <algorithm>
#include <array>

#include "platform/machine.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/cp437.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"
#include "screenui/start_screen.h"

namespace projshell {

namespace {

// Entry 0 is a filler, so that the index equals the item number used in KeyValue and in
// run_menu_item.
constexpr std::array<const char*, 9> kMenuItems = {
    "",
    " NEUE POSITION             1 ",
    " WIEDERAUFNAHME            2 ",
    " MODIFIKATION              3 ",
    " BERECHNUNG                4 ",
    " LISTEN DER EINGABE        5 ",
    " AUSGABE DER ERGEBNISSE    6 ",
    " LUVANTE                   7 ",
    " BIBLIOTHEK                8 ",
};

// For calls whose argument does not matter: whatever the service leaves in arg is dropped.
void call(screenui::ProgramContext& ctx, float code) {
  float arg = 0;
  screenui::frame_service(ctx, code, arg);
}

// Overwrites the shared message window. Callers pass a width two greater than the text, such as 21
// for the 19 characters of the menu title.
void one_line_box(screenui::ProgramContext& ctx, const std::string& text, int16_t left, int16_t top,
                  int16_t width) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = text;
  m.MsgLeft = left;
  m.MsgTop = top;
  m.MsgWidth = width;
  m.MsgLines = 1;
  screenui::show_message(ctx);
}

// The upper-case form of an identifier: a lower-case first letter becomes upper case and the
// identifier is that letter and its last four characters.
void upper_identifier(std::string& id) {
  // The unsigned comparison matters: where char is signed, a code above 127 would be negative and
  // count as below 97.
  if (id.empty() || uint8_t(id[0]) < 97) return;
  const char first = char(uint8_t(id[0]) - 32);
  // A longer identifier loses its middle: "fab.159" becomes "F.159". With four characters or fewer
  // nothing is dropped, so "f15" becomes "F15".
  id = std::string(1, first) + (id.size() > 4 ? id.substr(id.size() - 4) : id.substr(1));
}

// The key table and the request are shared with the lists, so main_menu fills them again before
// each display of the menu.
void set_menu_items(screenui::ProgramContext& ctx) {
  screenui::FieldRequest& r = ctx.common.request;
  screenui::PulldownKeyTable& k = ctx.common.keys;
  for (size_t i = 1; i <= 8; ++i) {
    k.KeyText[i] = kMenuItems[i];
    k.KeyValue[i] = float(i);
    k.KeyValueText[i] = runtime::str_single(float(i));
    k.KeyHotkey[i] = 2801;
    k.KeyLocked[i] = 0;
    k.KeyMark[i] = 0;
  }
  r.ListRow = 9;
  r.ListCol = 26;
  r.ListWidth = 29;
  r.ItemCount = 8;
  r.HotkeyHighlight = 1;
}

// The backup the shell itself names: ProjectDir + "DAT" + at least four digits + ".$!$".
bool is_project_backup(const std::string& project_dir, const std::string& name) {
  // The name must be longer than the directory, which also keeps the substr calls below in range.
  if (project_dir.empty() || name.size() <= project_dir.size()) return false;
  if (runtime::ucase(name.substr(0, project_dir.size())) != runtime::ucase(project_dir))
    return false;
  const std::string base = runtime::ucase(name.substr(project_dir.size()));
  // "DAT" and the ending take 7 characters, so 11 or 12 leave four or five digits: "DAT0012.$!$"
  // has 11. The digit test also turns down a name with a further directory in it.
  if (base.size() < 11 || base.size() > 12 || base.compare(0, 3, "DAT") != 0) return false;
  if (base.compare(base.size() - 4, 4, ".$!$") != 0) return false;
  for (size_t i = 3; i < base.size() - 4; ++i)
    if (base[i] < '0' || base[i] > '9') return false;
  return true;
}

}  // namespace

screenui::ShellOutcome Shell::shell_start(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  ctx.files.close_all();
  // The project directory goes unquoted into the commands of the backups: a directory with a
  // character the command interpreter acts on is not worked in.
  if (sc.ProjectDir.find_first_of("|<>&\"") != std::string::npos) {
    // The fixed text has 39 characters and the frame adds 2, hence 41; a directory of 8 characters
    // gives width 49. The cap of 78 keeps the box within column 79.
    one_line_box(ctx, " Projektverzeichnis nicht verwendbar: " + sc.ProjectDir + " ", 2, 12,
                 int16_t(std::min<size_t>(sc.ProjectDir.size() + 41, 78)));
    screenui::wait_any_input(ctx);
    // The start below goes on if this call returns, so leave_shell has to end the run itself.
    leave_shell(ctx);
  }
  write_version_record(ctx);
  read_control_file(ctx, statics.LibraryEntries, statics.LibraryRecords);
  read_last_position(ctx, statics.LastPositionCount);
  read_screen_config_lines(ctx);
  sc.shell.EnvironmentNumbers[6] = 0;
  sc.shell.PositionNumber = 0;
  // With the name blank, a resume chosen before any position has been worked on becomes a new
  // position in main_menu.
  sc.shell.PositionNameCopy.clear();
  statics.LibraryId = "F.159";
  upper_identifier(sc.ProgramId);
  upper_identifier(sc.PartnerProgramId);
  return main_menu(ctx);
}

// Works on the choice and plan record that read_delete_info puts into the common block, not on the
// coming menu choice. The status update and the removal of the backup are independent: a backup is
// handled even when nothing is finished.
void Shell::finish_previous_position(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  std::string data, backup;
  read_delete_info(ctx, sc.CurrentPlanRecord, statics.SaveAsNew, sc.MenuChoice, data, backup);
  // A modification saved as a new position does not count as finishing the old one.
  const bool finishing = sc.CurrentPlanRecord > 0 &&
                         (sc.MenuChoice == 2 || (sc.MenuChoice == 3 && statics.SaveAsNew == 0));
  if (finishing) {
    int16_t result = 0, missing = 0;
    screenui::compare_text_files(ctx, data, 5, backup, 6, result, missing);
    // The results file shares the data file's name except for the last three characters, so a name
    // ending in "001" is looked up with "003". A name under three characters gives an empty string
    // and no update.
    const std::string results =
        data.size() >= 3 ? data.substr(0, data.size() - 3) + "003" : std::string();
    if (missing == 0 && result == -1 && !results.empty() && file_found(ctx, results)) {
      load_work_list(ctx);
      // A reference into the work list: setting the third character changes the list that
      // save_work_list writes, and the same text goes to the plan record.
      std::string& status = sc.shell.WorkList[1];
      // Padding with blanks makes the third character exist before it is set.
      if (status.size() < 3) status.resize(3, ' ');
      status[2] = '1';
      save_work_list(ctx);
      PlanTable plan;
      plan[1] = status;
      update_plan_record(ctx, sc.CurrentPlanRecord, plan);
    }
  }
  std::string trimmed = backup;
  rtrim_text(trimmed);
  if (trimmed.empty() || !file_found(ctx, trimmed)) return;
  // Only a backup of the project's own data files is deleted; any other name in LOEINFO is
  // left where it is, with a line in the command log.
  if (is_project_backup(sc.ProjectDir, trimmed)) {
    runtime::kill(ctx.machine.dos(), trimmed);
  } else {
    ctx.machine.log_command("LOEINFO names " + trimmed +
                            ", not a backup of the project: not deleted");
  }
}

// The outer loop runs once per finished menu item and starts by closing off the previous position.
// The inner loop repeats the menu until an item is chosen without an exit key.
screenui::ShellOutcome Shell::main_menu(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  for (;;) {
    sc.MK = 1;
    // Read again on each return to the menu, since a dialog may have changed the library.
    read_control_file(ctx, statics.LibraryEntries, statics.LibraryRecords);
    finish_previous_position(ctx);
    screenui::start_screen(ctx);
    ctx.files.close(3);
    one_line_box(ctx, "H A U P T M E N U E", 30, 5, 21);

    int16_t choice = 0;
    for (;;) {
      set_menu_items(ctx);
      sc.MenuChoice = 0;
      sc.PointerTaken = 1;
      r.ListMode = -3;
      sc.MK = 2;
      r.FieldRow = 8;
      r.FieldCol = 25;
      r.FieldValue = 1;
      r.FieldFormat = "#";
      call(ctx, 9);
      const screenui::ExitKeyClass exit = sc.ExitKeyClass;
      if (exit == screenui::ExitKeyClass::Esc) leave_shell(ctx);
      if (exit != screenui::ExitKeyClass::None) continue;
      const float value = r.FieldValue;
      // The range test comes before the conversion, so the cast cannot overflow; a fraction is
      // cut, 7.5 giving 7.
      if (value < 1 || value > 8) continue;
      choice = int16_t(value);
      break;
    }
    sc.MenuChoice = choice;
    sc.PointerTaken = 0;
    std::string copy = sc.shell.PositionNameCopy;
    rtrim_text(copy);
    // Resuming needs a named position and a new position or modification as the item run last;
    // otherwise it becomes item 1. The replaced number is what gets remembered, so after 1, 2, 2
    // the third choice runs as 1, and a further 2 can resume again.
    if (sc.MenuChoice == 2 &&
        ((statics.LastMenuChoice != 1 && statics.LastMenuChoice != 3) || copy.empty()))
      sc.MenuChoice = 1;
    statics.LastMenuChoice = sc.MenuChoice;
    const DialogEnd end = run_menu_item(ctx, sc.MenuChoice);
    // An empty result means the dialog is done and the menu comes back; a filled one leaves the
    // menu and goes to the caller.
    if (end) return *end;
  }
}

// main_menu lets through 1 to 8, so the default branch stands for item 8.
DialogEnd Shell::run_menu_item(screenui::ProgramContext& ctx, int16_t item) {
  switch (item) {
    case 1:
      return new_position(ctx);
    case 2:
      return resume(ctx);
    case 3:
      return modify(ctx);
    case 4:
      return calculation(ctx);
    case 5:
      return input_listing(ctx);
    case 6:
      return result_output(ctx);
    case 7:
      return text_positions(ctx);
    default:
      return position_library(ctx);
  }
}

}  // namespace projshell
