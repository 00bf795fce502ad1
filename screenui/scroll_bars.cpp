/*
 * Converts text cells to pixels and draws, moves and measures the vertical scroll bar of a list.
 * Each call works out the bar's geometry afresh from the list's size and place; the slider's top
 * is the one thing kept between calls, in ctx.scroll_bar. A full draw sets that top, and later
 * redraws, marks and moves start from it, so the full draw has to come first. Moves run both ways:
 * list lines are turned into pixels, or a pixel move is turned back into the first visible entry.
 */
#include "screenui/scroll_bars.h"

#include <algorithm>

#include "devices/graphics.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"

namespace screenui {

namespace {

int16_t cint(float v) {
  return runtime::cint(double(v));
}

// The bar's geometry for one list, computed anew on every call in single precision.
struct Bar {
  int16_t x1, x2;
  int16_t track_top, track_bottom;
  float track;     // T: track height in pixels
  int16_t h;       // slider height by the list's proportion (may be below 13)
  int16_t height;  // H: the slider as drawn, at least 13
  float scale;     // r: shrinks the slider's travel when it is drawn taller than h
  int16_t toprow, rows, count;

  // Pixel top of the slider when entry first heads the window. With toprow 5, 12 rows, 50 entries
  // and scale 1, entry 1 gives 14 x 4 = 56 and entry 6 gives 14 x (4 + 5 x 10 / 50) = 70.
  int16_t top(int first) const {
    return cint(14.0f *
                (float(toprow - 1) + scale * float(first - 1) * float(rows - 2) / float(count)));
  }
};

Bar bar_geometry(int16_t col, int16_t toprow, int16_t count, int16_t rows) {
  Bar b{};
  b.x1 = int16_t(8 * col - 7);
  b.x2 = int16_t(b.x1 + 14);
  b.track = 14.0f * float(rows - 2);
  b.track_top = int16_t(14 * (toprow - 1));
  // The last pixel of the rows - 2 track rows: toprow 5 and 12 rows give a track from 56 to 195,
  // 140 pixels high.
  b.track_bottom = int16_t(14 * (toprow - 1) + 14 * rows - 29);
  b.h = cint(14.0f * float(rows) * float(rows - 2) / float(count) - 2.0f);
  b.height = std::max<int16_t>(b.h, 13);
  // With 12 rows and 200 entries h is 6 but 13 pixels are drawn; the scale 140 / 147 takes the 7
  // extra pixels out of the travel, so the last window still ends inside the track.
  b.scale = b.track / (b.track + float(std::max(0, 13 - b.h)));
  b.toprow = toprow;
  b.rows = rows;
  b.count = count;
  return b;
}

// Lists that have a bar: at least one entry and three lines (the arrows and a track).
bool has_bar(int16_t count, int16_t rows) {
  // These limits also keep count and rows - 2, both used as divisors, from being zero.
  return count >= 1 && rows >= 3;
}

void fill(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  devices::fill_rect(ctx.gfx(), ax, ay, bx, by, colour);
}

void xor_line(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  const int16_t solid = 1, xor_on = 1;
  devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
}

void draw_slider(ProgramContext& ctx, const Bar& b, int16_t sy1, int16_t sy2) {
  fill(ctx, b.x1, sy2 - 1, b.x2, sy1 + 1, colour_entry(ctx, 2));
  const int16_t left = int16_t(b.x1 - 1);
  draw_3d_box(ctx, left, sy2, b.x2, sy1, colour_entry(ctx, 2), colour_entry(ctx, 10),
              colour_entry(ctx, 9));
  draw_rectangle_outline(ctx, left, sy2, b.x2, sy1, colour_entry(ctx, 11));
}

void draw_slider_mark(ProgramContext& ctx, const Bar& b, int16_t sy1, int16_t sy2) {
  // A slider of 13 or 14 pixels has too little room for the 8-pixel arrows and gets a small block
  // at its centre instead.
  if (sy2 - sy1 <= 14) {
    const int16_t xm = cint(float(b.x1 + b.x2) * 0.5f), ym = cint(float(sy1 + sy2) * 0.5f);
    if (ym > 0) fill(ctx, xm - 1, ym - 2, xm + 1, ym, colour_entry(ctx, 1));
    return;
  }
  const int16_t x = cint(float(b.x1 + b.x2) * 0.5f - 4.0f),
                y = cint(float(sy1 + sy2) * 0.5f + 3.0f);
  draw_list_mark(ctx, x, y, colour_entry(ctx, 1));
}

void move_slider(ProgramContext& ctx, const Bar& b, int16_t& first, int16_t& delta, int16_t mode) {
  int16_t& remembered = ctx.scroll_bar.remembered_top;
  int16_t sy1 = remembered;
  if (first != 0 && mode == 3) {
    // Lines become pixels: the distance between the slider places of the two entries.
    if (remembered == 0) sy1 = b.top(first);
    // Here first must still be the old entry. The distance is taken from the slider's actual top,
    // so a slider left between two entries by a pixel move still lands on the target's place.
    delta = int16_t(b.top(first + delta) - sy1);
  }
  const int16_t sy2 = int16_t(sy1 + b.height);

  const int bottom = 14 * (b.toprow + b.rows) - 43;
  bool at_end = false;
  if (delta > 0) {
    if (sy2 + delta > bottom) delta = int16_t(bottom - sy2);
    // This also holds when the slider already stood at the bottom and the limit cut delta to 0.
    at_end = sy2 + delta == bottom;
  } else if (delta < 0 && sy1 + delta < b.track_top) {
    delta = int16_t(b.track_top - sy1);
  }

  const int16_t new_top = int16_t(sy1 + delta);
  if (delta != 0) {
    const int16_t width = int16_t(b.x2 - b.x1), height = int16_t(sy2 - sy1 + 1), replace = 0;
    // The copy has to come before the fills below, because the band they clear is part of the old
    // slider.
    devices::copy_screen_rect(ctx.gfx(), b.x1, sy1, b.x1, new_top, width, height, replace);
    const int16_t track = colour_entry(ctx, 9), edge = colour_entry(ctx, 11);
    if (delta > 0) {
      // The band the slider left above its new top becomes track again.
      fill(ctx, b.x1, new_top, b.x2, sy1, track);
      // The fill also covered the right edge and the slider's new top line, so both are drawn
      // again.
      xor_line(ctx, b.x2, new_top, b.x2, sy1, edge);
      xor_line(ctx, b.x1, new_top, b.x2, new_top, edge);
    } else {
      // Here delta is negative, so sy2 + delta is the slider's new bottom and the cleared band
      // lies below it.
      fill(ctx, b.x1, sy2, b.x2, sy2 + delta, track);
      xor_line(ctx, b.x2, sy2, b.x2, sy2 + delta, edge);
      xor_line(ctx, b.x1, sy2 + delta, b.x2, sy2 + delta, edge);
    }
  }

  if (mode != 3) {
    PointerState& p = ctx.common.pointer;
    p.PtrX = int16_t(b.x2 + 1);
    p.PtrY = cint(float(new_top) + float(sy2 - new_top) * 0.5f);
  }
  if (mode == 0 || mode == 4) {
    // The inverse of Bar::top: with toprow 5, 12 rows, 50 entries and scale 1, a top of 70 gives
    // (5 - 5 + 1) x 50 / 10 + 1 = entry 6.
    first = cint((float(new_top) / 14.0f - float(b.toprow) + 1.0f) * float(b.count) /
                     (float(b.rows - 2) * b.scale) +
                 1.0f);
    // Rounding can overshoot at the end: 200 entries on 12 rows from row 5 have their lowest top
    // at 182, which computes to entry 190, while the last full window starts at 189.
    if (at_end) first = int16_t(b.count - b.rows + 1);
  }
  remembered = new_top;
}

}  // namespace

void cells_to_pixel_rect(ProgramContext& ctx, const int16_t& col, const int16_t& width, int16_t& x1,
                         int16_t& x2, const int16_t& row, int16_t& y1, int16_t& y2) {
  const PointerState& p = ctx.common.pointer;
  const float w = float(p.PtrXMax) + 1.0f, h = float(p.PtrYMax) + 1.0f;
  // Without a row count yet the screen's 25 rows are meant.
  const float rows = p.TextRows > 0 ? float(p.TextRows) : 25.0f;
  // With the usual limits, column 10, width 3 and row 2 give x 72 to 95 and y 14 to 27; both ends
  // belong to the cells.
  x1 = cint(float(col - 1) * w / 80.0f);
  x2 = cint(float(x1) + float(width) * w / 80.0f - 1.0f);
  y1 = cint(float(row - 1) * h / rows);
  y2 = cint(float(y1) + h / rows - 1.0f);
}

void draw_list_window(ProgramContext& ctx, const int16_t& col, const int16_t& toprow,
                      const int16_t& count, const int16_t& rows, int16_t& first, int16_t& delta,
                      int16_t& mode) {
  if (!has_bar(count, rows)) return;
  const Bar b = bar_geometry(col, toprow, count, rows);
  int16_t& remembered = ctx.scroll_bar.remembered_top;

  if (delta == 0 && mode <= 2) {
    int16_t sy1;
    if (mode == 0) {
      fill(ctx, b.x1, b.track_top, b.x2, b.track_bottom, colour_entry(ctx, 9));
      const int16_t left = int16_t(b.x1 - 1);
      draw_rectangle_outline(ctx, left, b.track_bottom, b.x2, b.track_top, colour_entry(ctx, 11));
      sy1 = b.top(first);
      remembered = sy1;
    } else if (mode == 2) {
      draw_slider_mark(ctx, b, remembered, int16_t(remembered + b.height));
      return;
    } else {
      sy1 = remembered;
      delta = 0;
      // The caller's mode is now 0, so its next call with a delta moves the slider by pixels, and
      // one without a delta draws the whole bar.
      mode = 0;
    }
    draw_slider(ctx, b, sy1, int16_t(sy1 + b.height));
    return;
  }
  // Mode 3 with delta 0 also comes here and settles the slider on the place of entry first.
  if (mode == 0 || mode == 3 || mode == 4) move_slider(ctx, b, first, delta, mode);
}

void scrollbar_geometry(ProgramContext& /*ctx*/, const int16_t& col, const int16_t& toprow,
                        const int16_t& count, const int16_t& rows, const int16_t& first,
                        int16_t& x1, int16_t& y2, int16_t& x2, int16_t& y1) {
  if (!has_bar(count, rows)) return;
  const Bar b = bar_geometry(col, toprow, count, rows);
  x1 = b.x1;
  x2 = b.x2;
  // Taken from first and not from the remembered top, so after a pixel move it can differ slightly
  // from the slider on screen.
  y1 = b.top(first);
  y2 = int16_t(y1 + b.height);
}

void draw_list_mark(ProgramContext& ctx, const int16_t& x, const int16_t& y,
                    const int16_t& colour) {
  xor_line(ctx, x + 2, y, x + 2, y - 7, colour);
  xor_line(ctx, x + 2, y, x, y - 2, colour);
  // A single pixel that fills the corner between the arrow's stem and its slanted stroke; the up
  // arrow gets the same below.
  xor_line(ctx, x + 1, y - 2, x + 1, y - 2, colour);
  xor_line(ctx, x + 5, y - 7, x + 5, y, colour);
  xor_line(ctx, x + 5, y - 7, x + 7, y - 5, colour);
  xor_line(ctx, x + 6, y - 5, x + 6, y - 5, colour);
}

}  // namespace screenui
