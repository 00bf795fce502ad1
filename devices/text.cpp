/*
 * Draws characters, a cursor bar and a logo straight into the planes of an emulated VGA adapter.
 * The public text functions settle the count and flags and pass them to one of two loops:
 * draw_aligned writes a glyph row as one byte, draw_at goes pixel by pixel from any x. ROM glyphs
 * are read through addresses cached in the graphics state, the library's own from an array.
 * Drawing runs in write mode 2, where the byte written is a colour and the bit mask selects
 * pixels, and then returns to mode 0.
 */
#include "devices/text.h"

#include <algorithm>

#include "platform/machine.h"

namespace devices {

namespace {

// INT 10h 1130h: BH 3 the 8x8 table, BH 2 the 8x14 table; each fetched once.
uint32_t font_linear(const GraphicsContext& g, bool tall) {
  // The addresses stay in the shared graphics state, so a font address that changes after the
  // first use is not noticed.
  GraphicsState& s = g.state;
  if (tall) {
    if (!s.font8x14_known) {
      s.font8x14 = g.machine.bios().font_address(2);
      s.font8x14_known = true;
    }
    return s.font8x14.linear();
  }
  if (!s.font8x8_known) {
    s.font8x8 = g.machine.bios().font_address(3);
    s.font8x8_known = true;
  }
  return s.font8x8.linear();
}

int text_count(std::string_view text, int16_t count) {
  // For a text of 12 characters, a count of 50 gives 12 and -3 gives 0. The drawing loops index
  // text without a check of their own.
  return std::clamp<int>(count, 0, int(text.size()));
}

// Glyph rows at byte-aligned cells: each row is a latch read and a write of the background
// under the full mask (opaque only), then a latch read and a write of the foreground under
// the glyph row as mask. Instantiated per font and opaque flag to keep the row loop short.
template <bool kTall, bool kOpaque>
void draw_aligned(const GraphicsContext& g, int y, int x, std::string_view text, int count) {
  if (count <= 0) return;
  const uint32_t font = font_linear(g, kTall);
  constexpr int kHeight = kTall ? 14 : 8;
  platform::MemoryBus& memory = g.machine.memory();
  platform::vga::Adapter& vga = g.machine.vga();
  const uint8_t fg = g.state.foreground, bg = g.state.background;
  // The low three bits of x are dropped: x = 19 starts in byte column 2, at pixel 16. Offsets are
  // kept to 16 bits and so wrap inside the 64 KB plane.
  uint16_t start = uint16_t(y * kBytesPerLine + (x >> 3));
  gc_write_mode2(g);
  for (int i = 0; i < count; ++i, start = uint16_t(start + 1)) {
    // The cast to uint8_t keeps codes from 80h up positive where char is signed: C9h gives glyph
    // 201, which is 1,608 bytes into the 8x8 table.
    const uint32_t glyph = font + uint32_t(uint8_t(text[size_t(i)])) * uint32_t(kHeight);
    uint16_t at = start;
    if constexpr (!kTall) {
      draw_margin_rows(g, at, kOpaque);
      at = uint16_t(at + 2 * kBytesPerLine);
    }
    for (int row = 0; row < kHeight; ++row, at = uint16_t(at + kBytesPerLine)) {
      // In the small font a row of 81h becomes C0h after the rotation below.
      uint8_t bits = memory.read(glyph + uint32_t(row));
      // The small font sits one pixel right; its last column wraps to the first.
      if constexpr (!kTall) bits = uint8_t(bits >> 1 | bits << 7);
      if constexpr (kOpaque) {
        // The mask may still hold the previous glyph row, so it is opened again to let the
        // background fill all eight pixels.
        gc_mask(g, 0xFF);
        vga.read(at);
        vga.write(at, bg);
      }
      gc_mask(g, bits);
      // This read puts the background just written into the latches. Pixels that the mask shuts
      // out are written back from there; without it they would return to what the screen held
      // before.
      vga.read(at);
      vga.write(at, fg);
    }
    if constexpr (!kTall) draw_margin_rows(g, at, kOpaque);
  }
  gc_write_mode0(g);
}

void draw_aligned(const GraphicsContext& g, int y, int x, std::string_view text, int count,
                  bool opaque, bool tall) {
  if (tall)
    opaque ? draw_aligned<true, true>(g, y, x, text, count)
           : draw_aligned<true, false>(g, y, x, text, count);
  else
    opaque ? draw_aligned<false, true>(g, y, x, text, count)
           : draw_aligned<false, false>(g, y, x, text, count);
}

// Glyph pixels one by one at any pixel position. glyph_at gives a glyph row's byte.
template <class GlyphRow>
void draw_at(const GraphicsContext& g, int y, int x, std::string_view text, int count, bool opaque,
             GlyphRow glyph_row) {
  if (count <= 0) return;
  platform::vga::Adapter& vga = g.machine.vga();
  const uint8_t fg = g.state.foreground, bg = g.state.background;
  gc_write_mode2(g);
  for (int i = 0; i < count; ++i, x += 8) {
    uint8_t code = uint8_t(text[size_t(i)]);
    for (int row = 0; row < 8; ++row) {
      uint8_t bits = glyph_row(code, row);
      for (int column = 0; column < 8; ++column) {
        bool set = bits >> (7 - column) & 1;
        if (!set && !opaque) continue;
        // No mask is set in this loop, so pixel_address has to select the pixel's bit as well as
        // give its byte. The read that follows preserves the other seven pixels.
        uint16_t at = pixel_address(g, x + column, y + row);
        vga.read(at);
        vga.write(at, set ? fg : bg);
      }
    }
  }
  gc_write_mode0(g);
}

}  // namespace

void draw_margin_rows(const GraphicsContext& g, uint16_t offset, bool opaque) {
  if (!opaque) return;
  platform::vga::Adapter& vga = g.machine.vga();
  gc_mask(g, 0xFF);
  for (int i = 0; i < 2; ++i, offset = uint16_t(offset + kBytesPerLine)) {
    vga.read(offset);
    vga.write(offset, g.state.background);
  }
}

void draw_text_bios8(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                     std::string_view text, const int16_t& count, const int16_t& opaque) {
  draw_aligned(g, y, x, text, text_count(text, count), opaque != 0, false);
}

void draw_text_bios8(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                     std::string_view text, const int16_t& opaque) {
  draw_aligned(g, y, x, text, int(text.size()), opaque != 0, false);
}

void draw_text_bios14(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                      std::string_view text, const int16_t& count, const int16_t& opaque) {
  draw_aligned(g, y, x, text, text_count(text, count), opaque != 0, true);
}

void draw_text_bios14(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                      std::string_view text, const int16_t& opaque) {
  draw_aligned(g, y, x, text, int(text.size()), opaque != 0, true);
}

namespace {

void rom8_at(const GraphicsContext& g, int y, int x, std::string_view text, int count,
             bool opaque) {
  // draw_at makes the same test, but stopping here also avoids the font lookup when there is
  // nothing to draw.
  if (count <= 0) return;
  uint32_t font = font_linear(g, false);
  platform::MemoryBus& memory = g.machine.memory();
  draw_at(g, y, x, text, count, opaque,
          [&](uint8_t code, int row) { return memory.read(font + code * 8u + uint32_t(row)); });
}

void own8_at(const GraphicsContext& g, int y, int x, std::string_view text, int count,
             bool opaque) {
  const std::array<uint8_t, 2048>& font = own_font8();
  // The highest index is 255 * 8 + 7 = 2,047, the last byte of the array, so a character code
  // needs no range check.
  draw_at(g, y, x, text, count, opaque,
          [&](uint8_t code, int row) { return font[code * 8u + size_t(row)]; });
}

}  // namespace

void draw_text_bios8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& count, const int16_t& opaque) {
  rom8_at(g, y, x, text, text_count(text, count), opaque != 0);
}

