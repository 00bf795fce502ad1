#include "screenui/stored_picture.h"

#include <gtest/gtest.h>

#include "devices/graphics.h"
#include "devices/video.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

class StoredPictureTest : public testing::ProgramTest {
 public:
  bool bit(const uint8_t* bits, int row, int i) {
    return (bits[row * kPictureBytesPerRow + i / 8] & (0x80 >> (i % 8))) != 0;
  }
};

TEST_F(StoredPictureTest, SetsOnlyThePicturesBitsInTheForegroundColour) {
  // The installer's module screen: a yellow block, then the picture at (232, 28) in colour 4.
  const int16_t x1 = 320, y1 = 28, x2 = 370, y2 = 58, yellow = 14, red = 4, none = 0;
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, yellow);
  devices::set_colors(ctx.gfx(), red, none);
  draw_stored_picture(ctx, 232, 28);

  int set = 0;
  for (int part = 1; part <= 2; ++part) {
    const uint8_t* bits = part == 1 ? stored_picture_part1().data() : stored_picture_part2().data();
    const int rows = part == 1 ? kPicturePart1Rows : kPicturePart2Rows;
    const int left = part == 1 ? 232 : 320, top = part == 1 ? 28 : 18;
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < kPictureWidth; ++i) {
        const int x = left + i, y = top + r;
        const bool in_block = x >= 320 && x <= 370 && y >= 28 && y <= 58;
        const int expected = bit(bits, r, i) ? red : in_block ? yellow : 0;
        ASSERT_EQ(pixel(x, y), expected) << "part " << part << " at " << x << "," << y;
        set += bit(bits, r, i);
      }
  }
  EXPECT_GT(set, 500);
  // Nothing outside the two parts, and the adapter back in its default drawing state.
  EXPECT_EQ(pixel(231, 40), 0);
  EXPECT_EQ(pixel(304, 40), 0);
  EXPECT_EQ(pixel(392, 40), 0);
  EXPECT_EQ(pixel(350, 72), 0);
  EXPECT_EQ(pixel(350, 17), 0);
  EXPECT_EQ(machine.vga().graphics_register(5) & 3, 0);
  EXPECT_EQ(machine.vga().graphics_register(8), 0xFF);
  snapshot("stored_picture");
}

TEST_F(StoredPictureTest, LoadsTheStandardColoursAndLeavesTheAttributePalette) {
  const int16_t swap = 1;
  devices::set_palette(ctx.gfx(), swap);
  for (int i = 0; i < 16; ++i) machine.vga().set_dac(i, {1, 2, 3});
  const uint8_t attribute0 = machine.vga().attribute_register(0);
  load_dac_colours(ctx);
  for (int i = 0; i < 16; ++i) {
    const platform::vga::Rgb rgb = machine.vga().dac(i);
    EXPECT_EQ(rgb.r, devices::kDacColours[size_t(i * 3)]) << i;
    EXPECT_EQ(rgb.g, devices::kDacColours[size_t(i * 3 + 1)]) << i;
    EXPECT_EQ(rgb.b, devices::kDacColours[size_t(i * 3 + 2)]) << i;
  }
  EXPECT_EQ(machine.vga().dac(6).r, 42);
  EXPECT_EQ(machine.vga().dac(6).g, 21);
  EXPECT_EQ(machine.vga().attribute_register(0), attribute0);
}

// The text console of a program draws with the 8x14 font in its own colours and leaves the
// device primitives' colours alone.
TEST_F(StoredPictureTest, TextConsoleWritesReadableCells) {
  ctx.graphics.foreground = 9;
  ctx.console.colour(14, 1);
  ctx.console.locate(2, 6);
  ctx.console.print_line("DRAVENHOLT");
  EXPECT_EQ(cells(2, 6, 15), "DRAVENHOLT");
  EXPECT_EQ(pixel(5 * 8, 14), 1);  // cell background in the console's background colour
  ctx.console.locate(24, 76);
  ctx.console.print("ABCDEFG");
  // The wrap in row 24 moved rows 2-24 up by one.
  EXPECT_EQ(cells(1, 6, 15), "DRAVENHOLT");
  EXPECT_EQ(cells(23, 76, 80), "ABCDE");
  EXPECT_EQ(cells(24, 1, 3), "FG ");
  EXPECT_EQ(ctx.graphics.foreground, 9);
}

}  // namespace
}  // namespace screenui
