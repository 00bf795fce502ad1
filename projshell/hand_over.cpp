/*
 * Writes CHAIN.BAT to name the next program and then ends this one. Both Shell methods bring the
 * files the next program relies on up to date, call write_chain_batch and finish in end_program,
 * which leaves by an exception and so does not return. mark_calculated_and_hand_over returns to
 * its caller only when the target in the work list is refused; a file error leaves it as a
 * FileError. The state they work on is the shared ShellState, whose line tables are loaded from
 * disk before they are changed and saved.
 */
#include "projshell/hand_over.h"

#include "platform/dos/dos.h"
#include "platform/shell/program.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/records.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

constexpr int kChainNumber = 2;

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The refused hand-over target in a message box until a key.
void refuse_target(screenui::ProgramContext& ctx, const std::string& name) {
  screenui::MessageWindow& m = ctx.common.message;
  // \x81 is the u umlaut of the DOS code page. With the name cut to 30 characters the text has at
  // most 70, so the box is at most 72 wide and fits from column 3.
  m.MsgText[1] = " Kein g\x81ltiger Programmname in ARBI: \"" + name.substr(0, 30) + "\" ";
  m.MsgLines = 1;
  m.MsgLeft = 3;
  m.MsgTop = 12;
  m.MsgWidth = int16_t(m.MsgText[1].size() + 2);
  screenui::show_message(ctx);
  screenui::wait_any_input(ctx);
  screenui::clear_message_area(ctx);
}

}  // namespace

void write_chain_batch(screenui::ProgramContext& ctx, const std::string& program,
                       const std::string& batch) {
  // Checked first, because fitted would silently cut a longer name and CHAIN.BAT would then name
  // another program.
  if (program.size() > kChainNameLength || batch.size() > kChainNameLength)
    throw FileError(runtime::kIllegalFunctionCall, kChainBatch);
  // Number 2 is fixed for this file, so whatever is still open on it is closed.
  ctx.files.close(kChainNumber);
  write_text_lines(ctx, kChainNumber, kChainBatch,
                   {fitted(program, kChainNameLength), fitted(batch, kChainNameLength)});
}

bool chain_program_name(const std::string& line19, std::string& program) {
  std::string name = line19;
  int16_t trailing = 1;
  screenui::trim_blanks(trailing, name);
  if (ends_with(name, ".EXE") || ends_with(name, ".exe")) name.erase(name.size() - 4);
  // Twelve is eight characters, the point and an extension of three. program is set at the very
  // end, so a refused name leaves the caller's default in place.
  if (name.empty() || name.size() > 12) return false;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ' || std::string("<>|%&^;,=+/\\:\"*?[]").find(ch) != std::string::npos) return false;
  }
  if (!platform::dos::Dos::is_valid_name(name)) return false;
  program = name;
  return true;
}

void show_loading(screenui::ProgramContext& ctx) {
  std::string text = "LADE PRG";
  const int16_t none = 0;
  screenui::progress_bar(ctx, none, none, text);
}

void end_program(screenui::ProgramContext& ctx) {
  ctx.files.close_all();
  throw platform::shell::ProgramExit{0};
}

void Shell::mark_calculated_and_hand_over(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  load_work_list(ctx);
  int16_t record = 0;
  if (!strict_number(s.WorkList[4], record) || record < 1)
    throw FileError(kTypeMismatch, kWorkListFile);
  sc.CurrentPlanRecord = record;

  // Line 1 of CHAIN.BAT is settled before anything is written: a refused target leaves the
  // plan and the files as they were.
  std::string program = "AUSG";
  if (s.HandOverCount == 1 && sc.OutputMode == 2 && !chain_program_name(s.WorkList[19], program)) {
    refuse_target(ctx, s.WorkList[19]);
    return;
  }

  PlanTable a, b;
  read_plan_record(ctx, sc.CurrentPlanRecord, a);
  b[1] = a[1];
  // The third character of entry 1 becomes '1'; a shorter entry is padded first so that this
  // position exists.
  if (b[1].size() < 3) b[1].resize(3, ' ');
  b[1][2] = '1';
  // The value replaces the first five characters of entry 2 and the rest is kept: 42 is written as
  // "   42".
  std::string value = runtime::str_integer(s.HandOverValue);
  if (value.size() < 5) value = std::string(5 - value.size(), ' ') + value;
  b[2] = value + (a[2].size() > 5 ? a[2].substr(5) : std::string());
  update_plan_record(ctx, sc.CurrentPlanRecord, b);

  if (s.HandOverCount == 1) {
    show_loading(ctx);
    write_chain_batch(ctx, program, kChainBatch);
    end_program(ctx);
  }
  write_environment(ctx);
  read_environment_lines(ctx);
  int16_t mode = 0;
  if (!strict_number(s.EnvironmentLines[4], mode)) throw FileError(kTypeMismatch, kEnvironmentFile);
  sc.OutputMode = mode;
  if (sc.OutputMode != 2) {
    s.WorkList[19] = "STAPEL.EXE" + std::string(20, ' ');
    save_work_list(ctx);
  }
  write_chain_batch(ctx, sc.OutputMode == 2 ? "STAPEL" : "AUSG", kChainBatch);
  show_loading(ctx);
  end_program(ctx);
}

void Shell::leave_shell(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  // BCONF is read first when no shell start read it, so that its lines are never lost; a
  // shorter file gets its line 32.
  if (s.ConfigLineCount == 0) read_screen_config_lines(ctx);
  s.HandOverMark = 999;
  ctx.files.close_all();
  ctx.console.print(screenui::draw_screen_header(ctx));
  show_loading(ctx);
  write_chain_batch(ctx, "START", "START");
  // The writer stops at ConfigLineCount, so without this a shorter table would lose the pointer
  // line.
  if (s.ConfigLineCount < kPointerConfigLine) s.ConfigLineCount = kPointerConfigLine;
  s.ConfigLines[kPointerConfigLine] = pointer_config_line(sc.pointer.PtrX, sc.pointer.PtrY);
  write_screen_config_lines(ctx);
  end_program(ctx);
}

}  // namespace projshell
