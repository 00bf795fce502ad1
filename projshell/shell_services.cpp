/*
 * Answers the numbered shell codes of the frame service and turns runtime errors of those services
 * into a message box. The central step registers a position: its directory entry gives the
 * position number, the plan record and data file name follow from that, and the work list,
 * last-position file and plan record are written from the same values. The position name and
 * project texts must therefore be set before it runs. For certain programs the shell's words also
 * travel through a file, written under code 90 and read back under code 91 or when registration
 * starts.
 */
#include <cmath>

#include "platform/machine.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

constexpr int kDataFile = 3;
constexpr int kListFile = 4;

// A label in the screen's normal colours.
void print_at(screenui::ProgramContext& ctx, float row, float col, const std::string& text) {
  ctx.console.colour(screenui::colour_entry(ctx, 1), screenui::colour_entry(ctx, 2));
  ctx.console.print(screenui::locate_text(ctx, row, col));
  ctx.console.print(text);
}

void call(screenui::ProgramContext& ctx, float code) {
  float arg = 0;
  screenui::frame_service(ctx, code, arg);
}

// The file error of a shell service in a message box until a key: the file and the error
// number. The service then ends without a return code and nothing more is written.
void report_file_error(screenui::ProgramContext& ctx, const runtime::RuntimeError& error) {
  screenui::MessageWindow& m = ctx.common.message;
  const auto* file_error = dynamic_cast<const FileError*>(&error);
  m.MsgText[1] = " Datei fehlerhaft oder nicht vorhanden: " +
                 (file_error ? file_error->path() : std::string("?")) + " ";
  m.MsgText[2] = " Fehler" + runtime::str_integer(error.number()) + " - keine Daten geschrieben ";
  m.MsgLines = 2;
  m.MsgLeft = 3;
  m.MsgTop = 12;
  m.MsgWidth = int16_t(std::max(m.MsgText[1].size(), m.MsgText[2].size()) + 2);
  if (m.MsgWidth > 78) m.MsgWidth = 78;
  screenui::show_message(ctx);
  screenui::wait_any_input(ctx);
  screenui::clear_message_area(ctx);
}

}  // namespace

int16_t mask_pointer_device(int16_t shell_device) {
  switch (shell_device) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 3;
    default:
      return 0;
  }
}

// The two numberings exchange 1 and 2 and agree on the rest, so the conversion is its own
// inverse.
int16_t shell_pointer_device(int16_t mask_device) {
  return mask_pointer_device(mask_device);
}

// An unknown code gives a default-constructed outcome. A RuntimeError ends in ran() as well, so
// the outcome alone does not tell the caller that a service failed.
screenui::ShellOutcome Shell::shell_service(screenui::ProgramContext& ctx, int16_t code) {
  try {
    switch (code) {
      case 3:
        project_data_init(ctx);
        return ran();
      case 6:
        position_name_entry(ctx);
        return ran();
      case 7:
        project_entry(ctx);
        return ran();
      case 13:
        return shell_start(ctx);
      case 14:
        return main_menu(ctx);
      case 15:
        return text_input_window(ctx);
      case 17:
        return modification_dialog(ctx);
      case 18:
        return listing_and_output(ctx);
      case 19:
        ctx.files.print(kListFile, {" "});
        return ran();
      case 21:
        write_environment(ctx);
        return ran();
      case 22:
        mark_calculated_and_hand_over(ctx);
        return ran();
      case 23:
      case 24:
      case 25:
        // The help viewer's selector, a one-shot word like the others.
        ctx.frame.HelpSelector = int16_t(22 - code);
        return help_viewer_service(ctx, ctx.frame.HelpSelector);
      default:
        return {};
    }
  } catch (const runtime::RuntimeError& error) {
    report_file_error(ctx, error);
    return ran();
  }
}

screenui::ShellOutcome Shell::shell_reentry(screenui::ProgramContext& ctx, float arg) {
  if (arg == 1.0f) return continue_modification(ctx);
  if (arg == 2.0f) return continue_listing(ctx);
  return ran();
}

// Codes 90 to 92 do nothing unless is_value_program accepts the running program, while 95 works
// for any program.
void Shell::shell_value_service(screenui::ProgramContext& ctx, int16_t code, float arg) {
  screenui::SharedCommon& sc = ctx.common;
  switch (code) {
    case 90:
    case 91:
      if (is_value_program(sc.ProgramId)) shell_values_for_programs(ctx, code == 90);
      break;
    case 92:
      if (is_value_program(sc.ProgramId)) sc.CurrentPlanRecord = runtime::cint(arg);
      break;
    case 95:
      // The fraction is floored and the result limited to 16 bits before the cast: 12.7 stores 12,
      // -0.5 stores -1 and 40000 stores 32767.
      set_plan_number(ctx, sc.CurrentPlanRecord,
                      int16_t(std::clamp(std::floor(double(arg)), -32768.0, 32767.0)));
      break;
    default:
      break;
  }
}

