// The one service routine through which a menu program reaches the field input and the project
// shell. The caller describes a field in the FieldRequest words of SharedCommon, calls
// frame_service with a FrameServiceCode and finds the result in the same words and in
// ExitKeyClass.
//
// Dialog protocol of every caller of the field services (codes 8, 9 and 10): run all fields of
// the screen once with MK 1 (each field is drawn and ends at once with class 0), then again
// with MK 2 (each field is asked). Set the FieldRequest anew before every call: the one-shot
// words (OwnLayout, HelpNumber, MetafileNumber, ListMode, SCROLL and the help selector) are
// cleared after every service that returns normally.
#pragma once

#include "screenui/program_context.h"

namespace screenui {

// The library's version words, set on every call.
inline constexpr const char* kLibraryVersion = "3.50";
inline constexpr const char* kLibraryNumber = "001";

// code: a FrameServiceCode in, a return code out (0 = nothing to report; the shell's dialogs
// return their own codes). arg: 0 for a plain call, non-zero for the re-entry of a shell
// dialog. Codes 90, 91, 92, 95 and 99 leave code unchanged.
void frame_service(ProgramContext& ctx, float& code, float& arg);

}  // namespace screenui
