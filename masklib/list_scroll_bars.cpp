/*
 * Draws a list's scroll bar and works out where its thumb or knob stands. poll_pointer_devices
 * either paints the bar or holds control in a loop until the button is up, moving a thumb of one
 * row. draw_list_knob instead takes its pixel rows from list_knob_rows and keeps them in drag_top
 * and drag_bottom, which its next call and the list's click test read. The list action must
 * therefore be set before the knob is drawn, because it decides between shifting the old image and
 * painting a new one.
 */
#include "masklib/list_scroll_bars.h"

#include <algorithm>

#include "devices/graphics.h"
#include "masklib/field_drawing.h"
#include "masklib/input_events.h"
#include "masklib/key_line.h"
#include "masklib/windows.h"
#include "platform/machine.h"

namespace masklib {
namespace {

const std::string kThumb = "\xFE ";

void outline_bar(MaskContext& ctx, int32_t column, int32_t top_row, int32_t bottom_row) {
  draw_cell_box(ctx, top_row, column, bottom_row, column + 1, -4, -6, 3, 7, 11, 4);
}

}  // namespace

void poll_pointer_devices(MaskContext& ctx, int32_t mode, int32_t& thumb_row, int32_t column,
                          int32_t top_row, int32_t bottom_row) {
  ScreenSettings& s = ctx.screen;
  if (mode <= 0) {
    hide_pointer(ctx);
    if (bottom_row - top_row > 1)
      fill_cells(ctx, top_row + 1, column, bottom_row - top_row - 1, 2, 9);
    if (mode != -2) {
      draw_field_3d(ctx, top_row, column, "\x18 ", 2);
      draw_field_3d(ctx, bottom_row, column, "\x19 ", 2);
    }
    if (mode != -1) draw_field_3d(ctx, thumb_row, column, kThumb, 2);
    outline_bar(ctx, column, top_row, bottom_row);
    return;
  }
  int32_t row = thumb_row, drawn = thumb_row;
  platform::Machine& m = ctx.machine;
  for (;;) {
    show_status_line(ctx);
    int32_t x = 0, y = 0, button = 0;
    read_pointer_device(ctx, x, y, button);
    // The mouse gives a movement that is added, the other devices a position that replaces the old
    // one: a reading of 2420 lands on y_max and 3420 on 0. Without a device the pointer row stays
    // as it was.
    if (s.pointer_device == PointerDevice::Mouse)
      s.pointer_y += y;
    else if (s.pointer_device != PointerDevice::None)
      s.pointer_y = int32_t(s.y_max - double(y - 2420) * s.y_max / 1000.0);
    s.pointer_y = std::clamp(s.pointer_y, s.y_min, std::max(s.y_min, s.y_max));
    row = int32_t(double(s.pointer_y) * s.rows / (s.y_max + 1) + 1);
    // Keeps the thumb between the two arrow rows. The inner maximum keeps the upper limit from
    // falling below the lower one, which std::clamp does not allow, when the bar has no track row.
    row = std::clamp(row, top_row + 1, std::max(top_row + 1, bottom_row - 1));
    s.pointer_row = row;
    // Repainting is tied to a change of row, so a thumb held still is not redrawn on every turn.
    if (row != drawn) {
      hide_pointer(ctx);
      fill_cells(ctx, drawn, column, 1, 2, 9);
      draw_button(ctx, column, row, 2, kThumb, 0, 0);
      drawn = row;
      s.drawn_row = row;
      outline_bar(ctx, column, top_row, bottom_row);
    }
    if (button == 0 || m.input_ended()) break;
    m.idle();
  }
  // After the drag the pointer is put on the top left pixel of its cell, and the snap words record
  // the same point.
  thumb_row = row;
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, s.pointer_column, 1, left, right, s.pointer_row, top, bottom);
  s.pointer_x = left;
  s.pointer_y = top;
  s.snap_flag = 1;
  s.snap_x = left;
  s.snap_y = top;
}

