// The configuration and environment files of the shell: BCONF read and rewritten as a table of
// lines, the two forms of STAPCOM (the nine-line form in the project directory and the line
// table in the current directory that the computation programs read), the installation status
// \KORVINE\ASTAT.TXT and an area's name file $.NAM.
#pragma once

#include <cstdint>
#include <string>

#include "projshell/records.h"
#include "screenui/program_context.h"

namespace projshell {

inline constexpr const char* kConfigFile = "BCONF";
inline constexpr const char* kEnvironmentFile = "STAPCOM";
inline constexpr const char* kInstallStatusPath = "\\KORVINE\\ASTAT.TXT";
// The BCONF line of the pointer position at start.
inline constexpr int kPointerConfigLine = 32;

// BCONF (current directory) into ConfigLines, ConfigLineCount, ConfigLineCopies 1..20 and
// ConfigValue10. More than 40 lines is error 9; the table is then left as it was.
void read_screen_config_lines(screenui::ProgramContext& ctx);
// Copies ConfigLineCopies 1..20 back and writes ConfigLines 1..ConfigLineCount to BCONF.
void write_screen_config_lines(screenui::ProgramContext& ctx);

// BCONF line 32 as the shell writes it: x and y, each with its sign position (" 320 175").
std::string pointer_config_line(int16_t x, int16_t y);
// The two numbers of a line 32 in either form (the shell's " 320 175" or the mask library's
// "  12    3"); false when the line does not hold two numbers.
bool read_pointer_config_line(const std::string& line, int16_t& x, int16_t& y);

// Shows metafile name through the display program: BCONF line 5 gets the window (b without sign
// position, then c, d and a with theirs, then the rest of the line after its fourth word), the
// program runs through the command interpreter with the name and colour number 15, and line 5
// is put back. The second argument has no effect.
void display_metafile_window(screenui::ProgramContext& ctx, const std::string& name, int16_t unused,
                             int16_t a, int16_t b, int16_t c, int16_t d);

// The project's STAPCOM (ProjectDir + "STAPCOM"), nine lines.
void write_environment(screenui::ProgramContext& ctx);
void read_environment(screenui::ProgramContext& ctx);

// STAPCOM in the current directory as the line table EnvironmentLines. More than 50 lines is
// error 9 and the table is left as it was.
void read_environment_lines(screenui::ProgramContext& ctx);
void write_environment_lines(screenui::ProgramContext& ctx);
// Sets the entries a computation program takes over (4, 18, 20, 22, 27 and, with the flag, 28
// and 29; 34 to 39); EnvironmentLineCount grows to cover them.
void fill_environment_lines(screenui::ProgramContext& ctx, int16_t flag, int16_t number,
                            const std::string& title, const std::string& position_text,
                            const PlanTable& plan);

// The data path from \KORVINE\ASTAT.TXT of the current drive: line 1 (the data drive) +
// ":\KORVINE\" + line 2 without blanks + "\D1\". A missing or short file is a run-time error
// (53 or 62).
std::string read_install_status(screenui::ProgramContext& ctx);
// Writes the installation status file path (the installer writes "ASTAT.TXT" in \KORVINE of the
// program drive): line 1 the data drive letter, line 2 the data area.
void write_install_status(screenui::ProgramContext& ctx, const std::string& path,
                          const std::string& drive, const std::string& area);
// The area of path (the name of the directory above its last one) and the first line of that
// directory's "$.NAM"; a missing name file gives an empty name, an empty one error 62.
void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                    std::string& name);

}  // namespace projshell