void draw_text_bios8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& opaque) {
  rom8_at(g, y, x, text, int(text.size()), opaque != 0);
}

void draw_text_font8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& count, const int16_t& opaque) {
  own8_at(g, y, x, text, text_count(text, count), opaque != 0);
}

void draw_text_font8_at(const GraphicsContext& g, const int16_t& y, const int16_t& x,
                        std::string_view text, const int16_t& opaque) {
  own8_at(g, y, x, text, int(text.size()), opaque != 0);
}

void draw_text_cursor(const GraphicsContext& g, const int16_t& row, const int16_t& column,
                      const int16_t& colour) {
  platform::vga::Adapter& vga = g.machine.vga();
  int x = (column - 1) * 8, y = (row - 1) * 14 + 2;
  // The colour is combined with the latched screen byte, so drawing the same bar a second time
  // brings back the old picture.
  gc_out(g, kGcDataRotate, kFunctionXor);
  gc_write_mode2(g);
  gc_mask(g, 0xFF);
  uint16_t at = uint16_t(y * kBytesPerLine + (x >> 3));
  for (int line = 0; line < 9; ++line, at = uint16_t(at + kBytesPerLine)) {
    vga.read(at);
    vga.write(at, uint8_t(colour));
  }
  // The adapter keeps this setting, so leaving it at exclusive or would mix later drawing with
  // what is on the screen.
  gc_out(g, kGcDataRotate, kFunctionReplace);
  gc_write_mode0(g);
}

void draw_logo_mark(const GraphicsContext& g, const int16_t& x, const int16_t& y) {
  platform::vga::Adapter& vga = g.machine.vga();
  gc_write_mode2(g);
  for (int row = 0; row < 18; ++row)
    for (int bit = 0; bit < 24; ++bit) {
      // Row 2, bit 10 reads byte 7 and shifts it right by 5. Clear bits are skipped, so the screen
      // shows through the mark.
      if (!(kLogoMark[size_t(row * 3 + bit / 8)] >> (7 - bit % 8) & 1)) continue;
      uint16_t at = pixel_address(g, x + bit, y + row);
      vga.read(at);
      vga.write(at, g.state.foreground);
    }
  gc_write_mode0(g);
}

void home_text_cursor(const GraphicsContext& g) {
  g.machine.bios().set_cursor(0, 0, 0);
}

}  // namespace devices
