// The table lists of SCROLL 1 to 990: the whole list kept in the key table, items 1..ItemCount
// the lines shown and the items after them the entries in order (entry n in item ItemCount + n,
// up to item 60). Kind 1 numbers with marks, kind 2 numbers, kind 98 the positions of the take-
// over's LUNA007.NAM, kind 99 the values of its LUNA007.FIL. Entries the table cannot hold are
// generated or read from their file when the window reaches them, so every entry can be shown.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

inline constexpr const char* kTakeoverNameFile = "LUNA007.NAM";
inline constexpr const char* kTakeoverValueFile = "LUNA007.FIL";
inline constexpr const char* kPositionListFile = "SCROLL98.$$$";
inline constexpr int kTakeoverNameLength = 25;
inline constexpr int kPositionListLength = 22;
inline constexpr const char* kWrongKindMessage = "SCROLLI: AAAAAAAAACHTUNG falsches SCROLL%";

// The number text of entry n of kinds 1 and 2: n with its sign position three times, then
// blanks, cut to 10 characters (" 5 5 5    ").
std::string list_number_text(int n);

// Item item of the key table from a line of LUNA007.FIL: " name = value ", the value (columns
// 20-27) its value text and lit (hotkey 2008).
void take_value_line(screenui::ProgramContext& ctx, int item, const std::string& line);

// Fills the table for kind SCROLL: the window from entry top (at least 1), the rest of the
// table with the entries from 1 on. Kind 98 opens at TakeoverCode (SelectedLine). Another kind
// prints a message and leaves the table as it is.
void build_scroll_list(screenui::ProgramContext& ctx, int16_t top, int16_t unused);

// Moves the window of a table list by step from top: line i shows entry top + step + i - 1,
// its mark from ListMarks.
void shift_list_lines(screenui::ProgramContext& ctx, int16_t top, int16_t step);

// The value in the digit mask format ("###.##"): decimals cut, integer digits right-aligned,
// "*" over the whole mask when they do not fit. FieldText holds the result as well.
std::string format_list_number(screenui::ProgramContext& ctx, const std::string& format,
                               float value);

}  // namespace projshell
