#include "screenui/scroll_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenui/boxes.h"
#include "screenui/pulldown_keys.h"
#include "screenui/tests/program_fixture.h"
#include "screenui/tests/screen_colours.h"

namespace screenui {
namespace {

class ScrollBarsTest : public testing::ProgramTest {
 protected:
  // Colours whose exclusive-or combinations all differ: track 1, slider 4, light edge 2,
  // outlines 8, mark 14.
  ScrollBarsTest() {
    ColourTable& t = ctx.common.ColourTable;
    t[1] = 14;
    t[2] = 4;
    t[9] = 1;
    t[10] = 2;
    t[11] = 8;
  }
  int entry(int k) const { return ctx.common.ColourTable[size_t(k)]; }
  // The bar of the examples: column 78, track from row 3, 12 visible lines.
  void full_draw(int16_t count, int16_t first) {
    int16_t f = first, delta = 0, mode = 0;
    draw_list_window(ctx, kCol, kTop, count, kRows, f, delta, mode);
  }
  // The first and last row of column 624 in the slider's fill colour: a slider with its top at
  // t and 15 pixels high shows its fill on rows t + 2 .. t + 12 (its edges lie around them).
  std::pair<int, int> slider_face() {
    int top = -1, bottom = -1;
    for (int y = 0; y < 350; ++y)
      if (pixel(624, y) == entry(2)) {
        if (top < 0) top = y;
        bottom = y;
      }
    return {top, bottom};
  }
  static std::pair<int, int> face_at(int top, int height = 15) {
    return {top + 2, top + height - 3};
  }
  static constexpr int16_t kCol = 78, kTop = 3, kRows = 12;
};

TEST_F(ScrollBarsTest, CellsToPixelRectFollowsThePointerLimits) {
  struct Case {
    int16_t xmax, ymax, rows;
    int16_t col, width, row;
    int16_t x1, x2, y1, y2;
  };
  const Case cases[] = {
      {639, 349, 25, 1, 1, 1, 0, 7, 0, 13},
      {639, 349, 25, 61, 10, 25, 480, 559, 336, 349},
      {639, 479, 25, 1, 80, 2, 0, 639, 19, 37},  // rows of 19.2 pixels
      {639, 349, 0, 1, 1, 2, 0, 7, 14, 27},      // no row count yet: the 25 rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.col << "/" << c.row << " of " << c.ymax);
    PointerState& p = ctx.common.pointer;
    p.PtrXMax = c.xmax;
    p.PtrYMax = c.ymax;
    p.TextRows = c.rows;
    int16_t x1 = -1, x2 = -1, y1 = -1, y2 = -1;
    cells_to_pixel_rect(ctx, c.col, c.width, x1, x2, c.row, y1, y2);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(y2, c.y2);
  }
}

TEST_F(ScrollBarsTest, SliderGeometry) {
  struct Case {
    int16_t count, first;
    int16_t y1, y2;
  };
  const Case cases[] = {
      {100, 1, 28, 43},                          // slider 15 pixels high
      {100, 51, 98, 113},    {1000, 1, 28, 41},  // stretched to 13 pixels, travel shrunk to fit
      {1000, 989, 155, 168}, {12, 1, 28, 166},   // the whole list fits: the slider fills the track
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << "/" << c.first);
    int16_t x1 = 0, y2 = 0, x2 = 0, y1 = 0;
    scrollbar_geometry(ctx, kCol, kTop, c.count, kRows, c.first, x1, y2, x2, y1);
    EXPECT_EQ(x1, 617);
    EXPECT_EQ(x2, 631);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(y2, c.y2);
  }
  // A list without a bar leaves the outputs alone.
  int16_t x1 = 7, y2 = 7, x2 = 7, y1 = 7;
  scrollbar_geometry(ctx, kCol, kTop, 0, kRows, 1, x1, y2, x2, y1);
  scrollbar_geometry(ctx, kCol, kTop, 100, 2, 1, x1, y2, x2, y1);
  EXPECT_EQ(x1 + y2 + x2 + y1, 28);
}

TEST_F(ScrollBarsTest, FullDrawShowsTrackAndSlider) {
  full_draw(100, 51);
  // Track (617..631, 28..167) in entry 9, slider at 98..113.
  EXPECT_EQ(pixel(624, 40), entry(9));
  EXPECT_EQ(pixel(624, 160), entry(9));
  EXPECT_EQ(pixel(624, 27), 0);
  EXPECT_EQ(pixel(624, 168), 0);
  EXPECT_EQ(pixel(616, 60), entry(11));  // track outline one pixel left of the bar
  EXPECT_EQ(slider_face(), face_at(98));
  EXPECT_EQ(pixel(624, 105), entry(2));  // the slider's fill
  EXPECT_EQ(pixel(617, 105), entry(2) ^ entry(10));
  EXPECT_EQ(pixel(630, 105), entry(2) ^ entry(9));

  // The mark of a slider taller than 14 pixels: the arrows at (620, 108), by exclusive or.
  int16_t first = 51, delta = 0, mode = 2;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(pixel(622, 104), entry(2) ^ entry(1));
  EXPECT_EQ(pixel(625, 104), entry(2) ^ entry(1));
  EXPECT_EQ(pixel(624, 104), entry(2));
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(pixel(622, 104), entry(2));

  // A slider of 13 pixels gets a small block in entry 1 at its middle instead.
  machine.bios().set_mode(0x10);
  full_draw(1000, 1);  // slider 28..41
  draw_list_window(ctx, kCol, kTop, 1000, kRows, first, delta, mode);
  EXPECT_EQ(pixel(624, 34), entry(1));
  EXPECT_EQ(pixel(623, 32), entry(1));
  EXPECT_EQ(pixel(624, 35), entry(2));
}

TEST_F(ScrollBarsTest, MovingTheSlider) {
  // Down by pixels far past the end: the slider stops on the track bottom and the list shows
  // its last page; the pointer follows the slider.
  full_draw(100, 1);
  int16_t first = 1, delta = 500, mode = 4;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(delta, 124);
  EXPECT_EQ(first, 89);
  EXPECT_EQ(slider_face(), face_at(152));
  EXPECT_EQ(ctx.common.pointer.PtrX, 632);

  // Up by pixels past the start: the slider stops at the track top; first follows.
  delta = -500;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(delta, -124);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(slider_face(), face_at(28));

  // By lines (mode 3): 50 lines are the pixels between the places of entries 1 and 51; the
  // pointer stays where it was.
  ctx.common.pointer.PtrX = 5;
  first = 1;
  delta = 50;
  mode = 3;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(delta, 70);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(slider_face(), face_at(98));
  EXPECT_EQ(ctx.common.pointer.PtrX, 5);

  // Mode 3 with first 0 moves by pixels from the remembered top.
  first = 0;
  delta = -14;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(delta, -14);
  EXPECT_EQ(slider_face(), face_at(84));

  // Mode 0 with a delta: by pixels, first computed from the new place.
  first = 1;
  delta = 14;
  mode = 0;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(first, 51);
  EXPECT_EQ(slider_face(), face_at(98));
}

TEST_F(ScrollBarsTest, CallsThatChangeNothing) {
  full_draw(100, 1);
  const std::vector<uint8_t> before = planes();
  struct Case {
    int16_t count, rows, delta, mode;
  };
  const Case cases[] = {
      {100, kRows, 5, 2}, {100, kRows, 5, 1}, {100, kRows, 5, -1},
      {100, kRows, 5, 7}, {0, kRows, 0, 0},   {100, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.delta << "/" << c.mode);
    int16_t first = 1, delta = c.delta, mode = c.mode;
    draw_list_window(ctx, kCol, kTop, c.count, c.rows, first, delta, mode);
    EXPECT_EQ(planes(), before);
    EXPECT_EQ(first, 1);
  }
  // Mode 1 draws the slider again at the remembered top and hands back mode 0; drawn over the
  // slider that is there, its outline rows cancel and its face and edges stay.
  int16_t first = 1, delta = 0, mode = 1;
  draw_list_window(ctx, kCol, kTop, 100, kRows, first, delta, mode);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(slider_face(), face_at(28));
}

TEST_F(ScrollBarsTest, SnapshotOfAScrollList) {
  testing::use_screen_colours(ctx);
  // A list window of 12 lines at column 50, 30 columns wide, showing entries 21..32 of 60.
  const int16_t list_col = 50, list_row = 2, width = 30, lines = 12, count = 60;
  for (int i = 0; i < lines; ++i) {
    std::string text = " Eintrag " + std::to_string(21 + i);
    text.resize(size_t(width - 2), ' ');
    const int16_t hotkey = 0, mode = 1, row = int16_t(list_row + i);
    draw_key_raised(ctx, hotkey, mode, row, list_col, text);
  }
  const int16_t arrow_col = int16_t(list_col + width - 2);
  draw_labelled_field(ctx, list_row, arrow_col, "\x18");
  draw_labelled_field(ctx, int16_t(list_row + lines - 1), arrow_col, "\x19");
  int16_t first = 21, delta = 0, mode = 0;
  const int16_t toprow = int16_t(list_row + 1);
  draw_list_window(ctx, arrow_col, toprow, count, lines, first, delta, mode);
  mode = 2;
  draw_list_window(ctx, arrow_col, toprow, count, lines, first, delta, mode);
  snapshot("s3_scroll_list");
  EXPECT_EQ(cells(2, 50, 60), " Eintrag 21");
  EXPECT_EQ(cells(13, 50, 60), " Eintrag 32");
}

TEST_F(ScrollBarsTest, TheListMarkIsItsOwnUndoAndItsArrowTipsCancel) {
  // The mark's lines meet at the tips of its two arrows, each combined by exclusive or: the tip
  // pixels are drawn twice and stay off (a hollow tip), every other pixel once. Over a filled
  // area the mark shows in the colour the two combine to, and a second call removes it.
  const int16_t x = 100, y = 50, fill = 4, colour = 14;
  for (int yy = y - 9; yy <= y + 1; ++yy)
    for (int xx = x - 1; xx <= x + 8; ++xx) paint(xx, yy, fill);
  const std::vector<uint8_t> before = planes();
  draw_list_mark(ctx, x, y, colour);
  // Rows y - 7 (top) to y, columns x to x + 7: '#' the mark, '.' the fill.
  const std::vector<std::string> expected = {
      "..#.....",  // y - 7: the up arrow's tip (x + 5) is hollow
      "..#..##.",  //
      "..#..###",  // y - 5: the up arrow's right wing
      "..#..#..",  //
      "..#..#..",  //
      "###..#..",  // y - 2: the down arrow's left wing
      ".##..#..",  //
      ".....#..",  // y: the down arrow's tip (x + 2) is hollow
  };
  std::vector<std::string> seen;
  for (int yy = y - 7; yy <= y; ++yy) {
    std::string row;
    for (int xx = x; xx <= x + 7; ++xx) {
      const int c = pixel(xx, yy);
      EXPECT_TRUE(c == fill || c == (fill ^ colour)) << xx << "," << yy << ": " << c;
      row += c == fill ? '.' : '#';
    }
    seen.push_back(row);
  }
  EXPECT_EQ(seen, expected);
  draw_list_mark(ctx, x, y, colour);
  EXPECT_EQ(planes(), before);
}

}  // namespace
}  // namespace screenui
