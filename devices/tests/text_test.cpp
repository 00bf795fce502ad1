/*
 * Draws text, a cursor bar and a logo mark on a simulated 16-colour screen and compares the pixels
 * with what the font and mark tables predict. Most tests set the colours first, since the drawing
 * routines take them from the shared graphics state, and several scramble the screen beforehand so
 * that stray writes show. Text routines take y before x, the logo mark x before y. Opaque text
 * paints the second colour behind the glyph; transparent text leaves the old pixels there.
 */
#include "devices/text.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/graphics.h"
#include "devices/tests/screen_fixture.h"
#include "platform/bios/fonts.h"

namespace devices {
namespace {

using testing::Planes;
using TextTest = testing::ScreenTest;

// Rotates instead of shifting, so the glyph's rightmost pixel wraps to the left edge of its own
// cell: 0x81 becomes 0xC0.
uint8_t ror1(uint8_t b) {
  return uint8_t(b >> 1 | b << 7);
}

// Byte-aligned cells: x is rounded down to its byte column; the small font's glyph lies one
// pixel right of its ROM position (rows 2-9 of a 12-line cell), the large one fills 14 lines.
TEST_F(TextTest, ByteAlignedTextInBothFontsTransparentAndOpaque) {
  struct Case {
    bool tall;
    int16_t opaque;
    int16_t x;
  };
  for (const Case& c : {Case{false, 0, 13}, Case{false, 1, 8}, Case{false, 1, 15}, Case{true, 0, 8},
                        Case{true, 1, 12}}) {
    // The area is larger than the three cells, so a write outside them changes a pixel that is
    // compared below.
    scramble(0, 0, 100, 40);
    Planes before = planes();
    set_colors(gfx, int16_t(14), int16_t(1));
    const std::string text = "A\x84g";
    int16_t y = 5;
    if (c.tall)
      draw_text_bios14(gfx, y, c.x, text, c.opaque);
    else
      draw_text_bios8(gfx, y, c.x, text, c.opaque);
    const int height = c.tall ? 14 : 12;
    for (int py = 0; py <= 40; ++py)
      for (int px = 0; px <= 100; ++px) {
        uint8_t bit = uint8_t(0x80 >> (px & 7));
        int old = 0;
        for (int p = 3; p >= 0; --p)
          old = old << 1 | ((before[size_t(p)][size_t(py * 80 + px / 8)] & bit) ? 1 : 0);
        int want = old;
        // Pixels left of the text give cell -1, because px / 8 is 0 there, and so keep their old
        // colour.
        int cell = px / 8 - 1, row = py - y;  // every case draws from byte column 1
        if (cell >= 0 && cell < 3 && row >= 0 && row < height) {
          // Without the cast, '\x84' could be negative where char is signed and index in front of
          // the font table.
          uint8_t code = uint8_t(text[size_t(cell)]);
          uint8_t bits = 0;
          if (c.tall)
            bits = platform::bios::kFont8x14[code * 14 + row];
          else if (row >= 2 && row < 10)
            bits = ror1(platform::bios::kFont8x8[code * 8 + row - 2]);
          if (bits & bit)
            want = 14;
          else if (c.opaque)
            want = 1;
        }
        ASSERT_EQ(pixel(px, py), want) << (c.tall ? "8x14" : "8x8") << " opaque " << c.opaque
                                       << " x " << c.x << " at " << px << "," << py;
      }
    expect_default_state();
  }
}

// Glyph rows of the 8 x 8 cell at (x, y): one byte a row, bit 7 the pixel at x.
std::array<uint8_t, 8> rows_at(TextTest& t, int x, int y) {
  std::array<uint8_t, 8> out{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (t.pixel(x + c, y + r) == 15) out[size_t(r)] |= uint8_t(0x80 >> c);
  return out;
}

TEST_F(TextTest, PixelPositionedTextInTheRomAndTheOwnFont) {
  set_colors(gfx, int16_t(15), int16_t(2));
  const std::string text = "A\x84\xE1\xDB";
  // The ROM font goes to y 3, x 13 and the own font to y 30, x 5. Neither x is a multiple of 8, so
  // each glyph spans two byte columns.
  draw_text_bios8_at(gfx, int16_t(3), int16_t(13), text, int16_t(1));
  draw_text_font8_at(gfx, int16_t(30), int16_t(5), text, int16_t(0));
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t code = uint8_t(text[i]);
    std::array<uint8_t, 8> rom{};
    for (int r = 0; r < 8; ++r) rom[size_t(r)] = platform::bios::kFont8x8[code * 8 + r];
    EXPECT_EQ(rows_at(*this, 13 + 8 * int(i), 3), rom) << "ROM glyph " << int(code);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (!(rom[size_t(r)] & (0x80 >> c))) {
          // These are the pixels the glyph leaves clear; opaque text must show the background
          // colour 2 there.
          ASSERT_EQ(pixel(13 + 8 * int(i) + c, 3 + r), 2);
        }
  }
  using Rows = std::array<uint8_t, 8>;
  EXPECT_EQ(rows_at(*this, 5, 30), (Rows{0x18, 0x24, 0x24, 0x24, 0x3C, 0x24, 0x24, 0x00}));
  EXPECT_EQ(rows_at(*this, 13, 30), (Rows{0x24, 0x00, 0x3C, 0x04, 0x3C, 0x6C, 0x36, 0x00}));
  EXPECT_EQ(rows_at(*this, 21, 30), (Rows{0x00, 0x78, 0x4C, 0x78, 0x4C, 0x78, 0x40, 0x40}));
  EXPECT_EQ(rows_at(*this, 29, 30), (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Transparent: the cell's other pixels stay black.
  EXPECT_EQ(pixel(5, 30), 0);
  expect_default_state();
}

TEST_F(TextTest, OwnFontHasNarrowCapitalsAndTheGermanLetters) {
  const std::array<uint8_t, 2048>& font = own_font8();
  int four_wide = 0;
  for (int c = 'A'; c <= 'Z'; ++c) {
    // Collects the columns used by any row of the letter. Mask 0x81 stands for the two outer
    // columns and 0x3C for the middle four, so a letter that fits in 0x3C is at most four pixels
    // wide.
    uint8_t cols = 0;
    for (int r = 0; r < 8; ++r) cols |= font[size_t(c * 8 + r)];
    EXPECT_EQ(cols & 0x81, 0) << char(c) << " reaches the outer columns";
    if ((cols & ~0x3C) == 0) ++four_wide;
  }
  EXPECT_GE(four_wide, 18);
  // Blank codes, and the German letters differ from each other and from their base letters.
  for (int code : {0x00, 0x20, 0xFF})
    for (int r = 0; r < 8; ++r) EXPECT_EQ(font[size_t(code * 8 + r)], 0) << code;
  auto glyph = [&](int code) {
    // The explicit length keeps zero rows, which would otherwise end the string early, and makes
    // whole glyphs comparable.
    return std::string(reinterpret_cast<const char*>(&font[size_t(code * 8)]), 8);
  };
  const int german[][2] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}, {0x8E, 'A'},
                           {0x99, 'O'}, {0x9A, 'U'}, {0xE1, 's'}};
  for (const auto& [letter, base] : german) {
    EXPECT_NE(glyph(letter), glyph(base)) << letter;
    for (const auto& [other, unused] : german)
      if (other != letter) {
        EXPECT_NE(glyph(letter), glyph(other)) << letter << " " << other;
      }
  }
  // The ROM's umlaut is not the own font's.
  std::string rom8(reinterpret_cast<const char*>(platform::bios::kFont8x8 + 0x84 * 8), 8);
  EXPECT_NE(glyph(0x84), rom8);
}

TEST_F(TextTest, CountsOfTheCountedForm) {
  struct Case {
    // A negative count draws nothing, and a count of 9 stops at the three characters of the
    // string.
    int16_t count;
    int cells;
  };
  set_colors(gfx, int16_t(7), int16_t(3));  // the opaque forms paint colour 3 behind
  for (const Case& c : {Case{0, 0}, Case{-2, 0}, Case{2, 2}, Case{9, 3}}) {
    vga().clear_planes();
    draw_text_bios14(gfx, int16_t(0), int16_t(0), "\xDB\xDB\xDB", c.count, int16_t(0));
    draw_text_bios8(gfx, int16_t(20), int16_t(0), "\x7F\x7F\x7F", c.count, int16_t(1));
    draw_text_bios8_at(gfx, int16_t(40), int16_t(0), "###", c.count, int16_t(1));
    draw_text_font8_at(gfx, int16_t(60), int16_t(0), "\xDB\xDB\xDB", c.count, int16_t(0));
    for (int y : {5, 25, 43, 63})
      for (int cell = 0; cell < 4; ++cell) {
        bool painted = false;
        for (int x = 8 * cell; x < 8 * cell + 8; ++x)
          for (int dy = -3; dy <= 3; ++dy) painted |= pixel(x, y + dy) != 0;
        EXPECT_EQ(painted, cell < c.cells)
            << "count " << c.count << " line " << y << " cell " << cell;
      }
  }
}

TEST_F(TextTest, CursorBarAndLogoMark) {
  scramble(0, 0, 120, 60);
  Planes before = planes();
  std::vector<int> old;
  for (int y = 0; y <= 60; ++y)
    for (int x = 0; x <= 120; ++x) old.push_back(pixel(x, y));
  int16_t row = 3, column = 4, colour = 9;
  draw_text_cursor(gfx, row, column, colour);
  for (int y = 0; y <= 60; ++y)
    for (int x = 0; x <= 120; ++x) {
      // Column 4 covers x 24 to 31, so columns count from 1. The bar is nine lines high, from 30
      // to 38.
      bool bar = x >= 24 && x < 32 && y >= 30 && y < 39;
      ASSERT_EQ(pixel(x, y), bar ? old[size_t(y * 121 + x)] ^ 9 : old[size_t(y * 121 + x)]);
    }
  // The bar is combined by XOR, so a second identical call removes it: c ^ 9 ^ 9 = c. All four
  // planes must match the first copy, not just the compared area.
  draw_text_cursor(gfx, row, column, colour);
  EXPECT_EQ(planes(), before);
  expect_default_state();

  set_colors(gfx, int16_t(13), int16_t(0));
  draw_logo_mark(gfx, int16_t(37), int16_t(11));
  int set_bits = 0;
  for (int y = 0; y <= 60; ++y)
    for (int x = 0; x <= 120; ++x) {
      // The mark has 18 rows of three bytes with bit 7 leftmost. Row 1, column 10 is byte 1 * 3 +
      // 1 = 4, bit 7 - 2 = 5. Clear bits leave the old pixel, which still holds since the cursor
      // was removed.
      int r = y - 11, b = x - 37;
      bool on = r >= 0 && r < 18 && b >= 0 && b < 24 &&
                (kLogoMark[size_t(r * 3 + b / 8)] >> (7 - b % 8) & 1);
      set_bits += on;
      ASSERT_EQ(pixel(x, y), on ? 13 : old[size_t(y * 121 + x)]) << x << "," << y;
    }
  // Keeps an empty mark from passing, as the loop above would accept one that draws nothing.
  EXPECT_GT(set_bits, 100);
  expect_default_state();
}

TEST_F(TextTest, HomeTextCursor) {
  // Starts away from the corner on page 0, so the zeros below can only come from the call.
  machine.bios().set_cursor(0, 12, 40);
  home_text_cursor(gfx);
  EXPECT_EQ(machine.bios().cursor_row(0), 0);
  EXPECT_EQ(machine.bios().cursor_column(0), 0);
}

}  // namespace
}  // namespace devices
