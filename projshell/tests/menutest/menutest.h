// MENUTEST: a small menu program for trying the project shell end to end (a test fixture, not a
// program of the system). It sets up the shared data as a menu program does (the project
// directory from the installation status, program id "F.078", title, version, start batch,
// colour table and pointer from BCONF, help file), installs the shell, calls code 13 and acts
// on every return code:
//
//   4  code 3, then the data line "MENUTEST DATEN <position name>" into file 3
//   5  file 3 read to its end, then the call again with the arg it returned; for the input
//      listing (arg 2) the lines read go to DRUCK.LST in the current directory
//   3  code 3
//   6, 7  CHAIN.BAT naming MASKTEST (its computation mode computes the position and hands
//      back), then the end of the program
//   1  the end of the program
//   otherwise code 14
//
// The first word of the command tail chooses the pointing device: MAUS (the default) or KEINE;
// the word MASKE adds the input mask of menutest_mask.h to a new position (its data lines
// follow the first).
#pragma once

#include "platform/shell/program.h"

namespace projshell::testing {

int menutest_main(platform::shell::ProgramContext& program);

// Registers MENUTEST in a machine's program registry.
void register_menutest(platform::shell::ProgramRegistry& registry);

}  // namespace projshell::testing
