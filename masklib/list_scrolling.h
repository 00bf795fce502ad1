// The moving parts of a choice list that shows a window of its entry count out of a longer
// list: clicks on the scroll bar's arrows and track, dragging its knob, and walking past the
// first or last shown entry with the keys move the window through the list. A move spans two
// calls of choose_from_list: the first moves the screen block and sets the list action (1
// towards the start, 2 towards the end, 999 when no move was possible); the field input then
// returns to its caller, which puts the texts of the now shown items into the entries and
// calls the field input again; the second call draws the entries that came into view.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// step 0: a click or drag at the pointer; step > 0: a move by step items as a click on the
// bar at the pointer's row would make it (the keys use step 1).
void choose_from_list(MaskContext& ctx, int32_t step, std::string& text, int32_t length);
// The drag mark on the knob of the list's scroll bar in colour number colour.
void mark_list_cell(MaskContext& ctx, int32_t colour);
// Reads the pointer button with a hold delay of about 0.55 s for a button that was up;
// 0 = none.
void poll_pointer_buttons(MaskContext& ctx, int32_t& button);
// Moves a block of text cells on the screen (mode 2 and above by the offsets; mode 3 puts
// the target 7 pixels lower); mode 1 or below moves text rows 1-24 up (0) or down (1).
void move_cell_block(MaskContext& ctx, int32_t mode, int32_t row, int32_t column, int32_t height,
                     int32_t width, int32_t row_offset, int32_t column_offset);
// Rewrites the text of a raised choice entry in place.
void redraw_choice_entry(MaskContext& ctx, int32_t row, int32_t column, const std::string& text,
                         int32_t width);

}  // namespace masklib
