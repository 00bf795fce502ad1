// The steps of the installer's main sequence. Each step returns the step to run next; the jumps
// of installer_state.h leave a step early. The step loop (durov.cpp) runs them.
#pragma once

#include "installer/installer_state.h"

namespace installer {

// menu.cpp
Step menu_loop_start(Installer& in);
Step module_screen(Installer& in);
Step installer_menu(Installer& in);
Step module_list(Installer& in);
Step all_programs(Installer& in);
// drives.cpp
Step target_drives(Installer& in);
// install_loop.cpp
Step confirmation(Installer& in);
Step install_loop(Installer& in);
// finish.cpp: the finish; returns the program's exit code.
int finish(Installer& in);

}  // namespace installer
