// STAPEL: the stand-in of the batch calculation program that the shell's calculation hands a
// list of positions to through CHAIN.BAT (a test fixture, not a program of the system). From
// the current directory it reads the work list ARBI (line 18 the project directory, line 19
// the start batch of the menu program), the calculation list STAP and the environment lines of
// STAPCOM. For every position of the list it writes the result file DAT<nnnn>.003 into the
// project directory ("STAPEL ERGEBNIS <name>") and marks the position calculated in PLANN;
// when STAPCOM line 4 says printer (0) it prints one line per position. Then it hands back
// through CHAIN.BAT to the start batch (line 1 the name ARBI line 19 gives, line 2 CHAIN.BAT).
// A work list or a calculation list it cannot read ends it with a message and exit code 1;
// nothing is written but a CHAIN.BAT of two blank lines, which ends the chain of programs.
//
// AUSG: the stand-in of the output program that the result output hands over to. It reads
// ARBI (line 9 the position name, 15 its result file, 18 the project directory, 19 the start
// batch) and the STAPCOM lines; when line 4 says printer (0) it prints "AUSGABE <name>" and
// the lines of the result file, when it says screen (1) it shows them until a key is pressed;
// then it hands back to the start batch as STAPEL does. A missing result file ends it and the
// chain as STAPEL ends, nothing printed.
#pragma once

#include "platform/shell/program.h"

namespace projshell::testing {

int batch_calculation_main(platform::shell::ProgramContext& program);

int output_main(platform::shell::ProgramContext& program);

// Registers STAPEL and AUSG in a machine's program registry.
void register_batch_calculation(platform::shell::ProgramRegistry& registry);

}  // namespace projshell::testing
