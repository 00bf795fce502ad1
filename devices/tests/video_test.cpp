/*
 * Checks video modes, palette, page copies and saved screen bands on an emulated machine. The
 * tests that move screen data fill the screen, keep a copy of its planes, run a routine and
 * compare plane bytes, so stray writes show as well as missing ones. The file tests add a
 * temporary directory that stands in for drive C.
 */
#include "devices/video.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/graphics.h"
#include "devices/tests/screen_fixture.h"
#include "tests/support/fixture.h"

namespace devices {
namespace {

using testing::Planes;
using VideoTest = testing::ScreenTest;

TEST_F(VideoTest, ModesFollowTheEquipmentWord) {
  set_graphics_mode(gfx);
  EXPECT_EQ(machine.bios().video_mode(), 0x10);
  set_text_mode(gfx);
  EXPECT_EQ(machine.bios().video_mode(), 0x03);
  uint16_t equipment = machine.memory().peek16(0x40, 0x10);
  // Bits 4-5 lie in the low byte of the equipment word, so writing one byte is enough.
  machine.memory().poke(0x40, 0x10, uint8_t(equipment | 0x30));  // monochrome adapter
  set_text_mode(gfx);
  EXPECT_EQ(machine.bios().video_mode(), 0x02);
}

TEST_F(VideoTest, SetPaletteLoadsTheDacAndExchangesEntriesThatStayExchanged) {
  // A filler colour in all 16 entries proves that the values checked below come from set_palette.
  for (int i = 0; i < 16; ++i) machine.vga().set_dac(i, {1, 2, 3});
  set_palette(gfx, int16_t(2));
  set_palette(gfx, int16_t(5));
  std::array<uint8_t, 17> want = kInitialAttributePalette;
  // Each call leaves n in entry 0 and 0 in entry n. After 2 and then 5, entry 2 is still 0,
  // because the second call does not undo the first.
  want[0] = 5;
  want[2] = 0;
  want[5] = 0;
  EXPECT_EQ(state.attribute_palette, want);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(machine.vga().attribute_register(i), want[size_t(i)]) << i;
    platform::vga::Rgb rgb = machine.vga().dac(i);
    EXPECT_EQ(rgb.r, kDacColours[size_t(i * 3)]);
    EXPECT_EQ(rgb.g, kDacColours[size_t(i * 3 + 1)]);
    EXPECT_EQ(rgb.b, kDacColours[size_t(i * 3 + 2)]);
  }
  EXPECT_EQ(machine.vga().dac(6).g, 21);  // brown
  // A colour number outside the table exchanges nothing and writes nothing beyond it.
  for (int16_t n : {16, -1, 300}) set_palette(gfx, n);
  EXPECT_EQ(state.attribute_palette, want);

  // Only the registers take 9 and 4; the table must stay as it is, so that the next reload brings
  // back 7 and 5.
  set_palette_entries(gfx, int16_t(9), int16_t(4));
  EXPECT_EQ(machine.vga().attribute_register(7), 9);
  EXPECT_EQ(machine.vga().attribute_register(0), 4);
  EXPECT_EQ(state.attribute_palette, want);
  // The page copy reloads the table.
  copy_video_page(gfx, int16_t(0));
  EXPECT_EQ(machine.vga().attribute_register(7), 7);
  EXPECT_EQ(machine.vga().attribute_register(0), 5);
}

TEST_F(VideoTest, PageCopyKeepsAndRestoresTheScreen) {
  scramble(0, 0, 639, 349);
  Planes first = planes();
  copy_video_page(gfx, int16_t(0));
  Planes saved = planes();
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < 0x8000; ++i)
      ASSERT_EQ(saved[size_t(p)][size_t(0x8000 + i)], first[size_t(p)][size_t(i)]);
  fill_rect(gfx, int16_t(0), int16_t(0), int16_t(639), int16_t(349), int16_t(4));
  copy_video_page(gfx, int16_t(7));
  // The copy in saved was taken after the first page copy, so this also checks that the restore
  // leaves page 1 alone.
  EXPECT_EQ(planes(), saved);
  expect_default_state();
}

class ScreenSaveTest : public testing::ScreenTest {
 public:
  ScreenSaveTest() {
    machine.dos().map_drive('C', dir.path());
    // DOS drive numbers start at 0 for A, so 2 selects C.
    machine.dos().select_drive(2);
  }
  std::string file(const std::string& name) { return dir.exists(name) ? dir.read(name) : ""; }
  testsupport::TempDir dir;
};

