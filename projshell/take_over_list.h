// The value take-over: while a number is entered, the key "L" opens a list of the project's
// positions whose results hold the value kinds the caller allows (ValueKinds1, ValueKinds2),
// then the values of the chosen position's result file DAT<nnnn>.007, and the chosen value is
// taken into the number field. The lists are built in the work files LUNA007.NAM (25-byte
// records: name 16, program identifier 5, number 4) and LUNA007.FIL (the selected result
// lines) in the current directory; the position list is the provider of SCROLL 992.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "projshell/scroll_engine.h"
#include "screenui/program_context.h"

namespace projshell {

// The highest position number the take-over looks at.
inline constexpr int kTakeoverPositions = 200;

// Empties kind when its value kind is not one the mask ValueKinds1 selects (0 selects all).
void select_value_kinds(const screenui::ProgramContext& ctx, std::string& kind);

// -1 when status is "1" and the two 16-bit words of kinds (low byte first) hold every bit of
// ValueKinds1 and ValueKinds2; -1 in either mask is "off" (no bit asked for). Else 0.
int16_t position_has_kinds(const screenui::ProgramContext& ctx, const std::string& status,
                           const std::string& kinds);

// Writes LUNA007.NAM from POSITN and PLANN (positions 1 to 200); the number of records.
int build_takeover_names(screenui::ProgramContext& ctx);
// Writes LUNA007.FIL from the result file of the position DefaultText names; the number of
// lines (0 when the result file is missing: a message says so).
int build_takeover_file(screenui::ProgramContext& ctx);

// Library entries (no caller in the suite's programs).
// Sorts records 1..count of LUNA007.NAM by position name, ascending.
void sort_takeover_names(screenui::ProgramContext& ctx, int16_t count);
// -1 when the first kind word of kinds (low byte first) holds the bit of kind: "H" or "V" 1,
// "AH", "BH", "AV", "BV" 2, "M" 4, "MI" 8, "LM" 16 (capitals or small letters), "*" the bits
// stored_bits; else 0 (also for any other kind).
int16_t kind_in_words(const std::string& kinds, const std::string& kind, int16_t stored_bits);
// The PLANN record that ARBI line 4 names gets the two kind words in field 8 and "1" as
// character 7 of field 1 ("0" when both words are 0); ARBI line 1 gets "1" as its character 7.
void store_position_kinds(screenui::ProgramContext& ctx, int16_t kinds1, int16_t kinds2);
// The same record: character 7 of field 1 "0", the kind words four bytes of code 0.
void clear_position_kinds(screenui::ProgramContext& ctx);

class TakeOverList {
 public:
  // The provider's commands: "INIT...", "SCRDP", "SCRUP", "SCRD"/"PUSD" n, "SCRU"/"PUSU" n,
  // "SAVE" (nothing to keep).
  void command(screenui::ProgramContext& ctx, int16_t top, const std::string& command);
  // The whole take-over; the chosen value's text, or empty when nothing was chosen.
  std::string start(screenui::ProgramContext& ctx, ListProviders& providers);

  // LUNA007.NAM records read since the list was opened.
  int records_read() const { return records_read_; }

 private:
  void load(screenui::ProgramContext& ctx, int first_entry);
  void copy_window(screenui::ProgramContext& ctx, int first_entry);

  int entries_ = 0;
  int buffer_first_ = 1;  // the entry item ItemCount + 1 holds
  int buffer_count_ = 0;
  int records_read_ = 0;
};

}  // namespace projshell