void list_knob_rows(int32_t track_top, int32_t track_height, int32_t row_height, int32_t total,
                    int32_t count, int32_t first, int32_t& top, int32_t& bottom) {
  const int32_t h = track_height;
  total = std::max(total, 1);
  // The products are formed in 64 bits so that a long list cannot overflow them. Track top 100,
  // height 160, 40 items, 10 shown from item 11: offset 40 and height 40 give pixel rows 141 to
  // 179.
  int32_t offset = int32_t(int64_t(h) * (first - 1) / total);
  int32_t k = int32_t(int64_t(h) * count / total);
  if (k < row_height) {
    const int32_t d = row_height - k;
    k = row_height;
    // Raising the knob to one text row would push it past the track's end, so one pixel is taken
    // off the offset for every step items. With 200 items, 10 shown, a track of 160 and rows of
    // 16, the height grows from 8 to 16 and step is 23; at item 191 the offset 152 becomes 144,
    // and the knob ends on the track's last pixel.
    const int32_t step = (total - count + 1) / d;
    // Lists only a few items longer than the window give no step: the knob keeps its
    // proportional place at the smallest height, inside the track.
    if (step > 0)
      offset -= first / step;
    else
      offset = std::clamp(offset, 0, std::max(0, h - k));
  }
  top = track_top + 1 + offset;
  bottom = track_top + 1 + k - 2 + offset;
}

void draw_list_knob(MaskContext& ctx, int32_t mode) {
  MaskFieldRequest& r = ctx.request;
  ScreenSettings& s = ctx.screen;
  const int32_t column = r.list_column + r.entry_width;
  const int32_t count = std::clamp(r.entry_count, 0, MaskFieldRequest::kEntries);
  // Fewer than three rows leave no track between the arrows.
  if (count < 3) return;
  int32_t left, right, track_top, b, t, track_bottom;
  cell_to_pixel(ctx, column, 2, left, right, r.list_row + 1, track_top, b);
  cell_to_pixel(ctx, column, 2, left, right, r.list_row + count - 2, t, track_bottom);
  const int32_t x1 = left + 2, x2 = right - 2;
  const int32_t h = track_bottom - track_top + 1;
  const int32_t c = s.y_max / std::max(1, s.rows);
  int32_t top = 0, bottom = 0;
  // Mode 1 takes the remembered rows as they stand; other modes compute them from the first
  // visible item.
  if (mode == 1) {
    top = s.drag_top;
    bottom = s.drag_bottom;
  } else {
    list_knob_rows(track_top, h, c, r.total, count, std::max(1, r.first_visible), top, bottom);
  }
  hide_pointer(ctx);
  const devices::GraphicsContext g = ctx.gfx();
  // Rounding can turn the knob back: in a list of 200 with 10 shown, a track of 160 and rows of
  // 16, going from item 91 to 92 changes the offset from 69 to 68. The old rows are kept then.
  const bool moving = (r.list_action == 1 || r.list_action == 2) && s.drag_bottom > s.drag_top;
  // The knob does not move against the direction of the list's move.
  if (moving &&
      ((r.list_action == 1 && top > s.drag_top) || (r.list_action == 2 && top < s.drag_top))) {
    top = s.drag_top;
    bottom = s.drag_bottom;
  }
  if (moving && top != s.drag_top) {
    const int32_t old_top = s.drag_top, old_bottom = s.drag_bottom;
    // The height depends on the list's length and window, not on the first item, so the old image
    // can be copied and just the strip it uncovers needs the track colour. From 141-179 to 151-189
    // that strip is 141 to 150.
    devices::copy_screen_rect(g, int16_t(x1), int16_t(old_top), int16_t(x1), int16_t(top),
                              int16_t(x2 - x1 + 1), int16_t(old_bottom - old_top + 1), 0);
    const int32_t colour = s.colour[9];
    if (top > old_top)
      devices::fill_rect(g, int16_t(x1), int16_t(old_top), int16_t(x2),
                         int16_t(std::min(top - 1, old_bottom)), int16_t(colour));
    else
      devices::fill_rect(g, int16_t(x1), int16_t(std::max(bottom + 1, old_top)), int16_t(x2),
                         int16_t(old_bottom), int16_t(colour));
  } else if (!moving) {
    devices::fill_rect(g, int16_t(x1), int16_t(top), int16_t(x2), int16_t(bottom),
                       int16_t(s.colour[2]));
    draw_frame_lines(ctx, x1, top, x2, bottom, 11, 4);
    draw_frame_lines(ctx, x1 + 1, top + 1, x2 - 1, top + 1, 10, 1);
    draw_frame_lines(ctx, x1 + 1, top + 1, x1 + 1, bottom - 1, 10, 1);
    draw_frame_lines(ctx, x1 + 1, bottom - 1, x2 - 1, bottom - 1, 9, 1);
    draw_frame_lines(ctx, x2 - 1, top + 1, x2 - 1, bottom - 1, 9, 1);
  }
  s.drag_top = top;
  s.drag_bottom = bottom;
}

}  // namespace masklib
