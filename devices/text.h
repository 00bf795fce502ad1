// Characters on the graphics screen in the ROM fonts and the library's own 8x8 font, the text
// cursor bar, the logo mark and the BIOS text cursor's homing.
//
// Every text routine has two forms. The counted form draws the first count characters of
// text (at most the text's length; a count of 0 or less draws nothing). The other form uses
// the text's own length. Texts are CP437 bytes; characters are 8 pixels apart.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "devices/graphics_state.h"

namespace devices {

// ROM 8x8 font at byte column x / 8, in 12-line cells (two margin rows above and below the
// glyph); the glyph sits one pixel right of its ROM position.
void draw_text_bios8(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                     std::string_view text, const int16_t& count, const int16_t& opaque);
void draw_text_bios8(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                     std::string_view text, const int16_t& opaque);

// ROM 8x8 font at any pixel position, 8 x 8 cells.
void draw_text_bios8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& count, const int16_t& opaque);
void draw_text_bios8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& opaque);

// ROM 8x14 font at byte column x / 8, 8 x 14 cells.
void draw_text_bios14(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                      std::string_view text, const int16_t& count, const int16_t& opaque);
void draw_text_bios14(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                      std::string_view text, const int16_t& opaque);

// OwnFont8 at any pixel position, 8 x 8 cells.
void draw_text_font8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& count, const int16_t& opaque);
void draw_text_font8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& opaque);

// Combines a bar 8 pixels wide and 9 scan lines high by exclusive or with the screen at text
// cell (row, column) counted from 1: x = (column - 1) * 8, y = (row - 1) * 14 + 2.
void draw_text_cursor(const GraphicsContext& g, const int16_t& row, const int16_t& column,
                      const int16_t& colour);

// Draws the 24 x 18 logo mark with its top-left corner at (x, y) in the foreground colour.
void draw_logo_mark(const GraphicsContext& g, const int16_t& x, const int16_t& y);

// Puts the BIOS text cursor of display page 0 at row 0, column 0.
void home_text_cursor(const GraphicsContext& g);

// The two margin rows of a draw_text_bios8 cell (background when opaque, else nothing), with
// write mode 2 and the bit-mask register selected.
void draw_margin_rows(const GraphicsContext& g, uint16_t offset, bool opaque);

// The library's own 8x8 font (OwnFont8): 256 glyphs, 8 bytes each from the top, bit 7
// leftmost.
const std::array<uint8_t, 2048>& own_font8();
// The logo mark: 18 rows of 3 bytes, most significant bit leftmost.
extern const std::array<uint8_t, 54> kLogoMark;

}  // namespace devices
