// Windows and boxes in text cells: filled cell rectangles, the framed window every message
// and mask window uses, lines and boxes between cell anchors, and the double screen border.
#pragma once

#include <cstdint>

#include "masklib/mask_context.h"

namespace masklib {

// Fills the cell rectangle, clipped to the screen, with colour number colour.
void fill_cells(MaskContext& ctx, int32_t row, int32_t column, int32_t height, int32_t width,
                int32_t colour);
// keep 0: fills the rectangle with colour number 18 first; then the frame (light top and
// left edges, dark bottom and right ones, an outline one pixel outside in colour 2).
void draw_window_frame(MaskContext& ctx, int32_t row, int32_t column, int32_t height,
                       int32_t width, int32_t keep);
// Between the anchors (half a cell into each cell) moved by the pixel offsets: mode 1 a line,
// other positive modes a rectangle outline, mode 0 and below a filled rectangle.
void draw_cell_box(MaskContext& ctx, int32_t row1, int32_t column1, int32_t row2,
                   int32_t column2, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2,
                   int32_t colour, int32_t mode);
// Outlines of the screen limits and one pixel inside them, colour number 3.
void draw_screen_border(MaskContext& ctx);

}  // namespace masklib
