/*
 * Checks the font tables and the BIOS services on a real Machine, looking at results from the
 * program's side through memory and ports as well as through the adapter, clock and keyboard
 * objects. Each test builds its own machine with a fixed clock, so no state carries over between
 * tests. Within one test the order counts: later expectations build on the cursor, screen
 * contents, clock or idle count left by earlier steps. Expected screen addresses are worked out
 * from 80 columns, 14-line glyphs and two bytes a text cell.
 */
#include "platform/bios/bios.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/bios/fonts.h"
#include "platform/machine.h"

namespace platform::bios {
namespace {

// The fixed start at noon makes the tick count predictable: the system tests expect half a day's
// ticks from it.
MachineConfig headless(uint16_t memory_kb = 640) {
  MachineConfig c;
  c.base_memory_kb = memory_kb;
  c.clock = "2024-03-01 12:00:00";
  return c;
}

// The two pointers select the vector's range constructor, giving the glyph's rows from the top.
// Code 41h in the 14-line table covers bytes 910 to 923.
std::vector<uint8_t> glyph(const uint8_t* table, int height, uint8_t code) {
  return {table + code * height, table + (code + 1) * height};
}

// The row lists must hold exactly 8 and 14 entries, since comparing vectors also compares their
// lengths.
struct GlyphCase {
  uint8_t code;
  std::vector<uint8_t> rows8, rows14;
};

// Telling glyphs of both tables: letters, umlaut, sharp s, single and double box lines,
// shades and blocks.
const GlyphCase kGlyphs[] = {
    {0x41,
     {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00},
     {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00}},
    {0x84,
     {0xC6, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00},
     {0x00, 0x00, 0xCC, 0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00}},
    {0xE1,
     {0x78, 0xCC, 0xCC, 0xD8, 0xCC, 0xC6, 0xCC, 0x00},
     {0x00, 0x00, 0x78, 0xCC, 0xCC, 0xCC, 0xD8, 0xCC, 0xC6, 0xC6, 0xC6, 0xCC, 0x00, 0x00}},
    {0xC4,
     {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0xDA,
     {0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x18, 0x18},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},
    {0xC9,
     {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
    {0xCD,
     {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0xBA, std::vector<uint8_t>(8, 0x36), std::vector<uint8_t>(14, 0x36)},
    {0xDB, std::vector<uint8_t>(8, 0xFF), std::vector<uint8_t>(14, 0xFF)},
    {0xDC,
     {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {0xB0,
     {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88},
     {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},
    {0x20, std::vector<uint8_t>(8, 0), std::vector<uint8_t>(14, 0)},
};

// Pins exact bitmaps, so a change in the source fonts or in how glyphs are picked shows up here.
// The trace names the code in hexadecimal when a row differs.
TEST(BiosFonts, TellingGlyphsOfBothTables) {
  for (const auto& c : kGlyphs) {
    SCOPED_TRACE(testing::Message() << "code " << std::hex << int(c.code));
    EXPECT_EQ(glyph(kFont8x8, 8, c.code), c.rows8);
    EXPECT_EQ(glyph(kFont8x14, 14, c.code), c.rows14);
  }
}

TEST(BiosFonts, EveryVisibleCharacterHasPixels) {
  for (int c = 1; c < 256; ++c) {
    // Space and FFh are blank by design, as is 00h, which the loop leaves out by starting at 1.
    if (c == 0x20 || c == 0xFF) continue;
    auto any = [](std::vector<uint8_t> rows) {
      for (uint8_t r : rows)
        if (r) return true;
      return false;
    };
    EXPECT_TRUE(any(glyph(kFont8x8, 8, uint8_t(c)))) << c;
    EXPECT_TRUE(any(glyph(kFont8x14, 14, uint8_t(c)))) << c;
  }
}

TEST(BiosFonts, TablesAreReadableAtTheReportedAddresses) {
  Machine m(headless());
  struct {
    uint8_t bh;
    const uint8_t* table;
    int height;
  } cases[] = {{2, kFont8x14, 14}, {3, kFont8x8, 8}};
  for (const auto& c : cases) {
    FontInfo info = m.bios().font_info(c.bh);
    EXPECT_EQ(info.bytes_per_glyph, c.height);
    EXPECT_EQ(info.rows_minus_one, 24);
    // First byte, one from the middle of a glyph and the very last: for the 14-line table these
    // are 0, 913 and 3583, so a table placed wrongly or cut short is noticed.
    for (int i : {0, 0x41 * c.height + 3, 256 * c.height - 1}) {
      uint32_t at = info.address.linear() + uint32_t(i);
      EXPECT_EQ(m.memory().read(at), c.table[i]) << int(c.bh) << " byte " << i;
    }
    // The top row of this glyph is 00h in the 14-line table and 38h in the 8-line one, so a 55h
    // that got through to the ROM would be seen in either.
    m.memory().write(info.address.linear() + 0x41u * uint32_t(c.height), 0x55);  // ROM
    EXPECT_EQ(m.memory().read(info.address.linear() + 0x41u * uint32_t(c.height)),
              c.table[0x41 * c.height]);
  }
  // An unsupported selector gives an all-zero answer, not one of the tables.
  EXPECT_EQ(m.bios().font_info(7).address.segment, 0);
}

TEST(BiosVideo, SetModeClearsUnlessBit7AndFillsTheDataArea) {
  Machine m(headless());
  MemoryBus& mem = m.memory();
  mem.poke(0xB800, 0, 'Q');
  // Mode 03h with bit 7 set: the letter written before must survive. The same mode without the bit
  // then has to blank the cell and reset its attribute to 07h.
  m.bios().set_mode(0x83);
  EXPECT_EQ(mem.peek(0xB800, 0), 'Q');
  m.bios().set_mode(0x03);
  EXPECT_EQ(mem.peek(0xB800, 0), ' ');
  EXPECT_EQ(mem.peek(0xB800, 1), 0x07);

  m.bios().set_mode(0x10);
  mem.write(0xA0000, 0xFF);
  // The same pair of checks for the graphics mode: 90h keeps the byte in the plane, 10h clears it.
  m.bios().set_mode(0x90);
  EXPECT_EQ(m.vga().plane(0)[0], 0xFF);
  m.bios().set_mode(0x10);
  EXPECT_EQ(m.vga().plane(0)[0], 0x00);
  EXPECT_EQ(m.vga().mode(), 0x10);

  struct {
    uint16_t offset;
    uint16_t expected;
    bool word;
  } area[] = {{0x00, 0x03F8, true}, {0x49, 0x10, false}, {0x4A, 80, true},
              {0x84, 24, false},    {0x85, 14, true},    {0x63, 0x03D4, true}};
  for (const auto& a : area) {
    uint16_t v = a.word ? mem.peek16(0x40, a.offset) : mem.peek(0x40, a.offset);
    EXPECT_EQ(v, a.expected) << std::hex << a.offset;
  }
  // Bits 4 and 5 of the equipment word hold the initial display type; 4221h masked with 30h leaves
  // 20h.
  EXPECT_EQ(mem.peek16(0x40, 0x10) & 0x30, 0x20);  // 80 x 25 colour display

  m.bios().set_mode(0x13);  // not available: nothing changes
  EXPECT_EQ(m.vga().mode(), 0x10);
  EXPECT_EQ(m.bios().video_mode(), 0x10);
}

TEST(BiosVideo, TeletypeInTextModeWritesTheBufferWrapsAndScrolls) {
  Machine m(headless());
  Bios& bios = m.bios();
  MemoryBus& mem = m.memory();
  bios.set_mode(0x03);
  mem.poke(0xB800, 1, 0x1E);  // the teletype keeps a cell's attribute
  // Step by step: H and i fill columns 0 and 1, the carriage return lets A replace H, and the line
  // feed keeps column 1, so B lands in row 1, column 1. Backspace returns there and C replaces it,
  // leaving the cursor at row 1, column 2.
  for (char c : std::string("Hi\rA\nB\bC")) bios.teletype(uint8_t(c));
  EXPECT_EQ(mem.peek(0xB800, 0), 'A');
  EXPECT_EQ(mem.peek(0xB800, 1), 0x1E);
  EXPECT_EQ(mem.peek(0xB800, 2), 'i');
  EXPECT_EQ(mem.peek(0xB800, 160 + 2), 'C');  // B then backspace overwritten by C
  EXPECT_EQ(bios.cursor_row(), 1);
  EXPECT_EQ(bios.cursor_column(), 2);
  // Column in the low byte, row in the high byte, as a program reads the pair at 0040:0050.
  EXPECT_EQ(mem.peek16(0x40, 0x50), 0x0102);

  bios.set_cursor(0, 24, 79);
  // The wrap past column 79 asks for row 25, so everything moves up and Z ends in row 23, at byte
  // 23 * 160 + 158. The C from row 1 arrives in row 0.
  bios.teletype('Z');  // last cell: the screen scrolls one line
  EXPECT_EQ(bios.cursor_row(), 24);
  EXPECT_EQ(bios.cursor_column(), 0);
  EXPECT_EQ(mem.peek(0xB800, 23 * 160 + 158), 'Z');
  EXPECT_EQ(mem.peek(0xB800, 24 * 160 + 158), ' ');
  EXPECT_EQ(mem.peek(0xB800, 160 + 2), ' ');  // row 1 moved to row 0
  EXPECT_EQ(mem.peek(0xB800, 2), 'C');

  // The DOS console goes through the teletype.
  m.console_write("ok");
  // The scroll left the cursor at the start of row 24, so this text begins there.
  EXPECT_EQ(mem.peek(0xB800, 24 * 160), 'o');
  EXPECT_EQ(mem.peek(0xB800, 24 * 160 + 2), 'k');
}

TEST(BiosVideo, TeletypeInGraphicsModeDrawsTheGlyphInItsColour) {
  Machine m(headless());
  Bios& bios = m.bios();
  bios.set_mode(0x10);
  bios.set_cursor(0, 2, 5);
  // Colour 0Eh is binary 1110: the glyph's bits belong in planes 1 to 3 and plane 0 must stay
  // empty.
  bios.teletype(0x84, 0x0E);  // yellow: planes 1, 2, 3
  const vga::Adapter& vga = m.vga();
  for (int line = 0; line < 14; ++line) {
    size_t at = size_t((2 * 14 + line) * 80 + 5);
    uint8_t row = kFont8x14[0x84 * 14 + line];
    EXPECT_EQ(vga.plane(0)[at], 0) << line;
    for (int p = 1; p < 4; ++p) EXPECT_EQ(vga.plane(p)[at], row) << line << " plane " << p;
  }
  EXPECT_EQ(bios.cursor_column(), 6);

  // Colour bit 7 combines by exclusive or: the same glyph again removes it.
  bios.set_cursor(0, 2, 5);
  // 8Eh is colour 0Eh with bit 7. The cursor had moved on to column 6, which is why it is set back
  // first; otherwise the glyph would be drawn beside the old one.
  bios.teletype(0x84, 0x8E);
  for (int line = 0; line < 14; ++line)
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.plane(p)[size_t((28 + line) * 80 + 5)], 0);

  // At the bottom the picture moves up one text row and the new row is colour 0.
  bios.set_cursor(0, 24, 0);
  // The letter goes into the last row without scrolling; only the line feed after it does that.
  // Its 14 lines are then expected one text row higher, with zeros in the row it left.
  bios.teletype('A', 0x0F);
  bios.teletype('\n', 0x0F);
  for (int line = 0; line < 14; ++line) {
    uint8_t row = kFont8x14['A' * 14 + line];
    EXPECT_EQ(vga.plane(0)[size_t((23 * 14 + line) * 80)], row);
    EXPECT_EQ(vga.plane(0)[size_t((24 * 14 + line) * 80)], 0);
  }
}

TEST(BiosVideo, PaletteServicesReachTheAttributeController) {
  Machine m(headless());
  Bios& bios = m.bios();
  bios.set_mode(0x10);
  // All six colour bits set must come out as opaque white.
  bios.set_palette_register(7, 0x3F);
  EXPECT_EQ(m.vga().colour_argb(7), 0xFFFFFFFFu);

  // 1002h from memory: 16 registers and the overscan.
  std::array<uint8_t, 17> table{};
  // Reversed values, so that no register is given its own index and a table that was not loaded,
  // or loaded in the wrong order, cannot pass.
  for (int i = 0; i < 16; ++i) table[size_t(i)] = uint8_t(15 - i);
  table[16] = 0x01;
  for (int i = 0; i < 17; ++i) m.memory().poke(0x2000, uint16_t(0x10 + i), table[size_t(i)]);
  bios.set_all_palette(0x2000, 0x10);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.vga().attribute_register(i), 15 - i) << i;
  EXPECT_EQ(m.vga().attribute_register(0x11), 0x01);
  // Bits 0 to 2 give each component AAh, and bit 3 adds 55h to blue, making it FFh.
  EXPECT_EQ(m.vga().colour_argb(0), 0xFFAAAAFFu);  // register 0 = 0Fh: DAC 0Fh
}

TEST(BiosVideo, GraphicsWindowReachesBothPages) {
  Machine m(headless());
  m.bios().set_mode(0x10);
  // A800:0000 is linear A8000h, which lies 8000h into the window. The next write takes the
  // window's last byte, AFFFFh, so both ends of the upper half are covered.
  m.memory().poke(0xA800, 0x0000, 0x81);  // page 2 = plane offset 8000h
  m.memory().poke(0xA000, 0xFFFF, 0x42);
  EXPECT_EQ(m.vga().plane(3)[0x8000], 0x81);
  EXPECT_EQ(m.vga().plane(0)[0xFFFF], 0x42);
  // Port 3CEh selects the register and 3CFh sets its value, so the index has to go out first.
  m.ports().out(0x3CE, 4);
  m.ports().out(0x3CF, 2);
  EXPECT_EQ(m.memory().peek(0xA800, 0), 0x81);  // read map select through the port bus
}

TEST(BiosSystem, MemorySizeAndTicksFromTheClock) {
  // Two sizes show that the service and the word at 0040:0013 both follow the configuration rather
  // than a fixed value.
  for (uint16_t kb : {640, 512}) {
    Machine m(headless(kb));
    EXPECT_EQ(m.bios().memory_size_kb(), kb);
    EXPECT_EQ(m.memory().peek16(0x40, 0x13), kb);
  }
  Machine m(headless());
  auto ticks = [&m] {
    return uint32_t(m.memory().peek16(0x40, 0x6C)) | uint32_t(m.memory().peek16(0x40, 0x6E)) << 16;
  };
  uint32_t noon = ticks();
  EXPECT_EQ(noon, m.clock().ticks());
  // A day has 1573040 ticks, so noon is near 786520; the tolerance allows for rounding.
  EXPECT_NEAR(double(noon), 1573040.0 / 2, 2);
  m.clock().advance(10);
  // Ten seconds at about 18.2 ticks a second.
  EXPECT_NEAR(double(ticks() - noon), 182, 1);
  EXPECT_EQ(m.memory().peek(0x40, 0x70), 0);
  // Thirteen hours on from 12:00:10 crosses midnight: the flag goes up and the count starts again,
  // so the expected value is one hour of ticks plus the ten seconds.
  m.clock().advance(13 * 3600);
  EXPECT_EQ(m.memory().peek(0x40, 0x70), 1);
  EXPECT_NEAR(double(ticks()), 1573040.0 / 24 + 182, 2);  // 01:00:10
  // Writing zero through the data area has to reach the clock, since the flag is read from there.
  m.memory().poke(0x40, 0x70, 0);
  EXPECT_EQ(m.memory().peek(0x40, 0x70), 0);
}

TEST(BiosKeyboard, ReadWaitsThroughIdlePeekAndShiftFlags) {
  Machine m(headless());
  int idles = 0;
  m.set_idle_handler([&] {
    // The key appears only on the third idle call. The peek uses the first and finds nothing, then
    // the read idles twice more before it can return, which is why the count ends at 3.
    if (++idles == 3) m.keyboard().push({0x1E, 'a'});
  });
  EXPECT_FALSE(m.bios().keyboard_peek().has_value());
  EXPECT_EQ(idles, 1);
  io::Key k = m.bios().keyboard_read();
  // Scan code 1Eh in the high byte, ASCII 61h in the low byte.
  EXPECT_EQ(k.word(), 0x1E61);
  EXPECT_EQ(idles, 3);
  m.keyboard().push({0x3B, 0});
  // A peek leaves the key in the buffer, so the read after it must get the same one.
  EXPECT_EQ(m.bios().keyboard_peek()->scan, 0x3B);
  EXPECT_EQ(m.bios().keyboard_read().scan, 0x3B);
  m.keyboard().shift_state = 0x08;
  EXPECT_EQ(m.bios().shift_flags(), 0x08);
  EXPECT_EQ(m.memory().peek(0x40, 0x17), 0x08);

  // The new handler supplies no keys and the buffer is empty, so only the end-of-input flag can
  // end the read.
  m.set_idle_handler([] {});
  m.set_input_ended(true);
  EXPECT_EQ(m.bios().keyboard_read().word(), 0);  // no key will come: no endless wait
}

}  // namespace
}  // namespace platform::bios
