// The installer's menu loop: the program list of the medium, the module screen with the
// 13-entry menu, the module program lists with their marks and "all programs".
#pragma once

#include <string>
#include <vector>

#include "installer/installer_state.h"

namespace installer {

inline constexpr const char* kProgramListPath = "\\KORVINE\\SETUP\\prognam";

// The result of reading a program list: the table, or the reason it was refused.
struct ProgramListResult {
  ProgramTable table;
  bool ok = true;
  int line = 0;         // the refused line (from 1)
  std::string message;  // what the box shows
};

// Reads the lines of a program list into a fresh table. A list that does not fit the table (a
// module outside 1 to 10, an entry before the first module line, more than 40 entries in a
// module, a second-column entry past row 40, a program number outside 1 to 511) is refused.
ProgramListResult parse_program_list(const std::vector<std::string>& lines);

// The module headings 1 to 10 (the list titles).
const std::string& module_heading(int module);

}  // namespace installer
