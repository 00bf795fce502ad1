// Screen sections described in a mask file of the menu programs.
//
// The file is text (lines ending CR LF). A section starts with a line that is exactly "#",
// followed by a line whose number, rounded, is the section number. Then comes a kind code and
// the items of that kind; numbers are read as free-format items (separated by commas, blanks
// or line ends), a text is always one whole line:
//   0  value and text table: n, then n times a number (MaskValues(i)) and a text line
//      (MaskTexts(i)), i = 1..n;
//   1  texts: row, column, n, then a text line; each further text has its row and column
//      first (n of 1 or less is one text); each is printed at its cell with a line end;
//   2  framed fields: as kind 1, each text shown in a framed one-line field;
//   3  number table: n, then n numbers into MaskNumbers(1..n);
//   4  titled message window: row, column, n, then the n lines of MessageWindow.
// Another kind code reads nothing more. The tables hold entries 1 to 24; entries the section
// does not name keep their values.
#pragma once

#include <cstdint>
#include <string>

namespace screenui {

struct ProgramContext;

// The file number the reader opens its file under.
constexpr int kMaskSectionFileNumber = 29;

// Reads and shows section `section` of the mask file `file_name` (a path as given). Section 0
// only opens and closes the file. Run-time errors: 53 (or the path's error) when the file
// cannot be opened, 62 when the section does not occur, 9 for a table count above 24. The
// file is closed again in every case.
void read_mask_section(ProgramContext& ctx, const std::string& file_name, const int16_t& section);

// A text in a framed one-line field at cell (col, row): the field width x height cells filled
// in entry 18, the text in entry 17 one column in, and a raised frame.
void draw_framed_field(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                       const int16_t& width, const int16_t& height, const std::string& text);

}  // namespace screenui
