// Small routines the shell's dialogs share: the message box for the status of a position, the
// short message that no more than 30 positions can be taken, the double outline around a block
// of cells, a shadowed window over a saved band of the screen, a signal tone, the n-th number
// of a text and the highlighting of a field's number part under the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

// The text of a position message code: 1 "Position nicht vorhanden", 2 "... nicht gerechnet",
// 3 "... schon vorhanden", 4 "... ist eine LUVANTE-Position", others "falscher Kenner ...".
std::string position_message_text(int16_t code);
// The message box of code at column left, row top, one line as wide as the text + 2. It stays
// until the caller clears the message area.
void PosNotAvaible(screenui::ProgramContext& ctx, const int16_t& left, const int16_t& top,
                   const int16_t& code);
// The box that the position directory POSITN is missing or too short for the entry wanted,
// until a key; the caller writes nothing.
void show_directory_incomplete(screenui::ProgramContext& ctx);
// "max. 30 Positionen moglich !" for two seconds of the time of day; the screen comes back as
// it was.
void show_position_limit(screenui::ProgramContext& ctx);
// Two outlines 3 and 4 pixels outside the cells col .. col + width - 1, rows row .. row +
// height - 1, in colour number 1.
void draw_double_outline(screenui::ProgramContext& ctx, const int16_t& col, const int16_t& row,
                         const int16_t& width, const int16_t& height);
// A window of width x height cells at row, col with an outline (colour number 3) and a shadow
// (colour number 9); rows row .. row + height are kept in WINDOW<n>.TMP first. close_window
// with the same arguments puts them back (a missing file restores nothing).
void open_window(screenui::ProgramContext& ctx, const int16_t& n, const int16_t& row,
                 const int16_t& col, const int16_t& height, const int16_t& width);
void close_window(screenui::ProgramContext& ctx, const int16_t& n, const int16_t& row,
                  const int16_t& col, const int16_t& height, const int16_t& width);
// Kinds 1 to 4: 100, 200, 400 or 800 Hz for half a second; any other kind 800 Hz, then 400 Hz.
void signal_tone(screenui::ProgramContext& ctx, const float& kind);
// The n-th blank-separated word of text read as a number (0 when there is none).
void nth_number(const std::string& text, const int16_t& n, float& value);

// The lit rectangle of highlight_field_area, kept between calls.
struct FieldHighlight {
  int16_t lit = 0;
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Lights the field's area (colour 15 -> 16) while it is pointed at, and puts the previous lit
// area back; outline 1 also draws its outline in colour number 16. Nothing in the draw pass.
void highlight_field_area(screenui::ProgramContext& ctx, FieldHighlight& state, const int16_t& x1,
                          const int16_t& y1, const int16_t& x2, const int16_t& y2,
                          const int16_t& outline);

}  // namespace projshell
