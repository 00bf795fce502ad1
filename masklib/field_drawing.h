// The library's building blocks on the graphics screen, in text cells: the cell-to-pixel
// rule, raised and pressed fields, buttons with a highlighted hotkey letter and their hit
// test, text lines in the 8x14 font, small texts in the 8x8 font, rectangle outlines, and
// the hiding of the software pointer before drawing. Colours are colour numbers (1-19, or a
// negative number for the colour itself) unless a routine says real colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// Pixels of columns column .. column + width - 1 of a text row. A screen whose limits are not
// known yet counts as 25 rows of 640 x 350.
void cell_to_pixel(const MaskContext& ctx, int32_t column, int32_t width, int32_t& left,
                   int32_t& right, int32_t row, int32_t& top, int32_t& bottom);
// True when the screen counts as tall (y-max of 471 and more).
bool tall_screen(const MaskContext& ctx);

void draw_field_3d(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                   int32_t width);
void draw_field_flat(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t width);
void draw_field_text(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t count, int32_t mode, int32_t offset);
void draw_button(MaskContext& ctx, int32_t column, int32_t row, int32_t width,
                 std::string_view text, int32_t hotkey, int32_t pressed);
void button_hit_test(MaskContext& ctx, int32_t column, int32_t row, int32_t width,
                     std::string_view text, int32_t hotkey, int32_t& status, int32_t mode,
                     int32_t state, int32_t& hit);
void draw_text_line(MaskContext& ctx, int32_t column, int32_t row, int32_t length,
                    std::string_view text);
void write_text_at(MaskContext& ctx, int32_t foreground, int32_t background, int32_t column,
                   int32_t row, int32_t length, std::string_view text, int32_t mode);
// Real colours; a negative foreground draws its magnitude 3 pixels higher.
void draw_text_small(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t count, int32_t foreground, int32_t background);
void draw_frame_lines(MaskContext& ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t mode);
void hide_pointer(MaskContext& ctx);
// Copies n characters (n > 0) of source to the start of target (which grows when short).
void copy_chars(int32_t n, std::string_view source, std::string& target);

// The letter of an Alt-key code: position code - 119 x (code div 120) of the keyboard layout
// table; '.' for positions without a letter, '\0' outside the table.
char keyboard_layout_letter(int32_t code);

}  // namespace masklib
