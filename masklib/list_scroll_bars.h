// The vertical scroll bar of the library's lists and tables: two columns wide, an arrow
// button at each end, a track and a thumb. poll_pointer_devices draws it and lets the user
// drag a one-row thumb with the mouse or the tablet pen; the choice lists draw a
// proportional knob of their own (draw_list_knob).
#pragma once

#include <cstdint>

#include "masklib/mask_context.h"

namespace masklib {

// mode <= 0 draws the bar (-1 without the thumb, -2 without the arrows); mode >= 1 drags the
// thumb until the button is released and gives its row in thumb_row.
void poll_pointer_devices(MaskContext& ctx, int32_t mode, int32_t& thumb_row, int32_t column,
                          int32_t top_row, int32_t bottom_row);

// The knob of the current choice list's bar: drawn (mode 0) or moved (mode 1) by the list
// action to where the first visible item puts it.
void draw_list_knob(MaskContext& ctx, int32_t mode);

// The knob's pixel rows (top, bottom) for a list of total items, count shown from first on,
// over a track of track_height pixels starting at track_top; row_height is one text row.
void list_knob_rows(int32_t track_top, int32_t track_height, int32_t row_height, int32_t total,
                    int32_t count, int32_t first, int32_t& top, int32_t& bottom);

}  // namespace masklib
