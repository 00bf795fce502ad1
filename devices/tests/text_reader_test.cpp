// The screen text reader must read back full screens drawn by the text routines.
#include "platform/host/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/tests/screen_fixture.h"
#include "devices/text.h"
#include "platform/bios/fonts.h"

namespace devices {
namespace {

using ReaderTest = testing::ScreenTest;

// 25 lines of 80 characters, every printable ASCII character and the German letters.
std::vector<std::string> screen_text(bool ascii_only) {
  // The ASCII part has 94 characters and the German letters bring it to 101. Cells walk through
  // the pool by row * 80 + col and wrap at its end, so a full screen shows each character many
  // times.
  std::string pool;
  for (int c = 0x21; c < 0x7F; ++c) pool += char(c);
  if (!ascii_only) pool += "\x84\x94\x81\x8E\x99\x9A\xE1";
  std::vector<std::string> lines;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
      line += (row * 7 + col) % 11 == 0 ? ' ' : pool[size_t(row * 80 + col) % pool.size()];
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> read_back(platform::Machine& machine) {
  // Reading goes through rendered colours rather than the planes, and the reader gets both fonts
  // without being told which one was used.
  std::vector<uint32_t> rgb(640 * 350);
  machine.vga().render(rgb.data());
  platform::host::TextReader reader(platform::bios::kFont8x8, platform::bios::kFont8x14);
  return reader.read_pixels(rgb.data());
}

TEST_F(ReaderTest, ReadsAScreenOfLargeText) {
  // The fill gives transparent rows background colour 1, while opaque rows get 3, so the reader
  // meets both on one screen.
  fill_rect(gfx, int16_t(0), int16_t(0), int16_t(639), int16_t(349), int16_t(1));
  set_colors(gfx, int16_t(15), int16_t(3));
  std::vector<std::string> lines = screen_text(false);
  for (int row = 0; row < 25; ++row)
    draw_text_bios14(gfx, int16_t(row * 14), int16_t(0), lines[size_t(row)],
                     int16_t(row % 2));  // transparent and opaque rows
  EXPECT_EQ(read_back(machine), lines);
}

TEST_F(ReaderTest, ReadsAScreenOfSmallTextInTwelveLineCells) {
  set_colors(gfx, int16_t(14), int16_t(4));
  std::vector<std::string> lines = screen_text(true);
  for (int row = 0; row < 25; ++row)
    draw_text_bios8(gfx, int16_t(row * 14 + 1), int16_t(0), lines[size_t(row)], int16_t(1));
  EXPECT_EQ(read_back(machine), lines);
}

}  // namespace
}  // namespace devices