TEST_F(ScreenSaveTest, SaveWritesThePlanesOfTheBandAndLoadRestoresThem) {
  struct Case {
    int16_t n, row, rows;
    std::string name;
  };
  for (const Case& c : {Case{9, 1, 23, "WINDOW9.TMP"}, Case{0, 25, 1, "WINDOW0.TMP"},
                        Case{4, 3, 2, "WINDOW4.TMP"}}) {
    scramble(0, 0, 639, 349, uint32_t(c.n));
    Planes screen = planes();
    int16_t unused = 77;
    save_screen_file(gfx, c.n, unused, c.row, unused, c.rows);
    std::string bytes = file(c.name);
    // A text row is 14 scan lines of 80 bytes, 1,120 in all. Row 25 starts at 26,880 and ends at
    // 28,000, the end of the 350-line screen.
    const size_t start = size_t(c.row - 1) * 1120, count = size_t(c.rows) * 1120;
    ASSERT_EQ(bytes.size(), 4 * count) << c.name;
    for (int p = 3; p >= 0; --p)
      EXPECT_EQ(bytes.substr(size_t(3 - p) * count, count),
                std::string(screen[size_t(p)].begin() + long(start),
                            screen[size_t(p)].begin() + long(start + count)))
          << c.name << " plane " << p;
    expect_default_state();

    // With the planes cleared, the band's bytes can come only from the file, and a byte written
    // outside it differs from the zeros in want.
    vga().clear_planes();
    load_screen_file(gfx, c.n, unused, c.row, unused, c.rows);
    Planes want;
    for (int p = 0; p < 4; ++p) {
      want[size_t(p)].assign(0x10000, 0);
      std::copy_n(screen[size_t(p)].begin() + long(start), count,
                  want[size_t(p)].begin() + long(start));
    }
    EXPECT_EQ(planes(), want) << c.name;
    expect_default_state();
  }
  EXPECT_EQ(file("WINDOW9.TMP").size(), 103040u);
}

TEST_F(ScreenSaveTest, TruncatedMissingAndBadRequestsLoseNothing) {
  const size_t count = 2 * 1120;
  // Plane 3 whole, plane 2 half: the transfer ends inside plane 2.
  std::string bytes(count + count / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i < count ? 0xF0 : 0x0F);
  dir.write("WINDOW3.TMP", bytes);
  fill_rect(gfx, int16_t(0), int16_t(0), int16_t(639), int16_t(349), int16_t(15));
  load_screen_file(gfx, int16_t(3), int16_t(0), int16_t(2), int16_t(0), int16_t(2));
  const uint8_t* p3 = vga().plane(3);
  const uint8_t* p2 = vga().plane(2);
  // Row 2 starts at 1,120 and the band is 2,240 bytes long: plane 3 changes up to 3,359, plane 2
  // only up to 2,239, and planes 1 and 0, later in the file, keep FFh.
  EXPECT_EQ(p3[1120], 0xF0);
  EXPECT_EQ(p3[1120 + count - 1], 0xF0);
  EXPECT_EQ(p3[1119], 0xFF);
  EXPECT_EQ(p2[1120], 0x0F);
  EXPECT_EQ(p2[1120 + count / 2 - 1], 0x0F);
  EXPECT_EQ(p2[1120 + count / 2], 0xFF);
  EXPECT_EQ(vga().plane(1)[1120], 0xFF);
  EXPECT_EQ(vga().plane(0)[1120], 0xFF);
  expect_default_state();

  Planes screen = planes();
  load_screen_file(gfx, int16_t(6), int16_t(0), int16_t(1), int16_t(0), int16_t(1));  // missing
  // Row 50 with 20 rows would end at 54,880 + 22,400 = 77,280, beyond the 65,536 bytes of a plane;
  // the other requests have a bad digit, row or row count.
  for (const auto& [n, row, rows] :
       {std::array<int16_t, 3>{10, 1, 1}, {-1, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 50, 20}}) {
    save_screen_file(gfx, n, int16_t(0), row, int16_t(0), rows);
    load_screen_file(gfx, n, int16_t(0), row, int16_t(0), rows);
  }
  EXPECT_EQ(planes(), screen);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);  // only the truncated file
}

}  // namespace
}  // namespace devices
