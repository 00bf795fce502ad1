#include "screenui/frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

class FramesTest : public testing::ProgramTest {
 protected:
  // Entry 1 (black text in the usual table) must show on the black screen.
  FramesTest() { ctx.common.ColourTable[1] = 12; }
  int entry(int k) const { return ctx.common.ColourTable[size_t(k)]; }
  // The x range of colour on scan line y (-1, -1 when none).
  std::pair<int, int> span(int y, int colour) {
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x)
      if (pixel(x, y) == colour) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  // The y range of colour in column x.
  std::pair<int, int> column_span(int x, int colour) {
    int first = -1, last = -1;
    for (int y = 0; y < 350; ++y)
      if (pixel(x, y) == colour) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
};

TEST_F(FramesTest, WindowFrameWithSeparatorAndBottomLine) {
  int16_t style = 102;
  const int16_t row = 5, col = 3, rows = 19, cols = 75;
  draw_frame(ctx, row, col, rows, cols, style);
  EXPECT_EQ(style, 2);
  // Outer rectangle (22, 49)-(617, 310) in entry 1; the corners cancel (two lines each).
  EXPECT_EQ(span(49, entry(1)), (std::pair{23, 616}));
  EXPECT_EQ(span(310, entry(1)), (std::pair{23, 616}));
  EXPECT_EQ(column_span(22, entry(1)), (std::pair{50, 309}));
  EXPECT_EQ(column_span(617, entry(1)), (std::pair{50, 309}));
  // The second ring in entry 9, the third in entry 1 again.
  EXPECT_EQ(span(50, entry(9)), (std::pair{24, 615}));
  EXPECT_EQ(pixel(300, 51), entry(1));
  EXPECT_EQ(pixel(300, 52), 0);
  // Separator after 2 rows, and the bottom line in entry 10.
  // The separator runs from x 24 to 615, where it cancels with the third ring.
  EXPECT_EQ(pixel(25, 90), entry(1));
  EXPECT_EQ(pixel(614, 90), entry(1));
  EXPECT_EQ(pixel(24, 90), 0);
  EXPECT_EQ(pixel(615, 90), 0);
  EXPECT_EQ(pixel(23, 90), entry(9));
  EXPECT_EQ(span(293, entry(10)), (std::pair{25, 614}));
}

TEST_F(FramesTest, StylesGiveSeparatorBottomLineAndHeight) {
  struct Case {
    int16_t style;
    int16_t n;       // style on return
    int bottom_y;    // lower edge of the outer rectangle
    bool separator;  // at y = (row + n) x 14 - 8
    bool bottom_line;
  };
  // row 2, col 2, rows 10, cols 20: outer rectangle from y 7, height 134 + extra.
  const Case cases[] = {
      {0, 0, 141, false, false}, {5, 5, 141, true, false},   {103, 3, 142, true, true},
      {-3, 3, 145, true, false}, {-103, 3, 145, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    machine.bios().set_mode(0x10);
    int16_t style = c.style;
    const int16_t row = 2, col = 2, rows = 10, cols = 20;
    draw_frame(ctx, row, col, rows, cols, style);
    EXPECT_EQ(style, c.n);
    EXPECT_EQ(column_span(14, entry(1)).second, c.bottom_y - 1);
    EXPECT_EQ(pixel(80, (row + c.n) * 14 - 8) == entry(1), c.separator);
    EXPECT_EQ(pixel(80, (row + rows) * 14 - 43) == entry(10), c.bottom_line);
  }
}

TEST_F(FramesTest, DrawingTheSameFrameTwiceRestoresTheScreen) {
  const std::vector<uint8_t> before = planes();
  int16_t style = -105;
  const int16_t row = 3, col = 10, rows = 12, cols = 40;
  draw_frame(ctx, row, col, rows, cols, style);
  EXPECT_NE(planes(), before);
  style = -105;
  draw_frame(ctx, row, col, rows, cols, style);
  EXPECT_EQ(planes(), before);
}

}  // namespace
}  // namespace screenui
