// What the stand-ins of the suite's outside programs share (test fixtures, not programs of the
// system): reading the hand-over the shell left in the current directory, a page of text shown
// until a key is pressed, and the hand back through CHAIN.BAT, or the end of the chain when the
// hand-over cannot be read.
#pragma once

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "screenui/program_context.h"

namespace projshell::testing {

// Loads the work list ARBI and the environment lines of STAPCOM; ProjectDir := ARBI line 18.
// menu := the program ARBI line 19 names (the start batch to hand back to). false, after a
// message and with the chain ended, when line 19 names no program. A file that cannot be read
// throws its run-time error.
bool read_hand_over(screenui::ProgramContext& ctx, std::string& menu);

// Whether STAPCOM line 4 asks for the printer (output mode 0).
bool printer_output(const screenui::ProgramContext& ctx);

// Two blank lines in CHAIN.BAT end the chain of programs: the batch file that runs it would
// otherwise start the failing program again and again.
void end_chain(screenui::ProgramContext& ctx);

// A file the stand-in cannot read: its name, then the run-time message; the chain ends. The
// program's exit code.
int file_failure(screenui::ProgramContext& ctx, const runtime::RuntimeError& error);

// The text screen cleared, the lines from its top, then "Weiter mit einer Taste" and a wait
// for any key.
void show_page(screenui::ProgramContext& ctx, const std::vector<std::string>& lines);

}  // namespace projshell::testing
