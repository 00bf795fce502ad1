// The project shell's readers of the records and files that the screens of a menu program show:
// the program name record of PRONAME (the screen header's title), the installation status
// ASTAT.TXT (the data path of the information window) and an area's name file $.NAM. A program
// installs them through RecordHooks.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"
#include "screenui/shell_hooks.h"

namespace projshell {

// PRONAME layout: 58-byte records of fields 12, 12, 30 and 4 characters; program number p is
// record p - 64.
inline constexpr int kProgramNameRecordLength = 58;
inline constexpr const char* kProgramNamePath = "\\KORVINE\\PRONAME";

// Removes the trailing blanks (a text of blanks only becomes empty).
void rtrim_text(std::string& text);

// Record n of \KORVINE\PRONAME on the current drive, each field with its trailing blanks. For
// n of 0 or less, a missing file or a record beyond its end the four texts are empty (the file
// is never created by reading it).
void read_program_name(screenui::ProgramContext& ctx, int16_t n, std::string& a, std::string& b,
                       std::string& title, std::string& d);

// The data path from \KORVINE\ASTAT.TXT on the current drive: line 1 (the data drive) +
// ":\KORVINE\" + line 2 without blanks + "\D1\". A missing or short file is a run-time error
// (53 or 62).
std::string read_install_status(screenui::ProgramContext& ctx);

// The area of path (the name of the directory above its last one) and the first line of that
// directory's "$.NAM"; a missing name file gives an empty name.
void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                    std::string& name);

// The hooks of the three readers. Inside a screen a file that cannot be read shows as empty
// texts: the hook reports no run-time error.
class RecordHooks : public screenui::ShellHooks {
 public:
  void read_program_name(screenui::ProgramContext& ctx, int16_t record, std::string& field1,
                         std::string& field2, std::string& title, std::string& field4) override;
  std::string read_install_status(screenui::ProgramContext& ctx) override;
  void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                      std::string& area_name) override;
};

}  // namespace projshell
