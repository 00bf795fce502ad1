// The hand-over to the next program of the suite: CHAIN.BAT (two lines, each a name padded to
// 30 characters: the program to run next, the batch file to re-enter) written in the current
// directory, then the end of the program.
#pragma once

#include <string>

#include "screenui/program_context.h"

namespace projshell {

inline constexpr const char* kChainBatch = "CHAIN.BAT";
inline constexpr size_t kChainNameLength = 30;

// The two lines of CHAIN.BAT, each padded with blanks to 30 characters; a name longer than 30
// characters is error 5 and nothing is written.
void write_chain_batch(screenui::ProgramContext& ctx, const std::string& program,
                       const std::string& batch);

// The program that work-list line 19 names, as line 1 of CHAIN.BAT: trailing blanks removed and
// a final ".EXE" or ".exe" dropped. Only a DOS program name (up to eight characters, with an
// optional extension of up to three) is accepted; a name with blanks, a path, redirection,
// a batch parameter or a command separator gives false.
bool chain_program_name(const std::string& line19, std::string& program);

// The progress bar's "LADE PRG" before every hand-over.
void show_loading(screenui::ProgramContext& ctx);

// Ends the program after a hand-over (the files are closed first).
[[noreturn]] void end_program(screenui::ProgramContext& ctx);

}  // namespace projshell
