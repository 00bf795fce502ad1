// The installer's own state and the shape of its main sequence.
//
// The installer runs as one sequence of steps (menu-loop start, module screen, menu, dialogs,
// install loop, finish). Each step is a function that returns the step to run next; a jump out
// of a deep dialog (a box left with ESC, ESC in a script question) is one of the typed
// exceptions below, which the step loop of durov.cpp catches. A run-time error
// (runtime::RuntimeError) thrown anywhere goes to the general error handler of the loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screenui/program_context.h"

namespace installer {

enum class Step {
  MemoryCheck,    // the memory check of the start-up
  MenuLoopStart,  // read the program list, set the drives, then the module screen
  ModuleScreen,   // the module screen with its three texts and the drive status
  InstallerMenu,  // the 13-entry menu (MK as the caller left it)
  ModuleList,     // the program list of module InstallerState::CurrentModule
  AllPrograms,    // menu item 11: free-space check and marking of all programs
  TargetDrives,   // menu item 12
  Confirmation,   // menu item 13
  InstallLoop,    // after the confirmation
  Finish,         // every way out of the installer
};

// Non-local jumps, caught by the step loop.
struct ToModuleScreen {};   // a box left with ESC (or its other "back" keys)
struct ToFinish {};         // ESC in a script question, no drive found, low memory
struct ToMenuLoopStart {};  // the program list is read again (all marks are lost)

// The program list: cells 0 to 450, cell = 11 x row + module, rows 1-20 first column, 21-40
// second column, modules 1-10.
struct ProgramTable {
  static constexpr int kCells = 451;
  static constexpr int kModules = 10;
  static constexpr int kRows = 40;
  static int cell(int row, int module) { return 11 * row + module; }

  // Program name padded with blanks to 30 characters; empty for cells without an entry.
  std::array<std::string, kCells> Name{};
  // The program number; from the first display of the module's list on 512 x list position +
  // program number. Negative = marked for installation.
  std::array<int16_t, kCells> Word{};
};

struct InstallerState {
  int16_t TraceLevel = 0;        // 0 none, 2 printer, any other value boxed with a key stop
  std::string NtMode;            // "NT" or empty
  std::string ProgramDrive;      // one letter; "C" when empty at a menu-loop start
  std::string DataDrive;         // one letter; "C" when empty at a menu-loop start
  std::string StartDrive;        // "D:" (empty until the first menu-loop start)
  int16_t StartDriveNumber = 0;  // 0 = A:
  std::string MaskPath;          // "\KORVINE\SETUP\DUROV.MSK", no drive letter
  std::array<int16_t, 4> SharedDiskDone{};  // disks 200, 201, 202, 203
  ProgramTable Programs;
  std::array<int16_t, 27> DriveExists{};  // indexed by drive number, 0 = A:
  std::vector<std::string> UnitList;

  // The program being installed (its cell is ProgramTable::cell(CurrentRow, CurrentModule));
  // the unit header shows its name. The module list uses CurrentModule as well.
  int16_t CurrentModule = 0;
  int16_t CurrentRow = 0;

  // The script interpreter's most recent command number: kept for the whole run.
  int16_t ScriptCommand = 0;

  // Drive scan results of the target-drive screen.
  int16_t HighestDrive = 0;
  int16_t EntryDrive = 0;

  // True once a menu-loop start has run (the module screen needs the program list and the
  // drives it sets).
  bool MenuStarted = false;
};

// One run of the installer: the menu program's context and the installer's own state.
struct Installer {
  explicit Installer(platform::Machine& machine) : ui(machine) {}
  screenui::ProgramContext ui;
  InstallerState state;
};

}  // namespace installer
