// Two more stand-ins of the suite's outside programs (test fixtures, not programs of the
// system), both handing back to the start batch that ARBI line 19 names as STAPEL and AUSG do.
//
// STA1, the text module that the text-position item hands a calculated position to: from ARBI
// (line 9 the position name, 15 its result file, 16 its further file, 18 the project directory)
// it writes the position's text into the further file DAT<nnnn>.002 of the project directory,
// "TEXTPOSITION <name>" followed by the lines of the result file, and shows that text until a
// key is pressed.
//
// BIBV, the library program of the main menu's last item: it reads the project directory from
// the installation status, the library's capacity from STEUERN and shows every position of
// POSITN (number, name, program identifier) under the program title of STAPCOM line 37 until a
// key is pressed. It writes nothing but CHAIN.BAT.
//
// A work list, a result file or a library they cannot read: the file's name and the run-time
// message, exit code 1, nothing written, and a CHAIN.BAT of two blank lines that ends the chain.
#pragma once

#include "platform/shell/program.h"

namespace projshell::testing {

int text_module_main(platform::shell::ProgramContext& program);

int library_program_main(platform::shell::ProgramContext& program);

// Registers STA1 and BIBV in a machine's program registry.
void register_text_and_library(platform::shell::ProgramRegistry& registry);

}  // namespace projshell::testing
