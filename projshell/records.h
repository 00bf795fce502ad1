// The project's record files: program names (\KORVINE\PRONAME, 58-byte records), versions
// (VERSV, 15-byte records, current directory), plans (PLANN, 400-byte records), the position
// directory (POSITN, 600-byte records of 20 entries), the control file STEUERN, and the
// companion file DAT<nnnn>.090 of program 068. Random files are created empty when missing;
// record n starts at byte (n - 1) x length.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screenui/program_context.h"
#include "screenui/shell_hooks.h"

namespace projshell {

inline constexpr int kProgramNameRecordLength = 58;
inline constexpr const char* kProgramNamePath = "\\KORVINE\\PRONAME";
inline constexpr int kVersionRecordLength = 15;
inline constexpr const char* kVersionFile = "VERSV";
inline constexpr int kPlanRecordLength = 400;
inline constexpr const char* kPlanFile = "PLANN";
inline constexpr std::array<int, 9> kPlanFieldWidths = {0, 20, 75, 150, 50, 50, 16, 5, 34};
inline constexpr int kPositionRecordLength = 600;
inline constexpr int kPositionEntryLength = 30;
inline constexpr const char* kPositionFile = "POSITN";
inline constexpr const char* kControlFile = "STEUERN";
// The program identifier of a free directory entry.
inline constexpr const char* kFreeEntryId = "xxxxx";

// Eight plan fields, entries 1..8 (entry 0 unused).
using PlanTable = std::array<std::string, 9>;
// Twenty directory entries of one POSITN record, entries 1..20.
using EntryTable = std::array<std::string, 21>;

// Removes the trailing blanks (a text of blanks only becomes empty).
void rtrim_text(std::string& text);

// The program number of an identifier: its last three characters as a number (0 when they
// hold none).
int16_t program_number(const std::string& id);

// Record n of \KORVINE\PRONAME on the current drive, each field with its trailing blanks. For
// n of 0 or less, a missing file or a record beyond its end the four texts are empty (the file
// is never created by reading it).
void read_program_name(screenui::ProgramContext& ctx, int16_t n, std::string& a, std::string& b,
                       std::string& title, std::string& d);
// Writes record n (n >= 1) of PRONAME with its four fields cut or padded to 12, 12, 30 and 4.
void write_program_name(screenui::ProgramContext& ctx, int16_t n, const std::string& a,
                        const std::string& b, const std::string& title, const std::string& d);

// VERSV: VersionText (cut to 5) and a blank date as record (program number of ProgramId) - 64,
// and as the partner's record when its number differs. A record number below 1 is error 63.
void write_version_record(screenui::ProgramContext& ctx);
// Record n of VERSV: version (5) and date (10), both forms (a blank date or a date); a record
// beyond the end gives empty texts.
void read_version_record(screenui::ProgramContext& ctx, int16_t n, std::string& version,
                         std::string& date);

// ProjectDir + "PLANN", record n: fields 1..8 at full width; a record beyond the end of the
// file is error 62 (FileError naming PLANN).
void read_plan_record(screenui::ProgramContext& ctx, int16_t n, PlanTable& table);
// Puts every entry of table that is not empty into its field; the other fields stay.
void update_plan_record(screenui::ProgramContext& ctx, int16_t n, const PlanTable& table);
// The first number of field 2 := value, right-aligned in five characters with its sign
// position; the rest of the record stays.
void set_plan_number(screenui::ProgramContext& ctx, int16_t n, int16_t value);

// Asks frame_service (code 95) to set the plan number of CurrentPlanRecord to value.
void request_plan_number(screenui::ProgramContext& ctx, int16_t value);

// ProjectDir + "POSITN" as file 1 with 600-byte records; stays open for the caller.
void open_position_file(screenui::ProgramContext& ctx);
// Record n of the open directory: the names (16), program identifiers (5) and rests (9) of its
// twenty entries; end_flag 1 (tables unchanged) when the record lies past the end of the file.
void unpack_position_record(screenui::ProgramContext& ctx, int16_t n, EntryTable& names,
                            EntryTable& programs, EntryTable& rests, int16_t& end_flag);
// Replaces entry slot (1..20) of record n of the open directory with entry (30 characters).
void write_position_entry(screenui::ProgramContext& ctx, int16_t n, int16_t slot,
                          const std::string& entry);

// The first number of ProjectDir + "STEUERN"; blocks20 = first x 20 (the position entries).
void read_control_file(screenui::ProgramContext& ctx, int16_t& blocks20, int16_t& first);
// Writes STEUERN as five lines of one number left-aligned in five columns: first, three
// zeros, last.
void write_control_file(screenui::ProgramContext& ctx, int16_t first, int16_t last);

// The companion file's choice of the next program for program 068 (WorkList 19).
void select_dgpl_name(screenui::ProgramContext& ctx, const PlanTable& table);

// The PRONAME title (30 characters) of the program that ARBI line 11 names.
void program_title_of_work_list(screenui::ProgramContext& ctx, std::string& title);

// The hooks of the record readers the screens use: the PRONAME title of the header, the
// installation status and the area name of the information window. Inside a screen a file that
// cannot be read shows as empty texts: the hooks report no run-time error, so a click on the
// title key never ends the program.
class RecordHooks : public screenui::ShellHooks {
 public:
  void read_program_name(screenui::ProgramContext& ctx, int16_t record, std::string& field1,
                         std::string& field2, std::string& title, std::string& field4) override;
  std::string read_install_status(screenui::ProgramContext& ctx) override;
  void read_name_file(screenui::ProgramContext& ctx, const std::string& path, std::string& area,
                      std::string& area_name) override;
};

}  // namespace projshell
