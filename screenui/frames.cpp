/*
 * Draws a window frame as three nested rings, then the optional separator and bottom line, all
 * through xor_line. draw_frame first reduces the style word to its plain row count and leaves that
 * in the caller's variable, so a second call meant to erase the frame needs the original style set
 * again.
 */
#include "screenui/frames.h"

#include "devices/graphics.h"
#include "screenui/boxes.h"

namespace screenui {

namespace {

void xor_line(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  const int16_t solid = 1, xor_on = 1;
  devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
}

}  // namespace

void draw_frame(ProgramContext& ctx, const int16_t& row, const int16_t& col, const int16_t& rows,
                const int16_t& cols, int16_t& style) {
  int extra = 0;
  bool bottom_line = false;
  if (style >= 100) {
    // 103 becomes 3, and -103 in the next branch becomes 3 too; 100 becomes 0, which gives the
    // bottom line without a separator.
    style = int16_t(style - 100);
    extra = 1;
    bottom_line = true;
  } else if (style <= -100) {
    style = int16_t(-style - 100);
    extra = 4;
    bottom_line = true;
  } else if (style < 0) {
    style = int16_t(-style);
    extra = 4;
  }

  int x0 = col * 8 - 2, y0 = row * 14 - 21, w = cols * 8 - 5, h = rows * 14 - 6 + extra;
  const int ring_colours[3] = {colour_entry(ctx, 1), colour_entry(ctx, 9), colour_entry(ctx, 1)};
  for (const int colour : ring_colours) {
    const int16_t c = int16_t(colour);
    xor_line(ctx, x0, y0, x0 + w, y0, c);
    xor_line(ctx, x0, y0, x0, y0 + h, c);
    xor_line(ctx, x0, y0 + h, x0 + w, y0 + h, c);
    xor_line(ctx, x0 + w, y0 + h, x0 + w, y0, c);
    // The next ring starts one pixel further in, so both sizes shrink by two to keep it centred.
    ++x0;
    ++y0;
    w -= 2;
    h -= 2;
  }

  if (style != 0) {
    const int y = (row + style) * 14 - 8;
    xor_line(ctx, col * 8, y, col * 8 + cols * 8 - 9, y, colour_entry(ctx, 1));
  }
  if (bottom_line) {
    const int y = (row + rows) * 14 - 43;
    xor_line(ctx, col * 8 + 1, y, (col + cols) * 8 - 10, y, colour_entry(ctx, 10));
  }
}

}  // namespace screenui
