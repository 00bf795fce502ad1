// TOVRIN: the Windows program-group set-up. Turns the installer's hand-over file C:\DEST.INI
// into a Program Manager group with one item that starts the suite, copies the item's icon to
// the program drive when it is missing there, and deletes the hand-over file.
#pragma once

#include "platform/shell/program.h"

namespace tools::winsetup {

// Exit code: 0 when C:\DEST.INI was deleted, 255 when it could not be (the delete's -1);
// 1 when a Setup Toolkit operation failed (its error box was shown, DEST.INI stays).
int main(platform::shell::ProgramContext& context);

}  // namespace tools::winsetup
