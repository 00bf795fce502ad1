// One call per field for the menu programs: INPUTREAL enters a number (and offers the value
// take-over list), INPUTSTRING edits a text, INPUTJN asks a yes/no question and wait_key_prompt
// waits at the continue key. The caller fills the FieldRequest of SharedCommon and reads the
// result there, as for frame_service codes 9, 8, 9 with YesNo 1, and 10.
//
// The three input routines need the dialog pass MK to be 1 or 2; any other value is a mistake of
// the calling program: the routine names itself on the screen and ends the program.
#pragma once

#include "screenui/program_context.h"

namespace screenui {

// The exit code of a program ended by a wrong dialog pass.
inline constexpr int kWrongPassExitCode = 1;

void INPUTREAL(ProgramContext& ctx);
void INPUTSTRING(ProgramContext& ctx);
void INPUTJN(ProgramContext& ctx);
void wait_key_prompt(ProgramContext& ctx);

}  // namespace screenui
