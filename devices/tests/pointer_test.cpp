/*
 * Draws, moves and removes a software mouse pointer on a simulated 640 x 350 screen and compares
 * all visible pixels with a copy of the planes taken beforehand. init_pointer has to come first,
 * as it sets the two colours and the starting shape; each draw then keeps what it covers in the
 * SoftPointer, and restore_under_pointer puts that back. The shape table is checked on its own at
 * the end.
 */
#include "devices/pointer.h"

#include <gtest/gtest.h>

#include <set>

#include "devices/pointer_shapes.h"
#include "devices/tests/screen_fixture.h"

namespace devices {
namespace {

using testing::Planes;
using testing::ScreenTest;

class PointerTest : public ScreenTest {
 public:
  // Colour of a pixel in a saved copy of the planes.
  static int pixel_of(const Planes& p, int x, int y) {
    // A line takes 80 bytes and bit 7 is the leftmost pixel: (10, 2) lies in byte 2 * 80 + 1 = 161
    // under mask 0x20. Plane 3 is read first, so it ends up as bit 3 of the colour.
    const size_t at = size_t(y * 80 + (x >> 3));
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    int c = 0;
    for (int plane = 3; plane >= 0; --plane) c = c << 1 | ((p[size_t(plane)][at] & bit) ? 1 : 0);
    return c;
  }
  // Every visible pixel is the background's, except the pointer's pixels of shape at (px, py)
  // within width x height, which show the fill colour, else the outline colour, where set.
  void expect_pointer(const Planes& background, int shape, int px, int py, int width, int height,
                      int fill, int outline) {
    // Shapes are numbered from 1, the table from 0. The caller passes the clipped width and
    // height, so pixels of the shape beyond them are expected to show the background.
    const PointerShape& s = kPointerShapes[size_t(shape - 1)];
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        int want = pixel_of(background, x, y);
        const int c = x - px, r = y - py;
        if (c >= 0 && c < width && r >= 0 && r < height) {
          const uint16_t bit = uint16_t(0x8000 >> c);
          if (s.fill[size_t(r)] & bit)
            want = fill;
          else if (s.outline[size_t(r)] & bit)
            want = outline;
        }
        ASSERT_EQ(pixel(x, y), want)
            << "pointer at " << px << "," << py << ", pixel " << x << "," << y;
      }
  }
  void expect_visible_screen(const Planes& want) {
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(pixel(x, y), pixel_of(want, x, y)) << "pixel " << x << "," << y;
  }

