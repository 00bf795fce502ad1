/*
 * Draws filled areas, window frames, boxes and the screen border in pixels, mostly from positions
 * given in text cells. cell_to_pixel supplies the pixel edges of the cells. Fills go straight to
 * the graphics device with a colour mapped by real_colour, while lines go through draw_frame_lines
 * with the unmapped number.
 */
#include "masklib/windows.h"

#include <algorithm>

#include "devices/graphics.h"
#include "masklib/field_drawing.h"

namespace masklib {

void fill_cells(MaskContext& ctx, int32_t row, int32_t column, int32_t height, int32_t width,
                int32_t colour) {
  int32_t left, right, top, bottom, top2, bottom2;
  cell_to_pixel(ctx, column, width, left, right, row, top, bottom);
  // Only bottom2 is new here: row 3 with height 2 ends at the lower edge of row 4.
  cell_to_pixel(ctx, column, width, left, right, row + height - 1, top2, bottom2);
  left = std::max(0, left);
  top = std::max(0, top);
  right = std::min(right, ctx.screen.x_max);
  bottom = std::min(bottom2, ctx.screen.y_max);
  // An area wholly off the screen comes out of the clamping with its edges reversed and is not
  // drawn.
  if (right < left || bottom < top) return;
  devices::fill_rect(ctx.gfx(), int16_t(left), int16_t(top), int16_t(right), int16_t(bottom),
                     int16_t(ctx.screen.real_colour(colour)));
}

void draw_window_frame(MaskContext& ctx, int32_t row, int32_t column, int32_t height,
                       int32_t width, int32_t keep) {
  // The fill has to come before the lines, since it covers the edge pixels they are drawn on; a
  // nonzero keep leaves the present contents inside the frame.
  if (keep == 0) fill_cells(ctx, row, column, height, width, 18);
  int32_t x1, x2, y1, y2, t, b;
  cell_to_pixel(ctx, column, width, x1, x2, row, y1, b);
  cell_to_pixel(ctx, column, width, x1, x2, row + height - 1, t, y2);
  draw_frame_lines(ctx, x1, y2, x2 - 1, y2, 9, 1);
  draw_frame_lines(ctx, x1 + 1, y2 - 1, x2 - 1, y2 - 1, 9, 1);
  draw_frame_lines(ctx, x2, y1, x2, y2, 9, 1);
  draw_frame_lines(ctx, x2 - 1, y1, x2 - 1, y2, 9, 1);
  draw_frame_lines(ctx, x1, y1, x2 - 1, y1, 10, 1);
  draw_frame_lines(ctx, x1, y1, x1, y2 - 1, 10, 1);
  // These corners lie one pixel outside the cells, where the fill does not reach.
  draw_frame_lines(ctx, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 2, 4);
}

void draw_cell_box(MaskContext& ctx, int32_t row1, int32_t column1, int32_t row2,
                   int32_t column2, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2,
                   int32_t colour, int32_t mode) {
  const ScreenSettings& s = ctx.screen;
  const int32_t rows = s.screen_known() ? s.rows : 25;
  const int32_t maxx = s.screen_known() ? s.x_max : 639, maxy = s.screen_known() ? s.y_max : 349;
  // Offsets from a cell's top left to about its middle: with 640 by 350 pixels and 25 rows, cx is
  // 4 and cy is 14 / 2 - 1 = 6.
  const int32_t cx = (maxx + 1) / 160, cy = (maxy + 1) / rows / 2 - 1;
  int32_t l1, r1, t1, b1, l2, r2, t2, b2;
  cell_to_pixel(ctx, column1, 1, l1, r1, row1, t1, b1);
  cell_to_pixel(ctx, column2, 1, l2, r2, row2, t2, b2);
  const int32_t x1 = l1 + dx1 + cx, y1 = t1 + dy1 + cy;
  const int32_t x2 = l2 + dx2 + cx, y2 = t2 + dy2 + cy;
  // A positive mode is also handed on as the line mode; zero or less fills the area instead,
  // without the clamping of fill_cells.
  if (mode > 0) {
    draw_frame_lines(ctx, x1, y1, x2, y2, colour, mode);
  } else {
    devices::fill_rect(ctx.gfx(), int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2),
                       int16_t(s.real_colour(colour)));
  }
}

void draw_screen_border(MaskContext& ctx) {
  const ScreenSettings& s = ctx.screen;
  draw_frame_lines(ctx, s.x_min, s.y_min, s.x_max, s.y_max, 3, 4);
  draw_frame_lines(ctx, s.x_min + 1, s.y_min + 1, s.x_max - 1, s.y_max - 1, 3, 4);
}

}  // namespace masklib
