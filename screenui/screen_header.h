// The screen header that every screen of a menu program starts with (the screen cleared inside
// a 2-pixel margin, the key line with the title and the clock key, the double border), and the
// small functions every module carries with it: two print-position functions, the larger and
// the smaller of two numbers, and a number-to-text shortcut.
//
// The header and the print-position functions return an empty text, so that a caller may print
// their result; printing it prints nothing.
//
// Text cells: row r and column c (from 1) start at pixel x = (c - 1) x 8, y = (r - 1) x 14.
#pragma once

#include <string>

#include "screenui/program_context.h"

namespace screenui {

// The title that the installer shows; it needs no program-name look-up.
inline constexpr const char* kInstallerTitle = "K O R V I N E";

// Draws the whole header with the module's own words (its remembered program name):
//  - the title: "K O R V I N E" gets the marker "1" in front; when the title followed by the
//    module's remembered name does not start with "1", the title becomes "1" and the program's
//    name from PRONAME (read through the shell's hooks; so a module looks it up once); the
//    marker is never shown;
//  - the version step on VersionText (version_step);
//  - the key line on row TextRows: " HILFE=F1 " (column 1, F1 lit), " ENDE=ESC " (11, ESC lit),
//    the 40-character title line (21), the clock key (61), " [arrow up] " (71) and
//    " [arrow down] " (76);
//  - the double border, the text cursor at row 1, column 1, the pointer colours (entry 14,
//    the saved background), InputSource 1, ItemCount 0, and frame_service(99, 0).
// The pointer is removed first and not drawn again.
std::string draw_screen_header(ProgramContext& ctx, HeaderModule& module);
// The same with the library's own module words (ctx.header).
std::string draw_screen_header(ProgramContext& ctx);

// Prints n blanks (n rounded; nothing for n below 1) at the text cursor, no line end.
std::string advance_print_position(ProgramContext& ctx, float n);
// Puts the text cursor at row, column (rounded); outside 1-25 or 1-80 is run-time error 5.
std::string locate_text(ProgramContext& ctx, float row, float column);

// b when a < b, else a; a when a < b, else b.
float larger_value(float a, float b);
float smaller_value(float a, float b);

// format_number(format, value) as text; the overflow flag is not reported.
std::string number_text(const std::string& format, float value);

// The version step of the header and the information window: a version whose value x lies
// above 4 and at most 4.6 becomes x - 0.6 with two decimals ("4.10a" becomes "3.50"); any
// other version is left as it is ("3.50" stays "3.50"). A stepped value is at most 4, so the
// next header leaves it alone and the version shown stays the same on every screen.
void version_step(std::string& version);

// The 40-character title line: text centred, the blanks split by rounding half of them to
// the nearest integer (an exact half to the even one) in front. A text longer than 40
// characters is cut to 40.
std::string title_line(const std::string& text);

// The text of the clock key for ClockMode: 10 blanks for -1, " hh:mm:ss " for 0, and
// " DD.MM.YY " for any other value, from the machine's clock.
std::string clock_key_text(ProgramContext& ctx);

}  // namespace screenui
