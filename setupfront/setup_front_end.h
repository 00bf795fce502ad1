// TAMBEL: the set-up front end, the first program of an installation from the medium. It shows
// the mask screen of TAMBEL.MSK, the installation's document text TAMBEL.DOC in a selection
// table and two buttons. "Manuelle Installation" ends and changes nothing; the second button
// prepares the work directory C:\VORIDAN (the directory, the marker CDROM.TXT with the start
// drive's number, the work files from \KORVINE\VORIDAN of the start drive) and ends with
// C:\VORIDAN current, where the batch file that started the program goes on.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"
#include "platform/shell/program.h"

namespace setupfront {

// The program entry: no arguments; the exit code is 0 (a run-time stop gives 1).
int setup_main(platform::shell::ProgramContext& program);

// The screen, the event loop and the preparation; returns when the program is to end.
void run_setup_front_end(masklib::MaskContext& ctx);

// The 50-character header text: the title centred in 35 columns, the version text behind it
// (moved to columns 35-39 when it would end past column 39).
std::string header_text(const std::string& title, const std::string& version);

// The caption of the button that prepares the work directory; its hotkey is the letter at
// position 3.
inline constexpr const char* kPrepareCaption = "  Installation vorbereiten       ";

}  // namespace setupfront
