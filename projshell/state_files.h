// The files in which the project shell keeps its state between two programs: the work list
// ARBI (20 lines, current directory), the shell's form of LPOSN (up to 20 lines, project
// directory), the deletion record LOEINFO (5 lines, current directory) and the shell values
// COMMON.T60 (17 lines, current directory). Each file has one reader and one writer here.
//
// Readers fill their targets only once the whole file has been read, so a file that ends early
// (a run-time error 62 for the caller's handler) leaves the state as it was.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

inline constexpr const char* kWorkListFile = "ARBI";
inline constexpr const char* kLastPositionFile = "LPOSN";
inline constexpr const char* kDeleteInfoFile = "LOEINFO";
inline constexpr const char* kShellValuesFile = "COMMON.T60";
inline constexpr int kWorkListLines = 20;
inline constexpr int kLastPositionLines = 20;

// ARBI with file number FileNumber: lines 1..20 into WorkList, and back.
void load_work_list(screenui::ProgramContext& ctx);
void save_work_list(screenui::ProgramContext& ctx);

// ProjectDir + "LPOSN": every line into LastPositionLines, count = the number of lines. A
// missing file is created with five lines of one blank each (count 5, five empty entries).
// More than 20 lines is error 9 (the table holds 20).
void read_last_position(screenui::ProgramContext& ctx, int16_t& count);
// Writes LastPositionLines 1..count (count 0..20; beyond 20 is error 9).
void write_last_position(screenui::ProgramContext& ctx, const int16_t& count);

// LOEINFO: lines a, c, b as number lines, then d and e. A missing file is created with five
// lines of one blank and the arguments stay as they are.
void read_delete_info(screenui::ProgramContext& ctx, int16_t& a, int16_t& b, int16_t& c,
                      std::string& d, std::string& e);
void write_delete_info(screenui::ProgramContext& ctx, const int16_t& a, const int16_t& b,
                       const int16_t& c, const std::string& d, const std::string& e);

// The fifteen values of COMMON.T60 in their line order; ProjectText and ProjectText2 follow
// them in lines 16 and 17.
struct ShellValues {
  int16_t DirRecord = 0;
  int16_t PositionNumber = 0;
  std::string PositionNameCopy;
  int16_t DirSlot = 0;
  std::string Reserved;
  std::string ProjectDir;
  int16_t LastPositionCount = 0;
  int16_t FreeSlots = 0;
  std::string PositionName;
  std::string DataFileName;
  int16_t PlanRecordNumber = 0;
  int16_t CurrentPlanRecord = 0;
  int16_t MenuChoice = 0;
  int16_t LastMenuChoice = 0;
  int16_t SaveAsNew = 0;
};

// Reads lines 1..15 into v (numbers by the number reader), 16 and 17 into ProjectText and
// ProjectText2; the names of lines 3 and 9 are padded to 16 characters.
void read_shell_values(screenui::ProgramContext& ctx, ShellValues& v);
void write_shell_values(screenui::ProgramContext& ctx, const ShellValues& v);

// PositionFileName = DataFileName = "DAT" + the position number with at least four digits +
// ".001".
void make_data_file_name(screenui::ProgramContext& ctx);

}  // namespace projshell