// Both halves must carry the same words, or a value written by one program is lost to the next.
// The project texts are missing here because the file functions move them to and from the shared
// words themselves.
void Shell::shell_values_for_programs(screenui::ProgramContext& ctx, bool write) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  if (write) {
    ShellValues v;
    v.DirRecord = st.DirRecord;
    v.PositionNumber = s.PositionNumber;
    v.PositionNameCopy = s.PositionNameCopy;
    v.DirSlot = st.DirSlot;
    v.ProjectDir = sc.ProjectDir;
    v.LastPositionCount = st.LastPositionCount;
    v.FreeSlots = st.FreeSlots;
    v.PositionName = s.PositionName;
    v.DataFileName = s.DataFileName;
    v.PlanRecordNumber = s.PlanRecordNumber;
    v.CurrentPlanRecord = sc.CurrentPlanRecord;
    v.MenuChoice = sc.MenuChoice;
    v.LastMenuChoice = st.LastMenuChoice;
    v.SaveAsNew = st.SaveAsNew;
    write_shell_values(ctx, v);
    write_last_position(ctx, st.LastPositionCount);
    return;
  }
  ShellValues v;
  read_shell_values(ctx, v);
  st.DirRecord = v.DirRecord;
  s.PositionNumber = v.PositionNumber;
  s.PositionNameCopy = v.PositionNameCopy;
  st.DirSlot = v.DirSlot;
  // This must be set before read_last_position, which builds its path from ProjectDir.
  sc.ProjectDir = v.ProjectDir;
  st.LastPositionCount = v.LastPositionCount;
  st.FreeSlots = v.FreeSlots;
  s.PositionName = v.PositionName;
  s.DataFileName = v.DataFileName;
  s.PlanRecordNumber = v.PlanRecordNumber;
  sc.CurrentPlanRecord = v.CurrentPlanRecord;
  sc.MenuChoice = v.MenuChoice;
  st.LastMenuChoice = v.LastMenuChoice;
  st.SaveAsNew = v.SaveAsNew;
  // The count taken from the values file is replaced by the number of lines in the last-position
  // file, or by 5 when that file is absent.
  read_last_position(ctx, st.LastPositionCount);
}

std::string Shell::entry_identifier(const screenui::ProgramContext& ctx) const {
  const screenui::SharedCommon& sc = ctx.common;
  return sc.shell.UsePartnerId == 1.0f ? sc.PartnerProgramId : sc.ProgramId;
}

