#include "projshell/tests/menutest/hand_back.h"

#include "devices/keyboard.h"
#include "devices/video.h"
#include "platform/machine.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/records.h"
#include "projshell/state_files.h"

namespace projshell::testing {

bool read_hand_over(screenui::ProgramContext& ctx, std::string& menu) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  sc.FileNumber = 2;
  load_work_list(ctx);
  sc.ProjectDir = s.WorkList[18];
  // Trailing blanks must go, because file names are appended directly to ProjectDir.
  rtrim_text(sc.ProjectDir);
  read_environment_lines(ctx);
  if (chain_program_name(s.WorkList[19], menu)) return true;
  ctx.machine.console_write("ARBI Zeile 19 nennt kein Programm\r\n");
  end_chain(ctx);
  return false;
}

bool printer_output(const screenui::ProgramContext& ctx) {
  return leading_number(ctx.common.shell.EnvironmentLines[4]) == 0;
}

void end_chain(screenui::ProgramContext& ctx) {
  // The hand-over has already failed, so an error while writing CHAIN.BAT is swallowed and the
  // first one stays the one reported.
  try {
    write_chain_batch(ctx, "", "");
  } catch (const runtime::RuntimeError&) {
  }
}

int file_failure(screenui::ProgramContext& ctx, const runtime::RuntimeError& error) {
  if (const auto* file = dynamic_cast<const FileError*>(&error))
    ctx.machine.console_write(file->path() + ":");
  end_chain(ctx);
  return runtime::end_with_error(ctx.machine, error);
}

void show_page(screenui::ProgramContext& ctx, const std::vector<std::string>& lines) {
  devices::set_text_mode(ctx.gfx());
  for (const std::string& line : lines) ctx.machine.console_write(line + "\r\n");
  ctx.machine.console_write("\r\nWeiter mit einer Taste");
  devices::wait_any_key(ctx.machine);
}

}  // namespace projshell::testing
