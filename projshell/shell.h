// The project shell: the services of frame_service that manage a project's positions for a
// menu program. A menu program builds one Shell for its run and installs it in its
// ProgramContext; the shell's static words live here, its shared words in SharedCommon.
//
// The main-menu items and the services of the dialogs built elsewhere are virtual functions of
// their own (one per dialog); until a dialog is there it answers "nothing there": a menu item
// comes back to the main menu, a service returns with code 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "projshell/position_library.h"
#include "projshell/records.h"
#include "projshell/help_viewer.h"
#include "projshell/shell_lists.h"
#include "screenui/program_context.h"
#include "screenui/shell_hooks.h"

namespace projshell {

// The shell's own words, kept from one call of frame_service to the next.
struct ShellStatics {
  int16_t LastMenuChoice = 0;
  int16_t SaveAsNew = 0;
  int16_t NameChanged = 0;
  int16_t DirRecord = 0, DirSlot = 0;
  int16_t FreeSlots = 0;
  int16_t LastPositionCount = 0;
  // The library's capacity: the number of position entries and of POSITN records (STEUERN).
  int16_t LibraryEntries = 0, LibraryRecords = 0;
  // The program identifier of the position library the directory search treats as its own.
  std::string LibraryId;
  // The modification's name proposal, and 1 while its name field is the one being checked.
  std::string NameProposal;
  int16_t NameFieldActive = 0;
};

// How a dialog of the main menu ends: back to the menu (nullopt) or with a return code for the
// calling program.
using DialogEnd = std::optional<screenui::ShellOutcome>;

class Shell : public RecordHooks {
 public:
  screenui::ShellOutcome shell_service(screenui::ProgramContext& ctx, int16_t code) override;
  screenui::ShellOutcome shell_reentry(screenui::ProgramContext& ctx, float arg) override;
  void shell_value_service(screenui::ProgramContext& ctx, int16_t code, float arg) override;
  // The field engine's list commands on the list named by SCROLL, at TopLine.
  bool scroll_list(screenui::ProgramContext& ctx, int16_t provider,
                   const std::string& command) override;
  // The value take-over of a number field ("L"): FieldText the chosen value; the field's list
  // words and keys are as they were before.
  bool value_take_over(screenui::ProgramContext& ctx) override;
  // F1 in a field: the help viewer with selector 0.
  bool help_viewer(screenui::ProgramContext& ctx, int16_t selector) override;
  // The bracket of a window drawn over a live choice.
  bool save_before_popup(screenui::ProgramContext& ctx) override;
  void restore_after_popup(screenui::ProgramContext& ctx) override;

  // Code 3: the position's directory entry, work list, last position and plan record; the
  // data file opened for output as file 3.
  void project_data_init(screenui::ProgramContext& ctx);
  // Code 6: the position name; code 7: the project text.
  void position_name_entry(screenui::ProgramContext& ctx);
  void project_entry(screenui::ProgramContext& ctx);
  // Opens the current position's data file for input as file 3.
  void open_data_for_reading(screenui::ProgramContext& ctx);
  // Code 13: the shell's files read, then the main menu; code 14: the main menu.
  screenui::ShellOutcome shell_start(screenui::ProgramContext& ctx);
  screenui::ShellOutcome main_menu(screenui::ProgramContext& ctx);
  // Finishes a resume or a modification at the menu entry (the LOEINFO record).
  void finish_previous_position(screenui::ProgramContext& ctx);
  // Code 22: ends the program, unless the work list names no program it can hand over to (then
  // nothing is written or marked).
  void mark_calculated_and_hand_over(screenui::ProgramContext& ctx);
  // Leaving the shell from the main menu: ends the program.
  [[noreturn]] void leave_shell(screenui::ProgramContext& ctx);

  ShellStatics statics;
  ShellLists lists;
  HelpViewerState help;

 protected:
  // The dialogs of the main-menu items 1 to 8.
  virtual DialogEnd new_position(screenui::ProgramContext& ctx);
  virtual DialogEnd resume(screenui::ProgramContext& ctx);
  virtual DialogEnd modify(screenui::ProgramContext& ctx);
  virtual DialogEnd calculation(screenui::ProgramContext& ctx);
  virtual DialogEnd input_listing(screenui::ProgramContext& ctx);
  virtual DialogEnd result_output(screenui::ProgramContext& ctx);
  virtual DialogEnd text_positions(screenui::ProgramContext& ctx);
  virtual DialogEnd position_library(screenui::ProgramContext& ctx);
  // Codes 15, 17, 18 and 23 to 25 (selector -1 to -3).
  virtual screenui::ShellOutcome text_input_window(screenui::ProgramContext& ctx);
  virtual screenui::ShellOutcome modification_dialog(screenui::ProgramContext& ctx);
  virtual screenui::ShellOutcome listing_and_output(screenui::ProgramContext& ctx);
  virtual screenui::ShellOutcome help_viewer_service(screenui::ProgramContext& ctx,
                                                     int16_t selector);
  // The re-entries with arg 1 (modification) and arg 2 (listing and result output).
  virtual screenui::ShellOutcome continue_modification(screenui::ProgramContext& ctx);
  virtual screenui::ShellOutcome continue_listing(screenui::ProgramContext& ctx);

  static screenui::ShellOutcome ran() { return {true, false, 0}; }
  static screenui::ShellOutcome returns(float code) { return {true, true, code}; }

 public:
  // The directory search with the rule of the current dialog (MenuChoice, SaveAsNew and the
  // modification's name field); sets CurrentPlanRecord, PositionNumber, DirRecord and DirSlot.
  SearchResult directory_search(screenui::ProgramContext& ctx, bool free_only = false);
  // Copies the data file to its backup DAT<nnnn>.$!$ through the command interpreter and keeps
  // the pair in LOEINFO for the main menu.
  void backup_data_file(screenui::ProgramContext& ctx, const std::string& data_file);

 private:
  // The steps of the modification after its position was read (re-entry with arg 1).
  DialogEnd modification_fields(screenui::ProgramContext& ctx, bool from_reentry);
  // The position of items 5 to 7 (5 listing, 6 result output, 7 text positions) with its plan
  // record; false back to the main menu.
  bool choose_output_position(screenui::ProgramContext& ctx, int item, PlanTable& plan);
  // The check of a new name (PositionNameCopy) by the directory search: a free one takes the
  // first free entry (PlanRecordNumber, CurrentPlanRecord, PositionNumber, the data-file
  // name); a taken one shows "Position schon vorhanden" at (left, top); a full library shows
  // "DIE BIBLIOTHEK IST VOLL !" there until the continue key, a directory without a free entry
  // its box (Stop: nothing may be written).
  enum class NameCheck { Free, Taken, Stop };
  NameCheck check_new_name(screenui::ProgramContext& ctx, int16_t left, int16_t top);
  DialogEnd run_menu_item(screenui::ProgramContext& ctx, int16_t item);
  void shell_values_for_programs(screenui::ProgramContext& ctx, bool write);
  std::string entry_identifier(const screenui::ProgramContext& ctx) const;
};

// The pointer device of the shell (0 none, 1 tablet text protocol, 2 mouse, 3 tablet binary
// protocol) in the mask library's numbering (0 none, 1 mouse, 2 tablet text, 3 tablet binary),
// and back.
int16_t mask_pointer_device(int16_t shell_device);
int16_t shell_pointer_device(int16_t mask_device);

}  // namespace projshell
