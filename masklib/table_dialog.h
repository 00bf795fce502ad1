// The selection-table dialog: a list of lines in the table window (table_window.h) with a
// current line that the keys and the scroll bar move. The caller owns and draws the lines; the
// dialog says which line is current, on which screen row it stands, when the window contents
// move by one row and when the window is filled again row by row.
//
// Calling cycle: open with table_dialog(0, line count, 0, input mode, class); then each pass
// table_dialog(3, ...) gives the current line's row, the caller draws the line there unless the
// class is 2, runs the field input (which waits only in input mode 2) and, unless it ended with
// ESC (class 3), hands its class back as the mode: table_dialog(class, ...).
#pragma once

#include <cstdint>

#include "masklib/mask_context.h"

namespace masklib {

// mode: -1 reopen without drawing (line = line count, input_mode = the line to open at), 0 open
// (line = line count), 1 page on, 2 line up, 3 refresh, 4 line down, 5 to the first line,
// 10 the line count changed to line, 11 a line appended (line = the new count). Mode 0 with
// a non-zero row is taken as 4 and rewritten; 10 and 11 come back reduced by 10. Any other
// mode is a run-time stop.
void table_dialog(MaskContext& ctx, int32_t& mode, int32_t& line, int32_t& row,
                  int32_t& input_mode, int32_t& exit_class);

// The end-of-window prompt " [↓] " on the last text row: one key (input mode 1 only turns
// the dialog to input mode 2 with class 5).
void table_row_input(MaskContext& ctx, int32_t& input_mode, int32_t& exit_class);

// The thumb row for a first-line offset; the thumb is moved there.
void set_table_thumb(MaskContext& ctx, int32_t offset);
// Hit test of the last pointer event on the scroll bar: 0 none, 2 top arrow, 4 bottom arrow,
// 5 track above the thumb, 1 track below it, -1 the thumb was dragged (offset set).
void table_bar_hit(MaskContext& ctx, int32_t& code, int32_t& offset);
// Moves the visible list rows by one row (-1 up, +1 down).
void scroll_table_rows(MaskContext& ctx, int32_t direction);

}  // namespace masklib
