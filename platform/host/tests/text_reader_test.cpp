#include "platform/host/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/fonts.h"
#include "platform/host/snapshot.h"
#include "platform/machine.h"

namespace platform::host {
namespace {

// Draws a glyph into the planes pixel by pixel: the 8x8 font at any pixel position, optionally
// shifted one pixel right (its last column wrapping round to the first, as the byte-aligned
// small text of the menu programs draws it), opaque or transparent.
void draw8(vga::Adapter& vga, int x, int y, uint8_t code, uint8_t fg, int bg, bool shifted) {
  const uint8_t* g = bios::kFont8x8 + 8 * code;
  for (int r = 0; r < 8; ++r) {
    uint8_t bits = shifted ? uint8_t(g[r] >> 1 | g[r] << 7) : g[r];
    for (int c = 0; c < 8; ++c) {
      const int px = x + c, py = y + r;
      const bool ink = bits & (0x80 >> c);
      if (!ink && bg < 0) continue;
      vga.put_pixels(uint16_t(py * 80 + px / 8), uint8_t(0x80 >> (px % 8)), ink ? fg : uint8_t(bg),
                     false);
    }
  }
}

void draw_text8(vga::Adapter& vga, int x, int y, const std::string& text, uint8_t fg, int bg,
                bool shifted) {
  for (size_t i = 0; i < text.size(); ++i)
    draw8(vga, x + 8 * int(i), y, uint8_t(text[i]), fg, bg, shifted);
}

void fill(vga::Adapter& vga, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      vga.put_pixels(uint16_t(y * 80 + x / 8), uint8_t(0x80 >> (x % 8)), colour, false);
}

class ScreenText : public ::testing::Test {
 protected:
  void print(uint8_t row, uint8_t col, const std::string& text, uint8_t colour = 7) {
    m.bios().set_cursor(0, row, col);
    for (char c : text) m.bios().teletype(uint8_t(c), colour);
  }
  Machine m;
};

// The teletype writes the text buffer in mode 03h and 8x14 glyphs in mode 10h; both read back
// exactly, umlauts and box characters included, and nothing else on the screen reads as text.
TEST_F(ScreenText, TeletypeReadsBackInBothModes) {
  for (uint8_t mode : {uint8_t(0x03), uint8_t(0x10)}) {
    m.bios().set_mode(mode);
    print(0, 0, "Programminformation");
    print(5, 10,
          "Gr\x94\xE1"
          "e \x84\x94\x81\x8E\x99\x9A \xC9\xCD\xBB 100%",
          14);
    print(24, 70, "Ende.");
    std::vector<std::string> lines = screen_text(m);
    ASSERT_EQ(lines.size(), 25u);
    for (const std::string& l : lines) ASSERT_EQ(l.size(), 80u);
    EXPECT_EQ(lines[0], "Programminformation" + std::string(61, ' ')) << int(mode);
    EXPECT_EQ(lines[5].substr(10, 21),
              "Gr\x94\xE1"
              "e \x84\x94\x81\x8E\x99\x9A \xC9\xCD\xBB 100%")
        << int(mode);
    EXPECT_EQ(lines[24].substr(65), "     Ende.     ") << int(mode);
    for (int r : {1, 2, 3, 4, 6, 23}) EXPECT_EQ(lines[r], std::string(80, ' ')) << r;
  }
}

// The 8x8 font in the places and colours the programs draw it, each read at its cell.
TEST_F(ScreenText, SmallTextReadsBackWhereverItIsDrawn) {
  struct Case {
    int col, row;  // cell of the first character
    int dx, dy;    // the text's pixel offset from the cell's corner
    bool shifted;  // byte-aligned small text (glyph one pixel right)
    uint8_t fg;
    int bg;  // -1: transparent over the screen's colour
    const char* text;
  } cases[] = {
      {2, 1, 0, 3, true, 7, 8, "AUSWAHL: Kunden"},  // the 12-line cells, one line below the top
      {2, 3, 0, 0, true, 15, -1, "Ende"},           // the same, 3 lines higher
      {40, 3, 0, 5, true, 1, 14, "Zeile"},
      {2, 6, 0, 0, false, 12, 13, "Datei"},  // at the cell's corner
      {30, 6, 3, 4, false, 15, 1, "OK"},     // inside a pressed field
      {50, 6, 4, 3, false, 2, -1, "X"},      // the single letter moved 4 pixels right
      {2, 9, 0, 0, false, 0, 15, "dark on light"},
      {20, 12, 7, 10, false, 4, 2, "far"},
  };
  m.bios().set_mode(0x10);
  fill(m.vga(), 0, 0, 639, 349, 3);  // a coloured screen, not black
  for (const Case& c : cases)
    draw_text8(m.vga(), 8 * c.col + c.dx, 14 * c.row + c.dy, c.text, c.fg, c.bg, c.shifted);
  std::vector<std::string> lines = screen_text(m);
  for (const Case& c : cases) {
    const std::string t = c.text;
    EXPECT_EQ(lines[c.row].substr(c.col, t.size()), t) << t;
    EXPECT_EQ(lines[c.row][c.col + t.size()], ' ') << t;
    if (c.col > 0) {
      EXPECT_EQ(lines[c.row][c.col - 1], ' ') << t;
    }
  }
}

// A raised field (fill, outline, light and dark edges) with its text: the text reads back
// and the frame lines around and after it read as blanks.
TEST_F(ScreenText, FrameLinesAreNotText) {
  m.bios().set_mode(0x10);
  vga::Adapter& vga = m.vga();
  const int left = 8 * 9, top = 14 * 4, right = left + 8 * 20 - 1, bottom = top + 13;
  fill(vga, left, top, right, bottom, 8);
  fill(vga, left, top, right, top, 11);
  fill(vga, left, bottom, right, bottom, 11);
  fill(vga, left, top, left, bottom, 11);
  fill(vga, right, top, right, bottom, 11);
  fill(vga, left + 1, top + 1, right - 2, top + 1, 10);
  fill(vga, left + 1, bottom - 1, right - 1, bottom - 1, 9);
  fill(vga, left + 2, bottom - 2, right - 2, bottom - 2, 9);
  fill(vga, right - 1, top + 1, right - 1, bottom - 2, 9);
  draw_text8(vga, left, top + 3, "Name", 7, 8, false);
  // A long horizontal line and a box outline elsewhere.
  fill(vga, 0, 14 * 10 + 10, 639, 14 * 10 + 10, 15);
  fill(vga, 100, 200, 300, 200, 14);
  fill(vga, 100, 260, 300, 260, 14);
  fill(vga, 100, 200, 100, 260, 14);
  fill(vga, 300, 200, 300, 260, 14);
  std::vector<std::string> lines = screen_text(m);
  EXPECT_EQ(lines[4].substr(9, 20), "Name" + std::string(16, ' ')) << lines[4];
  for (int r : {10, 14, 15, 16, 17, 18})
    EXPECT_EQ(lines[r], std::string(80, ' ')) << r << ": " << lines[r];
}

// A cell that is a picture rather than paper reads as a shade; the reader over raw plane
// values (rather than colours) gives the same text.
TEST(TextReader, PicturesReadAsShadesAndAnyPixelValuesWork) {
  std::vector<uint32_t> px(640 * 350, 0x55);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) px[y * 640 + x] = uint32_t((x + y) % 4);  // four colours
  const uint8_t* g = bios::kFont8x14 + 14 * 'K';
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c)
      if (g[r] & (0x80 >> c)) px[(28 + r) * 640 + 8 + c] = 0x1234;
  TextReader reader(bios::kFont8x8, bios::kFont8x14);
  std::vector<std::string> lines = reader.read_pixels(px.data());
  EXPECT_EQ(lines[0].substr(0, 2), "\xB1 ");
  EXPECT_EQ(lines[2].substr(0, 3), " K ");
}

}  // namespace
}  // namespace platform::host
