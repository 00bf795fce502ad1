/*
 * Moves the window of a choice list and repaints what the move changed. choose_from_list is the
 * entry point and picks its path from state kept in the request: a pending list action finishes a
 * move, a drag turns the step into a signed distance, and otherwise the pointer's place on the bar
 * decides. move_list shifts the rows that stay and leaves the action and step for the next call,
 * where draw_new_entries fills the gap and end_move clears the action. Between the two calls the
 * entry texts must be replaced by those of the new window.
 */
#include "masklib/list_scrolling.h"

#include <algorithm>
#include <cmath>

#include "devices/graphics.h"
#include "devices/keyboard.h"
#include "devices/text.h"
#include "devices/ticks.h"
#include "masklib/choice_lists.h"
#include "masklib/field_drawing.h"
#include "masklib/field_editor.h"
#include "masklib/input_events.h"
#include "masklib/key_line.h"
#include "masklib/list_scroll_bars.h"
#include "masklib/text_routines.h"
#include "platform/machine.h"

namespace masklib {
namespace {

int32_t shown_count(const MaskContext& ctx) {
  return std::clamp(ctx.request.entry_count, 0, MaskFieldRequest::kEntries);
}

// Mode 1 saves the marks of the shown entries under their place in the whole list, other modes
// fetch them. Since first_visible gives that place, saving must come before it changes and
// fetching after. Lists of other kinds carry no marks here.
void store_marks(MaskContext& ctx, int32_t mode) {
  MaskFieldRequest& r = ctx.request;
  if (r.list_kind != 4) return;
  EntryMarks marks{};
  const int32_t c = shown_count(ctx);
  if (mode == 1)
    for (int32_t i = 1; i <= c; ++i) marks[size_t(i)] = r.entry_mark[size_t(i)];
  copy_choice_marks(ctx, mode, r.first_visible, marks, c);
  if (mode != 1)
    for (int32_t i = 1; i <= c; ++i) r.entry_mark[size_t(i)] = marks[size_t(i)];
}

// Moves the shown part by s items towards the start (direction 1) or the end (2): the
// entry rows that stay move on the screen, the rest is drawn by the second call.
void move_list(MaskContext& ctx, int32_t direction, int32_t s) {
  MaskFieldRequest& r = ctx.request;
  EditorWork& w = ctx.work;
  const int32_t c = shown_count(ctx);
  if (direction == 1) {
    // At most the items before the window can be moved in, so the first visible item does not fall
    // below 1.
    s = std::min(s, r.first_visible - 1);
    if (r.first_visible <= 1 || s <= 0) {
      r.list_action = 999;
      w.move_step = 0;
      return;
    }
  } else {
    // At most the items after the window: with 40 items and 10 shown from 28, a step of 5 is cut
    // to 3 and the window ends at 31 to 40.
    s = std::min(s, r.total - r.first_visible - c + 1);
    if (r.first_visible > r.total - c || s <= 0) {
      r.list_action = 999;
      w.move_step = 0;
      return;
    }
  }
  // Must run while first_visible still names the old window, or the marks would be saved under the
  // wrong items.
  store_marks(ctx, 1);
  w.move_step = s;
  r.list_action = direction;
  if (direction == 1) {
    r.first_visible -= s;
    // With 10 entries from row 5 and a step of 3, rows 5 to 11 move to 8 to 14 and the top three
    // wait for new texts. A step of a whole window or more leaves nothing worth moving.
    if (s < c) move_cell_block(ctx, 2, r.list_row, r.list_column, c - s, r.entry_width, s, 0);
    // The current entry travels with its item; once that item leaves the window, both numbers
    // become 0 for none.
    if (r.current > 0) {
      r.current += s;
      if (r.selected != 0) r.selected += s;
      if (r.current > c) r.current = r.selected = 0;
    }
  } else {
    r.first_visible += s;
    if (s < c) move_cell_block(ctx, 2, r.list_row + s, r.list_column, c - s, r.entry_width, -s, 0);
    r.current = std::max(0, r.current - s);
    r.selected = std::max(0, r.selected - s);
  }
  // Comes after the action and first_visible are set, since the knob's direction and place are
  // taken from them.
  draw_list_knob(ctx, 0);
}

void draw_entry_pressed(MaskContext& ctx, int32_t i) {
  const MaskFieldRequest& r = ctx.request;
  draw_field_flat(ctx, r.entry_row[size_t(i)], r.entry_column[size_t(i)],
                  padded(ctx.choices.entry[size_t(i)], r.entry_width), r.entry_width);
  draw_entry_highlight(ctx, i, 0);
}

// The entries a move brought into view.
void draw_new_entries(MaskContext& ctx, std::string& text, int32_t length, int32_t previous) {
  MaskFieldRequest& r = ctx.request;
  const ScreenSettings& s = ctx.screen;
  const int32_t c = shown_count(ctx);
  // A step can exceed the window; then every entry is new. With 10 entries and a step of 3, a move
  // towards the end draws entries 8 to 10, one towards the start 1 to 3.
  const int32_t step = std::min(ctx.work.move_step, c);
  store_marks(ctx, 2);
  const int32_t first = r.list_action == 1 ? 1 : c - step + 1;
  const int32_t last = r.list_action == 1 ? step : c;
  hide_pointer(ctx);
  const int32_t bar = r.list_column + r.entry_width;
  for (int32_t i = std::max(1, first); i <= last; ++i) {
    const int32_t row = r.entry_row[size_t(i)], column = r.entry_column[size_t(i)];
    const std::string entry = padded(ctx.choices.entry[size_t(i)], r.entry_width);
    const bool enabled = r.entry_disabled[size_t(i)] != 1;
    if (r.list_kind == 4) {
      if (r.entry_mark[size_t(i)] == 1 && enabled) {
        draw_entry_pressed(ctx, i);
      } else {
        redraw_choice_entry(ctx, row, column, entry, r.entry_width);
        draw_entry_highlight(ctx, i, 1);
      }
      if (s.pointer_column < bar && r.current >= 1 && r.current <= c)
        draw_edit_cursor(ctx, r.entry_row[size_t(r.current)], r.entry_column[size_t(r.current)],
                         r.entry_width, 13, 1);
      continue;
    }
    if (s.pointer_column < bar && r.drag_mode == 0 && enabled && i == r.current) {
      draw_entry_pressed(ctx, i);
      continue;
    }
    bool match = false;
    // Finds the field's present value among the new entries, so a chosen item that had been
    // scrolled away becomes current again on its return. Texts go through the list's matching
    // routine; numbers count as equal when they differ by less than 0.001.
    if (ctx.editor.text_field == 1) {
      int32_t found = 0;
      match_text_in_list(ctx, text, length, i, found);
      match = found == 1;
    } else if (r.picker != 1) {
      match = std::fabs(r.entry_value[size_t(i)] - ctx.work.field_value) < 0.001f;
    }
    if (match) {
      r.current = r.selected = i;
      draw_entry_pressed(ctx, i);
      continue;
    }
    // The entry that was current at the call gets its complete raised field; the others have their
    // text rewritten in the field already on the screen.
    if (i == previous)
      draw_field_3d(ctx, row, column, entry, r.entry_width);
    else
      redraw_choice_entry(ctx, row, column, entry, r.entry_width);
    draw_entry_highlight(ctx, i, 1);
  }
  // The button code goes into the key-line state word. During a drag the read is left out, and
  // with it the hold delay.
  if (r.drag_mode == 0) poll_pointer_buttons(ctx, ctx.screen.key_line_state);
}

// After a move: a click on the track moves by one page only, not again while held.
void end_move(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  r.list_action = 0;
  // Single steps, failed moves and drags return at once; a longer step waits for the release.
  if (ctx.work.move_step <= 1 || r.drag_mode != 0) return;
  platform::Machine& m = ctx.machine;
  for (int32_t button = 1; button != 0 && !m.input_ended();) {
    poll_pointer_buttons(ctx, button);
    if (button != 0) m.idle();
  }
  // Drops the button code that draw_new_entries left in this word, as the button has been released
  // by now or the input has ended.
  ctx.screen.key_line_state = 0;
}

}  // namespace

void poll_pointer_buttons(MaskContext& ctx, int32_t& button) {
  ScreenSettings& s = ctx.screen;
  // Stands before the read because button may be the key-line state word itself, which the status
  // line can set to 0.
  show_status_line(ctx);
  int32_t x = 0, y = 0;
  auto read = [&] {
    read_pointer_device(ctx, x, y, button);
    update_pointer_position(ctx, x, y);
    // A release seen here ends the press for the event wait too: the next press is new.
    if (button == 0) ctx.work.press = PressState{};
  };
  read();
  // A new press must last through five waits of two ticks. If it is released meanwhile, the caller
  // gets 0 as if nothing had been pressed; while button_held stays 1, later calls skip the delay.
  if (s.button_held == 0 && button != 0) {
    for (int i = 0; i < 5; ++i) {
      const int16_t ticks = 2;
      devices::wait_ticks(ctx.machine, ticks);
      read();
      if (button == 0) return;
    }
  }
  if (button != 0) s.button_held = 1;
}

void move_cell_block(MaskContext& ctx, int32_t mode, int32_t row, int32_t column, int32_t height,
                     int32_t width, int32_t row_offset, int32_t column_offset) {
  hide_pointer(ctx);
  const ScreenSettings& s = ctx.screen;
  const devices::GraphicsContext g = ctx.gfx();
  if (mode <= 1) {
    draw_frame_lines(ctx, s.x_min, s.y_min, s.x_max, 1, 2, 4);
    const int16_t m = int16_t(mode);
    devices::scroll_screen_rows(g, m);
    return;
  }
  int32_t sx, r1, sy, b1, tx, r2, ty, b2, ex, r3, t3, ey, r4;
  cell_to_pixel(ctx, column, 1, sx, r1, row, sy, b1);
  cell_to_pixel(ctx, column + column_offset, 1, tx, r2, row + row_offset, ty, b2);
  // The cell just past the block's lower right corner; its left and top pixels give the width and
  // height without adding one.
  cell_to_pixel(ctx, column + width, 1, ex, r3, row + height, t3, r4);
  (void)ey;
  const int32_t w = std::abs(ex - sx), h = std::abs(t3 - sy);
  // A purely vertical move goes by whole character columns, counted from 0, hence column - 1 and
  // the width in cells. Other moves copy a pixel rectangle.
  if (mode == 2 && column_offset == 0) {
    devices::move_screen_rows(g, int16_t(column - 1), int16_t(sy), int16_t(ty), int16_t(width),
                              int16_t(h));
    return;
  }
  if (mode == 3) ty += 7;
  devices::copy_screen_rect(g, int16_t(sx), int16_t(sy), int16_t(tx), int16_t(ty), int16_t(w),
                            int16_t(h), 0);
}

void redraw_choice_entry(MaskContext& ctx, int32_t row, int32_t column, const std::string& text,
                         int32_t width) {
  // The first and last cells belong to the raised edge, so the text loses its first and last
  // character; a width below 3 has no inside.
  if (width < 3) return;
  int32_t x1, x2, y1, y2;
  cell_to_pixel(ctx, column + 1, width - 2, x1, x2, row, y1, y2);
  const ScreenSettings& s = ctx.screen;
  const devices::GraphicsContext g = ctx.gfx();
  devices::set_colors(g, int16_t(s.colour[7]), int16_t(s.colour[8]));
  const std::string t = padded(text, width);
  devices::draw_text_bios8_at(g, int16_t(y1 + 3), int16_t(x1), t.substr(1, size_t(width - 2)),
                              int16_t(width - 2), 1);
  if (ctx.request.list_kind != 4) return;
  const int16_t grey = int16_t(s.colour[8]);
  devices::fill_rect(g, int16_t(x1 - 6), int16_t(y1 + 2), int16_t(x1 - 1), int16_t(y2 - 3), grey);
  devices::fill_rect(g, int16_t(x2 + 1), int16_t(y1 + 2), int16_t(x2 + 5), int16_t(y2 - 3), grey);
  draw_frame_lines(ctx, x1, y1 + 2, x2, y1 + 2, 8, 1);
  int32_t X1, X2, Y1, Y2;
  // The whole entry with its edge cells, unlike the inner cells measured above; the four edge
  // lines are renewed on it.
  cell_to_pixel(ctx, column, width, X1, X2, row, Y1, Y2);
  draw_frame_lines(ctx, X1 + 2, Y1 + 1, X2 - 2, Y1 + 1, 10, 1);
  draw_frame_lines(ctx, X1 + 1, Y2 - 2, X1 + 1, Y1 + 1, 10, 1);
  draw_frame_lines(ctx, X1 + 2, Y2 - 2, X2 - 2, Y2 - 2, 9, 1);
  draw_frame_lines(ctx, X2 - 2, Y2 - 3, X2 - 2, Y1 + 2, 9, 1);
}

void mark_list_cell(MaskContext& ctx, int32_t colour) {
  const MaskFieldRequest& r = ctx.request;
  ScreenSettings& s = ctx.screen;
  int32_t l, rr, t, b;
  cell_to_pixel(ctx, r.list_column + r.entry_width, 2, l, rr, r.list_row, t, b);
  // Centre of the two-column bar: if it covers pixels 0 to 15, xc is 6 and the tall mark spans 4
  // to 11.
  const int32_t xc = l + (rr - l) / 2 - 1;
  const int32_t yc = s.drag_top + (s.drag_bottom - s.drag_top) / 2;
  hide_pointer(ctx);
  // A knob taller than a text row has space for two arrows side by side, the left pointing down
  // and the right up; a smaller one gets a mark three pixels high.
  if (s.drag_bottom - s.drag_top > s.y_max / std::max(1, s.rows)) {
    draw_frame_lines(ctx, xc, yc + 3, xc, yc - 4, colour, 1);
    draw_frame_lines(ctx, xc, yc + 3, xc - 2, yc + 1, colour, 1);
    draw_frame_lines(ctx, xc - 1, yc + 2, xc - 2, yc + 1, colour, 1);
    draw_frame_lines(ctx, xc + 3, yc - 4, xc + 3, yc + 3, colour, 1);
    draw_frame_lines(ctx, xc + 3, yc - 4, xc + 4, yc - 2, colour, 1);
    draw_frame_lines(ctx, xc + 4, yc - 2, xc + 5, yc - 2, colour, 1);
  } else {
    draw_frame_lines(ctx, xc, yc - 1, xc + 2, yc + 1, colour, 4);
    draw_frame_lines(ctx, xc, yc, xc + 2, yc, colour, 1);
  }
  s.pointer_shown = 0;
}

void choose_from_list(MaskContext& ctx, int32_t step, std::string& text, int32_t length) {
  MaskFieldRequest& r = ctx.request;
  ScreenSettings& s = ctx.screen;
  const int32_t c = shown_count(ctx);
  const int32_t bar = r.list_column + r.entry_width;
  if (r.list_action == 1 || r.list_action == 2) {
    draw_new_entries(ctx, text, length, r.current);
    end_move(ctx);
    return;
  }
  if (r.list_action != 0) {
    r.list_action = 0;
    return;
  }
  if (r.drag_mode != 0) {
    // The knob follows the pointer: step items towards the end (positive) or the start.
    if (step != 0) move_list(ctx, step > 0 ? 2 : 1, std::abs(step));
    if (r.list_action == 999) r.list_action = 0;
    return;
  }
  // A key move borrows the bar's column so that the click test below handles it like a click on
  // the bar; the real column is put back before returning.
  const int32_t remembered = s.pointer_column;
  if (step > 0) {
    if (r.list_kind == 4 && r.current >= 1 && r.current <= c)
      draw_edit_cursor(ctx, r.entry_row[size_t(r.current)], r.entry_column[size_t(r.current)],
                       r.entry_width, 11, 1);
    s.pointer_column = bar;
  }
  if (s.pointer_column >= bar && s.pointer_column <= bar + 2) {
    // About the last pixel of the pointer's text row: row 10 of 30 with y_max 479 gives 159. The
    // knob's remembered pixel rows can be compared with it.
    const int32_t y = s.pointer_row * s.y_max / std::max(1, s.rows);
    const int32_t top = s.drag_top, bottom = s.drag_bottom;
    if (step == 0 && y > top && y <= bottom + 1) {
      hide_pointer(ctx);
      r.drag_mode = 1;
      mark_list_cell(ctx, 7);
    } else if (y < top || (step > 0 && s.pointer_row == r.list_row)) {
      // The end row holding the arrow moves by the step, at least one item; the track between it
      // and the knob moves by half a window, 5 items when 10 are shown.
      if (s.pointer_row == r.list_row)
        move_list(ctx, 1, step > 1 ? step : 1);
      else if (s.pointer_row > r.list_row)
        move_list(ctx, 1, c / 2);
    } else if (y > bottom + 1 || (step > 0 && s.pointer_row == r.list_row + c - 1)) {
      if (s.pointer_row == r.list_row + c - 1)
        move_list(ctx, 2, step > 1 ? step : 1);
      else if (s.pointer_row < r.list_row + c - 1)
        move_list(ctx, 2, c / 2);
    }
  }
  if (step > 0) s.pointer_column = remembered;
  // A move that was not possible has step 0, so this clears the action without waiting for a
  // release, and no second call is needed.
  if (r.list_action == 999) end_move(ctx);
}

}  // namespace masklib
