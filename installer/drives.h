// The target-drive screen: the drive scan from C: upward and the two drive-letter fields.
#pragma once

#include "installer/installer_state.h"

namespace installer {

// Finds the highest drive that can be made current (from the DOS drive count down to C:) and
// which drives from C: to it exist (DriveExists), then makes the entry drive current again.
// False when no drive from the count down to C: can be selected.
bool scan_drives(Installer& in);

// The column of the two labels: (45 - w) x 0.5 - 1 rounded, w = 15 from five drives on, else
// 3 x the highest drive number.
int16_t drive_label_column(int16_t highest_drive);

}  // namespace installer
