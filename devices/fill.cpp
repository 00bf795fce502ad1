/*
 * Fills and recolours rectangles through the graphics controller's registers, and stores the text
 * colours. The fill works on whole byte columns, with edge masks for the partial ones, while
 * recolouring tests and rewrites one pixel at a time. Both put their corners in order first and
 * return the registers they change to the default drawing state.
 */
#include <utility>

#include "devices/graphics.h"
#include "platform/machine.h"

namespace devices {

void fill_rect(const GraphicsContext& g, const int16_t& x1_, const int16_t& y1_, const int16_t& x2_,
               const int16_t& y2_, const int16_t& colour) {
  int x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  platform::vga::Adapter& vga = g.machine.vga();

  // Set/reset gives every written bit the colour, whatever the processor writes.
  gc_out(g, kGcSetReset, uint8_t(colour & 0x0F));
  gc_out(g, kGcEnableSetReset, 0x0F);
  seq_out(g, kSeqMapMask, 0x0F);
  // Leaves the bit-mask register selected, because gc_mask writes only the data port; a gc_out in
  // between would send later masks to another register.
  g.machine.ports().out(kGcIndex, kGcBitMask);

  int first = x1 >> 3, last = x2 >> 3;
  // For x1 = 10 and x2 = 20, first is 1, last is 2, left is 3Fh and right is F8h.
  uint8_t left = uint8_t(0xFF >> (x1 & 7));
  uint8_t right = uint8_t(0xFF << (7 - (x2 & 7)));
  auto edge = [&](int column, uint8_t mask) {
    gc_mask(g, mask);
    uint16_t at = uint16_t(y1 * kBytesPerLine + column);
    for (int y = y1; y <= y2; ++y, at = uint16_t(at + kBytesPerLine)) {
      // The read loads the latches, from which the write takes the pixels outside the mask;
      // without it they would be overwritten with stale data.
      vga.read(at);
      vga.write(at, 0xFF);
    }
  };
  if (first == last) {
    // Starts and ends inside one byte column: only the bits from x1 to x2.
    edge(first, uint8_t(left & right));
  } else {
    // A complete edge byte stays in the middle run. If both edges are partial and adjacent, first
    // passes last and the run is skipped.
    if (left != 0xFF) edge(first++, left);
    if (right != 0xFF) edge(last--, right);
    if (first <= last) {
      gc_mask(g, 0xFF);
      uint32_t whole = uint32_t(last - first + 1);
      uint16_t at = uint16_t(y1 * kBytesPerLine + first);
      if (whole == kBytesPerLine) {  // full scan lines: the band is one run of bytes
        vga.write_string(at, whole * uint32_t(y2 - y1 + 1), 0xFF);
      } else {
        for (int y = y1; y <= y2; ++y, at = uint16_t(at + kBytesPerLine))
          vga.write_string(at, whole, 0xFF);
      }
    }
  }
  gc_mask(g, 0xFF);
  gc_out(g, kGcEnableSetReset, 0);
}

void set_colors(const GraphicsContext& g, const int16_t& foreground, const int16_t& background) {
  g.state.foreground = uint8_t(foreground);
  g.state.background = uint8_t(background);
}

void recolor_rect(const GraphicsContext& g, const int16_t& x1_, const int16_t& y1_,
                  const int16_t& x2_, const int16_t& y2_, const int16_t& old_colour,
                  const int16_t& new_colour) {
  int x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  platform::vga::Adapter& vga = g.machine.vga();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      PixelAddress a = pixel_address_mask(x, y);
      int pixel = 0;
      // Plane 3 is read first so that plane 0 ends in bit 0: set bits in planes 2 and 0 give 5.
      for (int plane = 3; plane >= 0; --plane) {
        gc_out(g, kGcReadMapSelect, uint8_t(plane));
        pixel = pixel << 1 | ((vga.read(a.offset) & a.mask) ? 1 : 0);
      }
      if (pixel != old_colour) continue;
      gc_write_mode2(g);
      gc_mask(g, a.mask);
      vga.read(a.offset);
      vga.write(a.offset, uint8_t(new_colour));
      gc_write_mode0(g);
    }
  gc_out(g, kGcReadMapSelect, 0);
}

}  // namespace devices