  SoftPointer pointer;
};

TEST_F(PointerTest, DrawsTheShapeClippedAtTheRightAndBottomEdges) {
  struct Case {
    int16_t x, y;
    int width, height;  // of the shape that shows
  } cases[] = {
      {100, 100, 16, 16},  // byte-aligned, all of it
      {3, 5, 16, 16},      // spans three byte columns
      {630, 334, 9, 16 - 1},
      {624, 200, 15, 16},  // the last byte column of the line holds pixels 632-638 only
      {638, 200, 1, 16},   // one column; pixel 639 stays the background's
      {639, 200, 0, 16},   // nothing
      {400, 340, 16, 9},   // the saved rows reach behind the visible screen
      {400, 348, 16, 1},
      {0, 0, 16, 16},
  };
  scramble(0, 0, 639, 349);
  const Planes background = planes();
  for (const Case& c : cases) {
    // A fresh init for each case starts again with shape 1, fill colour 14 and outline colour 1.
    init_pointer(gfx, pointer, int16_t(14), int16_t(1));
    draw_pointer(gfx, pointer, c.x, c.y);
    expect_pointer(background, 1, c.x, c.y, c.width, c.height, 14, 1);
    expect_default_state();
    restore_under_pointer(gfx, pointer);
    expect_visible_screen(background);
  }
}

TEST_F(PointerTest, ArrowHasItsTipAtTheTopLeftPixel) {
  init_pointer(gfx, pointer, int16_t(15), int16_t(7));
  draw_pointer(gfx, pointer, int16_t(201), int16_t(50));
  EXPECT_EQ(pixel(201, 50), 7);  // outline
  EXPECT_EQ(pixel(202, 50), 7);
  EXPECT_EQ(pixel(203, 50), 0);   // background
  EXPECT_EQ(pixel(202, 51), 15);  // fill
  EXPECT_EQ(pixel(200, 50), 0);
}

TEST_F(PointerTest, MovingAndRemovingLeaveNoTrace) {
  struct Move {
    int16_t x1, y1, x2, y2;
  } moves[] = {
      {100, 100, 108, 103},  // overlapping places
      {5, 5, 630, 334},     {638, 345, 300, 340}, {300, 340, 0, 0}, {639, 349, 17, 200},
  };
  scramble(0, 0, 639, 349, 777);
  const Planes background = planes();
  init_pointer(gfx, pointer, int16_t(15), int16_t(7));
  for (const Move& m : moves) {
    draw_pointer(gfx, pointer, m.x1, m.y1);
    // Nothing is restored between the two draws, so the second one has to remove the pointer from
    // the first place before it saves the new one. In the wrong order, overlapping places would
    // keep pieces of the old pointer.
    draw_pointer(gfx, pointer, m.x2, m.y2);
    expect_pointer(background, 1, m.x2, m.y2, std::min(m.x2 + 16, 639) - m.x2,
                   std::min(m.y2 + 16, 349) - m.y2, 15, 7);
    EXPECT_EQ(pointer.last_x, m.x2);
    EXPECT_EQ(pointer.last_y, m.y2);
    // Removing twice with nothing drawn in between is harmless.
    restore_under_pointer(gfx, pointer);
    restore_under_pointer(gfx, pointer);
    expect_visible_screen(background);
  }
}

TEST_F(PointerTest, FirstDrawAfterInitLeavesTheCornerAsItWas) {
  scramble(0, 0, 639, 349, 99);
  const Planes background = planes();
  init_pointer(gfx, pointer, int16_t(15), int16_t(7));
  // No place has been saved yet at this point. Putting back an unset save area would damage the
  // pixels at (0, 0), which the scrambled background would show.
  draw_pointer(gfx, pointer, int16_t(200), int16_t(100));
  restore_under_pointer(gfx, pointer);
  expect_visible_screen(background);
}

TEST_F(PointerTest, SelectsShapesOneToFifteenOnly) {
  // The cases run in order on one pointer, so 0, 16 and -3 still show the 15 chosen before them.
  // Shape 12 is expected to look like shape 1, because shapes 10 to 14 hold the arrow's rows.
  struct Case {
    int16_t n;
    int shown;  // the shape drawn afterwards: a number outside 1-15 keeps the one before
  } cases[] = {{9, 9}, {15, 15}, {0, 15}, {16, 15}, {-3, 15}, {1, 1}, {12, 1}, {2, 2}};
  const Planes background = planes();
  init_pointer(gfx, pointer, int16_t(12), int16_t(3));
  select_pointer_shape(gfx, pointer, int16_t(9));
  for (const Case& c : cases) {
    select_pointer_shape(gfx, pointer, c.n);
    draw_pointer(gfx, pointer, int16_t(320), int16_t(100));
    SCOPED_TRACE(c.n);
    expect_pointer(background, c.shown, 320, 100, 16, 16, 12, 3);
    restore_under_pointer(gfx, pointer);
  }
}

TEST(PointerShapes, ArrowIsTheGivenOneAndTheOthersAreTheirOwn) {
  const uint16_t outline[16] = {0xC000, 0xA000, 0x9000, 0x8800, 0x8400, 0x8200, 0x8100, 0x8080,
                                0x8040, 0x8020, 0x81F0, 0xB900, 0xE900, 0x8480, 0x0480, 0x0300};
  const uint16_t fill[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                             0x7F80, 0x7FC0, 0x7E00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(kPointerShapes[0].outline[size_t(r)], outline[r]) << "row " << r + 1;
    EXPECT_EQ(kPointerShapes[0].fill[size_t(r)], fill[r]) << "row " << r + 1;
  }
  std::set<std::pair<std::array<uint16_t, 16>, std::array<uint16_t, 16>>> distinct;
  for (int n = 1; n <= 15; ++n) {
    const PointerShape& s = kPointerShapes[size_t(n - 1)];
    // The arrow's copies are compared with shape 1 and then skipped, as they would otherwise count
    // as repeats in the set below.
    if (n >= 10 && n <= 14) {
      EXPECT_EQ(s.outline, kPointerShapes[0].outline) << "shape " << n;
      EXPECT_EQ(s.fill, kPointerShapes[0].fill) << "shape " << n;
      continue;
    }
    // The insert fails if an earlier shape has the same outline and fill; one differing row in
    // either is enough to pass.
    EXPECT_TRUE(distinct.insert({s.outline, s.fill}).second) << "shape " << n << " repeats";
    bool visible = false;
    for (uint16_t row : s.outline) visible = visible || row != 0;
    EXPECT_TRUE(visible) << "shape " << n << " has no outline";
  }
}

}  // namespace
}  // namespace devices
