// Cell rectangles and the vertical scroll bar of lists longer than their window.
//
// The bar lies at the list's right edge between the up-arrow key on the list's first row and
// the down-arrow key on its last row: a track of rows - 2 text rows from toprow on, and a slider
// whose height and place show which part of the list is visible. The routine remembers the
// slider's top between calls (one value for the bar drawn last), so a caller that switches
// between lists draws the new bar in full first.
#pragma once

#include <cstdint>

#include "screenui/program_context.h"

namespace screenui {

// The pixel rectangle of cells col .. col + width - 1 of row, scaled by the pointer limits
// (PtrXMax + 1 by PtrYMax + 1 pixels for 80 columns and TextRows rows): with the usual limits
// 639, 349 and 25 rows a cell is 8 x 14 pixels.
void cells_to_pixel_rect(ProgramContext& ctx, const int16_t& col, const int16_t& width, int16_t& x1,
                         int16_t& x2, const int16_t& row, int16_t& y1, int16_t& y2);

// Draws or moves the scroll bar at column col (pixels 8 x col - 7 .. 8 x col + 7) for a list
// of count entries shown on rows lines, entry first on the first line:
//   delta 0, mode 0             full draw: the track, then the slider at entry first;
//   delta 0, mode 1 or below 0  the slider at the remembered top; delta and mode come back 0;
//   delta 0, mode 2             only the slider's mark at the remembered top;
//   mode 3                      move the slider by delta lines (delta comes back in pixels);
//   mode 4, or 0 with delta <> 0  move by delta pixels and compute first from the new place;
//   delta <> 0 with mode 1 or 2, and any other mode: nothing.
// A moving slider stops at the ends of the track; at the bottom first becomes
// count - rows + 1. Except in mode 3 the pointer follows the slider (PtrX, PtrY).
// A list of no entries, or of fewer than 3 lines, has no bar: nothing is drawn or changed.
void draw_list_window(ProgramContext& ctx, const int16_t& col, const int16_t& toprow,
                      const int16_t& count, const int16_t& rows, int16_t& first, int16_t& delta,
                      int16_t& mode);

// The slider's rectangle for entry first (for the pointer zones of the bar). Outputs are left
// unchanged for a list without a bar (count below 1 or rows below 3).
void scrollbar_geometry(ProgramContext& ctx, const int16_t& col, const int16_t& toprow,
                        const int16_t& count, const int16_t& rows, const int16_t& first,
                        int16_t& x1, int16_t& y2, int16_t& x2, int16_t& y1);

// The mark on a tall slider: a small down arrow on the left and up arrow on the right, 8 pixels
// high with its bottom at y, drawn by exclusive or (a second call removes it).
void draw_list_mark(ProgramContext& ctx, const int16_t& x, const int16_t& y, const int16_t& colour);

}  // namespace screenui
