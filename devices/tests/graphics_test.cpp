#include "devices/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "devices/tests/screen_fixture.h"

namespace devices {
namespace {

using testing::Planes;
using testing::ScreenTest;

using GraphicsTest = ScreenTest;

struct Rect {
  int16_t x1, y1, x2, y2;
};

TEST_F(GraphicsTest, FillRectPaintsExactlyItsPixels) {
  const Rect cases[] = {
      {5, 5, 5, 5},    // one pixel
      {3, 2, 5, 4},    // starts and ends inside one byte column, not at its edge
      {3, 0, 20, 3},   // partial left byte, one whole byte, partial right byte
      {8, 1, 23, 2},   // byte-aligned
      {20, 9, 3, 2},   // corners reversed
      {6, 3, 9, 3},    // two partial bytes and no whole one
      {0, 0, 639, 0},  // a full scan line
  };
  for (const Rect& r : cases) {
    scramble(0, 0, 639, 12);
    Planes before = planes();
    fill_rect(gfx, r.x1, r.y1, r.x2, r.y2, int16_t(10));
    int x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
    int y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
    for (int y = 0; y <= 12; ++y)
      for (int x = 0; x < 640; ++x) {
        bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        int old = 0;
        for (int p = 3; p >= 0; --p)
          old = old << 1 | ((before[size_t(p)][size_t(y * 80 + x / 8)] & bit) ? 1 : 0);
        ASSERT_EQ(pixel(x, y), inside ? 10 : old) << "rect " << r.x1 << "," << r.y1 << "-" << r.x2
                                                  << "," << r.y2 << " at " << x << "," << y;
      }
    expect_default_state();
  }
}

// The pixels of a line, as (x, y) pairs in colour 12 on black.
std::set<std::pair<int, int>> drawn(ScreenTest& t, int x1, int x2, int y1, int y2) {
  std::set<std::pair<int, int>> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (t.pixel(x, y) != 0) out.insert({x, y});
  return out;
}

using LineTest = ScreenTest;

TEST_F(LineTest, StylesRunFromTheLeftEndInBothDirections) {
  for (int16_t style = -1; style <= 6; ++style)
    for (bool reversed : {false, true}) {
      vga().clear_planes();
      int16_t a = 10, b = 41, y = 7, colour = 12, xor_ = 0;
      if (reversed)
        draw_line(gfx, b, y, a, y, colour, style, xor_);
      else
        draw_line(gfx, a, y, b, y, colour, style, xor_);
      uint16_t pattern = style >= 0 && style <= 5 ? kLineStyles[size_t(style)] : 0;
      for (int x = 0; x < 60; ++x) {
        bool on = x >= a && x <= b && (pattern >> (15 - (x - a) % 16) & 1);
        ASSERT_EQ(pixel(x, y), on ? 12 : 0) << "style " << style << " x " << x;
      }
      EXPECT_EQ(drawn(*this, 0, 60, 0, 20), drawn(*this, 0, 60, y, y));  // nothing off the line
      expect_default_state();
    }
  // Style 2 over 8 pixels: 1, 2, 5 and 6 counted from the left end.
  vga().clear_planes();
  draw_line(gfx, int16_t(7), int16_t(0), int16_t(0), int16_t(0), int16_t(1), int16_t(2),
            int16_t(0));
  EXPECT_EQ(drawn(*this, 0, 10, 0, 0),
            (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {4, 0}, {5, 0}}));
}

TEST_F(LineTest, SlopedAndVerticalLinesStepAsExpected) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    int16_t x1, y1, x2, y2, style;
    Pixels pixels;
  };
  const Case cases[] = {
      // Decision values of exactly 0 take the diagonal step.
      {0, 0, 4, 2, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 4, 1, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {0, 4, 2, 0, 1, {{0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
      {0, 0, 3, 3, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // A vertical line's pattern starts at its upper end, whichever end is given first.
      {5, 0, 5, 7, 2, {{5, 0}, {5, 1}, {5, 4}, {5, 5}}},
      {5, 7, 5, 0, 2, {{5, 0}, {5, 1}, {5, 4}, {5, 5}}},
      // Sloped dashes count every position, drawn or not.
      {0, 0, 7, 1, 2, {{0, 0}, {1, 0}, {4, 1}, {5, 1}}},
  };
  for (const Case& c : cases) {
    vga().clear_planes();
    draw_line(gfx, c.x1, c.y1, c.x2, c.y2, int16_t(9), c.style, int16_t(0));
    EXPECT_EQ(drawn(*this, 0, 20, 0, 20), c.pixels)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(LineTest, XorLineCombinesAndTwiceRestores) {
  scramble(0, 0, 100, 60);
  Planes before = planes();
  std::vector<int> old;
  for (int x = 0; x <= 90; ++x) old.push_back(pixel(x, 3));
  int16_t x1 = 0, y = 3, x2 = 90, colour = 5, style = 1, xor_ = 1;
  draw_line(gfx, x1, y, x2, y, colour, style, xor_);
  for (int x = 0; x <= 90; ++x) ASSERT_EQ(pixel(x, 3), old[size_t(x)] ^ 5);
  draw_line(gfx, x1, y, x2, y, colour, style, xor_);
  for (const auto& [a, b, c, d] :
       {std::array<int16_t, 4>{3, 50, 97, 2}, {97, 2, 3, 50}, {40, 0, 44, 59}})
    for (int i = 0; i < 2; ++i) draw_line(gfx, a, b, c, d, colour, int16_t(5), xor_);
  EXPECT_EQ(planes(), before);
  expect_default_state();
}

TEST_F(GraphicsTest, RecolorRectChangesOnlyTheOldColourInside) {
  scramble(0, 0, 60, 20);
  std::vector<int> before;
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 60; ++x) before.push_back(pixel(x, y));
  recolor_rect(gfx, int16_t(45), int16_t(17), int16_t(3), int16_t(2), int16_t(3), int16_t(12));
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 60; ++x) {
      int old = before[size_t(y * 61 + x)];
      bool inside = x >= 3 && x <= 45 && y >= 2 && y <= 17;
      ASSERT_EQ(pixel(x, y), inside && old == 3 ? 12 : old) << x << "," << y;
    }
  expect_default_state();
}

int combine(int source, int target, int op) {
  switch (op & 3) {
    case 1:
      return source & target;
    case 2:
      return source | target;
    case 3:
      return source ^ target;
    default:
      return source;
  }
}

// Copies against a model computed from the screen before the copy; the area around the target
// must stay as it was.
class CopyTest : public ScreenTest {
 protected:
  void check_copy(int sx, int sy, int dx, int dy, int w, int h, int op) {
    scramble(0, 0, 200, 80, uint32_t(sx * 7 + dx * 13 + op));
    std::vector<int> before(201 * 81);
    for (int y = 0; y <= 80; ++y)
      for (int x = 0; x <= 200; ++x) before[size_t(y * 201 + x)] = pixel(x, y);
    copy_screen_rect(gfx, int16_t(sx), int16_t(sy), int16_t(dx), int16_t(dy), int16_t(w),
                     int16_t(h), int16_t(op));
    for (int y = 0; y <= 80; ++y)
      for (int x = 0; x <= 200; ++x) {
        int want = before[size_t(y * 201 + x)];
        if (x >= dx && x < dx + w && y >= dy && y < dy + h)
          want = combine(before[size_t((y - dy + sy) * 201 + x - dx + sx)], want, op);
        ASSERT_EQ(pixel(x, y), want)
            << "copy " << sx << "," << sy << " to " << dx << "," << dy << " " << w << "x" << h
            << " op " << op << " at " << x << "," << y;
      }
    expect_default_state();
  }
};

TEST_F(CopyTest, EveryShiftAndOpWithDownwardOverlap) {
  for (int op = 0; op < 4; ++op)
    for (int dx = 24; dx < 32; ++dx)  // shifts 0-7 against sx = 29 (both sides of its bit)
      for (int w : {20, 37}) check_copy(29, 10, dx, 14, w, 12, op);
}

TEST_F(CopyTest, NarrowTargetsAndUpwardMoves) {
  const int cases[][6] = {
      {3, 0, 5, 40, 20, 10},    // 2 right and 40 down
      {10, 5, 66, 30, 1, 5},    // width 1
      {17, 5, 66, 30, 3, 5},    // target inside one byte, not at its edge
      {9, 5, 60, 30, 2, 4},     // target inside one byte at its right edge
      {40, 30, 12, 4, 50, 20},  // upward and left
      {40, 20, 34, 20, 30, 6},  // to the left on the same scan lines
      {24, 60, 8, 60, 40, 2},   // the same, byte-aligned by two bytes
      {10, 5, 13, 5, 60, 1},    // to the right on the same scan lines, overlapping
      {5, 40, 17, 40, 70, 4},   // the same, by more than a byte
      {8, 20, 16, 20, 64, 3},   // the same, byte-aligned by one byte
      {17, 50, 19, 50, 4, 2},   // the same, inside one target byte
      {8, 0, 96, 50, 64, 9},    // byte-aligned
  };
  for (const auto& c : cases)
    for (int op : {0, 3, 5}) check_copy(c[0], c[1], c[2], c[3], c[4], c[5], op);
}

// Coordinates off the screen can put a row's target bytes onto source bytes it reads later
// (the offsets run on into the next scan line). The copy then reads each source byte after
// the targets before it were stored, as byte-by-byte reads and writes of the window do.
TEST_F(CopyTest, TargetAheadOfItsSourceInMemoryReadsWhatWasStored) {
  const int cases[][6] = {
      {0, 11, 650, 10, 40, 3},      // one scan line up, 650 right: 10 pixels on in memory
      {0, 11, 653, 10, 40, 3},      // the same, 13 pixels on
      {535, 168, 21, 169, 547, 2},  // a source running off the right edge into the target
  };
  for (const auto& c : cases) {
    const int sx = c[0], sy = c[1], dx = c[2], dy = c[3], w = c[4], h = c[5];
    scramble(0, 0, 639, 349, uint32_t(sx + dx));
    Planes want = planes();
    // The same reads and writes done in plane arrays, in the copy's order (rows upwards for
    // a move down, bytes left to right).
    const int first = dx >> 3, last = (dx + w - 1) >> 3, shift = (dx - sx) & 7;
    const int columns = (dx - sx - shift) >> 3;
    const uint8_t left = uint8_t(0xFF >> (dx & 7));
    const uint8_t right = uint8_t(0xFF << (7 - ((dx + w - 1) & 7)));
    for (auto& m : want)
      for (int i = 0; i < h; ++i) {
        const int r = sy < dy ? h - 1 - i : i;
        const int src = (sy + r) * 80 - columns, dst = (dy + r) * 80;
        auto at = [&](int offset) -> uint8_t& { return m[size_t(uint16_t(offset))]; };
        uint8_t before = at(src + first - 1);
        for (int t = first; t <= last; ++t) {
          const uint8_t here = at(src + t);
          const uint8_t byte = uint8_t(here >> shift | before << (8 - shift));
          const uint8_t mask = uint8_t((t == first ? left : 0xFF) & (t == last ? right : 0xFF));
          at(dst + t) = uint8_t((byte & mask) | (at(dst + t) & ~mask));
          before = here;
        }
      }
    copy_screen_rect(gfx, int16_t(sx), int16_t(sy), int16_t(dx), int16_t(dy), int16_t(w),
                     int16_t(h), int16_t(0));
    EXPECT_EQ(planes(), want) << sx << "," << sy << " to " << dx << "," << dy;
  }
  expect_default_state();
}

TEST_F(CopyTest, XorOntoAnotherTargetTwiceRestoresAndEmptyCopiesDoNothing) {
  scramble(0, 0, 200, 80);
  Planes before = planes();
  for (int i = 0; i < 2; ++i)
    copy_screen_rect(gfx, int16_t(3), int16_t(1), int16_t(45), int16_t(30), int16_t(33),
                     int16_t(17), int16_t(3));
  EXPECT_EQ(planes(), before);
  for (const auto& [w, h] : {std::pair<int16_t, int16_t>{0, 5}, {5, 0}, {-3, 5}, {5, -1}})
    copy_screen_rect(gfx, int16_t(3), int16_t(1), int16_t(45), int16_t(30), w, h, int16_t(0));
  EXPECT_EQ(planes(), before);
  expect_default_state();
}

TEST_F(GraphicsTest, MoveScreenRowsKeepsOverlappingBandsIntact) {
  struct Case {
    int16_t column, from, to, width, lines;
  };
  for (const Case& c : {Case{3, 10, 14, 20, 30}, Case{0, 40, 31, 80, 25}, Case{79, 5, 6, 1, 3},
                        Case{10, 10, 20, 0, 5}, Case{10, 10, 20, 5, 0}}) {
    scramble(0, 0, 639, 80);
    Planes before = planes();
    move_screen_rows(gfx, c.column, c.from, c.to, c.width, c.lines);
    Planes want = before;
    for (int l = 0; l < std::max<int>(c.lines, 0); ++l)
      for (int b = 0; b < std::max<int>(c.width, 0); ++b)
        for (int p = 0; p < 4; ++p)
          want[size_t(p)][size_t((c.to + l) * 80 + c.column + b)] =
              before[size_t(p)][size_t((c.from + l) * 80 + c.column + b)];
    EXPECT_EQ(planes(), want) << c.from << " to " << c.to;
    expect_default_state();
  }
}

TEST_F(GraphicsTest, ScrollScreenRowsMovesOneTextRow) {
  struct Case {
    int16_t mode;
    int from, to, lines;  // scan lines; lines 0 for nothing
  };
  for (const Case& c : {Case{0, 14, 0, 322}, Case{1, 0, 14, 322}, Case{2, 14, 0, 336},
                        Case{3, 0, 14, 336}, Case{4, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
    scramble(0, 0, 639, 351, uint32_t(c.mode + 7));
    Planes before = planes();
    scroll_screen_rows(gfx, c.mode);
    Planes want = before;
    for (int p = 0; p < 4; ++p)
      std::copy_n(before[size_t(p)].begin() + c.from * 80, c.lines * 80,
                  want[size_t(p)].begin() + c.to * 80);
    EXPECT_EQ(planes(), want) << "mode " << c.mode;
    expect_default_state();
  }
}

}  // namespace
}  // namespace devices
