/*
 * Draws dashed lines one pixel at a time in write mode 2. Horizontal and vertical lines take plain
 * loops, the others an integer error term, and all share one pattern position that advances with
 * every pixel.
 */
#include <cstdlib>
#include <utility>

#include "devices/graphics.h"
#include "platform/machine.h"

namespace devices {

// The read fills the latches, which keep the byte's other seven pixels and supply the old pixel
// for exclusive or.
void plot_styled_pixel(const GraphicsContext& g, int x, int y, uint8_t colour) {
  uint16_t at = pixel_address(g, x, y);
  g.machine.vga().read(at);
  g.machine.vga().write(at, colour);
}

void draw_line(const GraphicsContext& g, const int16_t& x1_, const int16_t& y1_, const int16_t& x2_,
               const int16_t& y2_, const int16_t& colour_, const int16_t& style,
               const int16_t& xor_) {
  if (style < 0 || style >= int(g.state.line_styles.size())) return;
  int x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  uint16_t pattern = g.state.line_styles[size_t(style)];
  uint8_t colour = uint8_t(colour_);
  int bit = 15;  // the pattern bit of the next pixel position, drawn or not
  auto plot = [&](int x, int y) {
    if (pattern >> bit & 1) plot_styled_pixel(g, x, y, colour);
    // Adding 15 modulo 16 steps one bit down and wraps from 0 to 15, also for gaps.
    bit = (bit + 15) & 15;
  };

  gc_out(g, kGcDataRotate, xor_ != 0 ? kFunctionXor : kFunctionReplace);
  gc_write_mode2(g);
  if (x1 == x2) {
    if (y2 < y1) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y) plot(x1, y);
  } else if (y1 == y2) {
    for (int x = x1; x <= x2; ++x) plot(x, y1);
  } else {
    int dx = x2 - x1, dy = std::abs(y2 - y1);
    int ystep = y2 > y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dy <= dx) {
      // The sign of d decides whether y steps too: dx = 4, dy = 2 gives y offsets 0, 1, 1, 2, 2.
      int d = 2 * dy - dx;
      plot(x, y);
      while (x < x2) {
        ++x;
        if (d >= 0) {
          d += 2 * (dy - dx);
          y += ystep;
        } else {
          d += 2 * dy;
        }
        plot(x, y);
      }
    } else {
      int d = 2 * dx - dy;
      plot(x, y);
      while (y != y2) {
        y += ystep;
        if (d >= 0) {
          d += 2 * (dx - dy);
          ++x;
        } else {
          d += 2 * dx;
        }
        plot(x, y);
      }
    }
  }
  gc_write_mode0(g);
  gc_out(g, kGcDataRotate, kFunctionReplace);
}

}  // namespace devices