// The position number is settled first, because the file names and the plan record derive from it.
// If no valid number comes out, the method returns early with file 1 closed and neither the work
// list nor the data file touched.
void Shell::project_data_init(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  // Programs 078 and 082 take the values back that a program of their own left; without the
  // file no such program ran and there is nothing to take back.
  if (is_value_program(sc.ProgramId) && file_found(ctx, kShellValuesFile))
    shell_values_for_programs(ctx, false);

  const std::string id = entry_identifier(ctx);
  // A modification (menu choice 3) kept under its own entry skips the directory write and uses the
  // current plan record as its position number.
  if (sc.MenuChoice != 3 || st.SaveAsNew == 1) {
    // The entry goes into the directory record the search found; without one, or with a
    // directory too short to hold it, nothing is written.
    open_position_file(ctx);
    const int32_t length = ctx.files.lof(1);
    if (st.DirRecord < 1 || st.DirSlot < 1 || st.DirSlot > 20 ||
        length < int32_t(st.DirRecord) * kPositionRecordLength) {
      ctx.files.close(1);
      show_directory_incomplete(ctx);
      return;
    }
    write_position_entry(ctx, st.DirRecord, st.DirSlot,
                         fitted(s.PositionNameCopy, 16) + fitted(id, 5) + std::string(9, ' '));
    // Position numbers start at 1 and count 20 slots per record: record 3, slot 5 gives 20 * 2 + 5
    // = 45.
    s.PositionNumber = int16_t(20 * (st.DirRecord - 1) + st.DirSlot);
  } else {
    s.PositionNumber = sc.CurrentPlanRecord;
  }
  if (s.PositionNumber < 1) {
    ctx.files.close(1);
    show_directory_incomplete(ctx);
    return;
  }
  s.PlanRecordNumber = s.PositionNumber;
  make_data_file_name(ctx);

  auto& w = s.WorkList;
  // For position 45 the name is DAT0045.001, and its first eight characters include the dot, so
  // the three digits of another extension can be appended directly.
  const std::string base = s.DataFileName.substr(0, 8);
  std::string numbers, reals;
  // Fifteen columns of 5 characters for the integers and of 10 for the reals, all zero; the work
  // list and the plan record share these texts.
  for (int i = 0; i < 15; ++i) numbers += "    0";
  for (int i = 0; i < 15; ++i) reals += "      .000";
  w[1] = "10000000000000000000";
  w[2] = numbers;
  w[3] = reals;
  w[4] = right_aligned_number(sc.CurrentPlanRecord, 4);
  w[5] = "   1";
  w[6] = s.ProjectText;
  w[7] = s.ProjectText2;
  w[8] = std::string(34, ' ');
  w[9] = s.PositionNameCopy;
  w[10] = base + "001";
  w[11] = id;
  w[12] = "    1";
  w[13] = sc.VersionText;
  w[14] = !sc.ProgramTitle.empty() && sc.ProgramTitle[0] == '1' ? sc.ProgramTitle.substr(1)
                                                                : sc.ProgramTitle;
  w[15] = base + "003";
  w[16] = base + "002";
  w[17] = base;
  w[18] = sc.ProjectDir;
  w[19] = sc.StartBatchName;
  w[20] = " ";
  save_work_list(ctx);

  auto& l = s.LastPositionLines;
  l[1] = w[4];
  l[2] = w[9];
  l[3] = w[6];
  l[4] = w[7];
  l[5] = w[11];
  // The five lines of the last position are always written, also before LPOSN was read.
  if (st.LastPositionCount < 5) st.LastPositionCount = 5;
  write_last_position(ctx, st.LastPositionCount);

  PlanTable plan;
  plan[1] = w[1];
  plan[2] = numbers;
  plan[3] = reals;
  plan[4] = fitted(s.ProjectText, 50);
  plan[5] = fitted(s.ProjectText2, 50);
  plan[6] = fitted(s.PositionName, 16);
  plan[7] = fitted(id, 5);
  plan[8] = std::string(34, ' ');
  update_plan_record(ctx, s.PlanRecordNumber, plan);
  ctx.files.close(1);

  // The directory goes in front only now, since the work list above needs the bare name. File 3 is
  // closed first because the number may still belong to an earlier data file.
  s.DataFileName = sc.ProjectDir + s.DataFileName;
  ctx.files.close(kDataFile);
  ctx.files.open(kDataFile, s.DataFileName, runtime::FileMode::Output);
}

// The name is rebuilt from PositionNumber, so a directory put in front by an earlier call does not
// pile up.
void Shell::open_data_for_reading(screenui::ProgramContext& ctx) {
  make_data_file_name(ctx);
  ctx.common.shell.DataFileName = ctx.common.ProjectDir + ctx.common.shell.DataFileName;
  ctx.files.close(kDataFile);
  ctx.files.open(kDataFile, ctx.common.shell.DataFileName, runtime::FileMode::Input);
}

// Asks again until the name is not blank or Esc is pressed. After Esc a blank field is accepted,
// so a caller has to check ExitKeyClass before it uses the name.
void Shell::position_name_entry(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  sc.shell.PositionName = std::string(16, ' ');
  sc.MK = 2;
  print_at(ctx, 6, 5, "   Position: ");
  for (;;) {
    r.FieldRow = 6;
    r.FieldCol = 20;
    r.FieldLength = 16;
    r.ListMode = 0;
    r.DefaultText = sc.shell.PositionName;
    r.FieldText = sc.shell.PositionName;
    call(ctx, 8);
    std::string text = r.FieldText;
    rtrim_text(text);
    if (!text.empty() || sc.ExitKeyClass == screenui::ExitKeyClass::Esc) break;
    sc.InputSource = 1;
    sc.MK = 2;
  }
  sc.shell.PositionName = fitted(r.FieldText, 16);
  sc.shell.PositionNameCopy = sc.shell.PositionName;
}

void Shell::project_entry(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  print_at(ctx, 6, 15, "Projekt");
  sc.MK = 1;
  // The field runs twice, first with MK 1 and then with MK 2, and both passes start from the
  // stored text. Only the result of the second pass is kept.
  for (int pass = 0; pass < 2; ++pass) {
    r.FieldRow = 8;
    r.FieldCol = 15;
    r.FieldLength = 50;
    r.FieldText = sc.shell.ProjectText;
    r.DefaultText = sc.shell.ProjectText;
    sc.PointerTaken = 1;
    call(ctx, 8);
    if (pass == 0) sc.MK = 2;
  }
  sc.shell.ProjectText = r.FieldText;
}

}  // namespace projshell
