// The installer's two checks: the conventional memory a program of the suite will find
// (measured by the probe QUENSAL) and the free space of the target drives for "all programs".
#pragma once

#include <string>

#include "installer/installer_state.h"

namespace installer {

inline constexpr float kMemoryNeedKb = 540;
// What the installer and the command interpreter occupy while the probe runs as their child.
inline constexpr float kResidentKb = 303.921875f;
inline constexpr double kProgramDriveNeed = 80000000;
inline constexpr double kDataDriveNeed = 1000000;

// Runs "quensal.exe", reads C:\MEMTEST.TMP (a missing report is a run-time error) and returns
// when enough memory is free; otherwise shows the warning box, waits for a key and throws
// ToFinish.
void check_memory(Installer& in);
// Free KB from the probe's second number.
float free_memory_kb(float reported_bytes);

// Free bytes of the drive with this letter, from the DOS free-space figures (cluster counts
// taken unsigned).
double drive_free_bytes(Installer& in, const std::string& letter);

// The space box: with DataDrive equal to ProgramDrive one drive against the whole installation,
// else both drives against their needs.
void show_space(Installer& in, double program_free, double data_free);

// True when the measured space is enough: the program drive above its need and, when the drives
// differ, the data drive above its need.
bool space_enough(const InstallerState& st, double program_free, double data_free);

}  // namespace installer
