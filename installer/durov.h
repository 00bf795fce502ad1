// The installer program CDINSTALL: start-up, the step loop with its jumps, and the general
// run-time error handler.
#pragma once

#include <string>

#include "installer/installer_state.h"
#include "platform/shell/program.h"

namespace installer {

// The program's entry point.
int main(platform::shell::ProgramContext& context);

// The text of the general error handler: " FEHLER 53 IN ZEILE 0 ".
std::string error_text(int number, int line);

// TraceLevel (the number the command tail starts with, rounded; 0 without one) and NtMode
// ("NT" anywhere in the tail, which also sets TraceLevel 0).
void parse_command_line(InstallerState& state, const std::string& tail);

// The identity texts the start-up and every menu-loop start set: re-entry batch name, title,
// version, release text and the shell's file number.
void set_identity(Installer& in);

}  // namespace installer
