// The install loop: for every marked program its disk list (\KORVINE\D<n>.DIS), the units of
// the disks the program drive lacks, then the program's own disk (\KORVINE\DISK<n>), each unit
// by its script, and after every unit the set-up programs EIN*.EXE that the script left in
// \KORVINE of the program drive. The confirmation before it and the steps themselves are
// declared in steps.h.
#pragma once

#include <string>
#include <vector>

#include "installer/installer_state.h"

namespace installer {

// The units of disk directory `disk` (a medium path without the final backslash): the disk
// itself when it holds "HD", else each of its subdirectories in the order DOS returns them.
// `with_hd` (may be null) is the progress word of a disk with "HD"; `first` and `others` those
// of the first subdirectory found and of the rest.
std::vector<std::string> disk_units(Installer& in, const std::string& disk, const char* with_hd,
                                    const char* first, const char* others);

// Runs every EIN*.EXE in \KORVINE of the program drive and deletes it, round by round until
// none is left (a set-up program may leave another one behind).
void run_setup_programs(Installer& in);

// The drive status line " Ziellaufwerk ... " with both target drives, boxed at row 22.
void drive_status_box(Installer& in);

}  // namespace installer
