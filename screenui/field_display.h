// Field display and small text services of the screen library: a field's text drawn into its
// cells, blank trimming and measuring, the n-th word of a line, upper-casing a key character
// (umlauts included), rounding up, small values packed into the characters of a text, and a
// line-by-line comparison of two text files.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui {

// Draws text, cut or padded with blanks to width cells, at (col, row) with the 8x8 ROM font in
// fg on bg (colour values; the text colours stay set afterwards); frame 1 adds an outline in
// framecolour one pixel wider than the cells on both sides. Draws nothing while ListMode is 3
// (the list shows the field). Runs the pointer guard.
void show_field_value(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                      const int16_t& width, const int16_t& fg, const int16_t& bg,
                      const std::string& text, const int16_t& frame, const int16_t& framecolour);
// The same without the pointer guard and without the outline.
void show_field_value_plain(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                            const int16_t& width, const int16_t& fg, const int16_t& bg,
                            const std::string& text);

// In place: mode 1 drops trailing blanks, -1 leading blanks, 0 every blank (mode then reads
// 0); any other mode changes nothing.
void trim_blanks(int16_t& mode, std::string& text);

// The text's length less its leading blanks (mode -1), its trailing blanks (mode 1) or both
// (mode 0); a text of blanks alone has length 0 in modes 0 and 1.
void trimmed_length(const std::string& text, const int16_t& mode, int16_t& length);

// The n-th blank-separated word of text together with the blanks in front of it and the blank
// that ends it. When the text ends inside a word, every later word is that word again; after a
// blank that ends the text, the later words are empty.
void nth_word(const std::string& text, const int16_t& n, std::string& word);

// In place: a first character a-z makes ch that capital alone; the umlauts ä, ö, ü (the whole
// text) become Ä, Ö, Ü. An empty ch stays empty.
void upcase_char(std::string& ch);

// value := value x 10^digits (kept); result := the smallest integer not below it, divided by
// 10^digits and rounded to an integer (saturated at the 16-bit limits).
void round_up(float& value, const int16_t& digits, int16_t& result);

// Entry n (from 1) of width bits (1, 2, 4 or 8) packed into the characters of text, from each
// character's lowest bit: dir 1 reads it into value (-1 for another width), dir -1 writes value
// into it. On return n is |n x dir| and dir its sign. An entry beyond the text reads 0 and is
// not written.
void packed_field_access(std::string& text, int16_t& n, const int16_t& width, int16_t& value,
                         int16_t& dir);

// Compares two text files line by line through file numbers unit1 and unit2: result -1 when
// every line of the second file equals the first file's line (the first may go on beyond it),
// else 1. When either file is missing, missing is 1, result is unchanged and nothing is opened.
void compare_text_files(ProgramContext& ctx, const std::string& name1, const int16_t& unit1,
                        const std::string& name2, const int16_t& unit2, int16_t& result,
                        int16_t& missing);

}  // namespace screenui
