// Drawing on the 16-colour planar screen: filled rectangles, styled lines, recolouring, and
// block moves of rectangles and scan-line bands. Nothing clips: coordinates are the caller's
// duty, and offsets outside the screen wrap inside the 64 KB plane.
#pragma once

#include <cstdint>

#include "devices/graphics_state.h"

namespace devices {

// Fills the rectangle between two corners (any order, edges inclusive) with colour.
void fill_rect(const GraphicsContext& g, const int16_t& x1, const int16_t& y1, const int16_t& x2,
               const int16_t& y2, const int16_t& colour);

// Draws the line between two points (both inclusive) with the dash pattern of style 0-5
// (another style draws nothing); xor != 0 combines the pixels by exclusive or. The pattern
// starts at the left end (the upper end of a vertical line).
void draw_line(const GraphicsContext& g, const int16_t& x1, const int16_t& y1, const int16_t& x2,
               const int16_t& y2, const int16_t& colour, const int16_t& style, const int16_t& xor_);

// Sets the text colours of GraphicsState (low byte of each).
void set_colors(const GraphicsContext& g, const int16_t& foreground, const int16_t& background);

// Every pixel of colour old_colour inside the rectangle becomes new_colour.
void recolor_rect(const GraphicsContext& g, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                  const int16_t& y2, const int16_t& old_colour, const int16_t& new_colour);

// Copies width x height pixels from top-left (sx, sy) to top-left (dx, dy), combining each
// pixel with the target by op (low two bits: 0 replace, 1 AND, 2 OR, 3 XOR). Source and
// target may overlap in any direction.
void copy_screen_rect(const GraphicsContext& g, const int16_t& sx, const int16_t& sy,
                      const int16_t& dx, const int16_t& dy, const int16_t& width,
                      const int16_t& height, const int16_t& op);

// Copies a band of lines scan lines, width bytes wide from byte column column, from scan line
// from to scan line to, all four planes at once.
void move_screen_rows(const GraphicsContext& g, const int16_t& column, const int16_t& from,
                      const int16_t& to, const int16_t& width, const int16_t& lines);

// Moves the full screen width by one text row of 14 scan lines: 0 rows 2-24 up, 1 rows 1-23
// down, 2 rows 2-25 up, 3 rows 1-24 down; other modes do nothing.
void scroll_screen_rows(const GraphicsContext& g, const int16_t& mode);

// The per-pixel step of draw_line: with write mode 2 and the bit-mask register selected,
// writes colour at (x, y).
void plot_styled_pixel(const GraphicsContext& g, int x, int y, uint8_t colour);

}  // namespace devices
