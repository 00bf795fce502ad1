/*
 * Serves video, keyboard and memory-size requests from a 256-byte image of the BIOS data area, a
 * ROM image holding the fonts, and the machine's adapter, clock and keyboard. The constructor
 * fills both images, then attach() puts them on the buses and sets the first mode. The data area
 * is the shared state: the mode byte at 49h decides between text and graphics paths, and the
 * active page at 62h picks the cursor pair from 50h on. Teletype output reads that cursor, draws,
 * scrolls if needed and stores the new position through set_cursor().
 */
#include "platform/bios/bios.h"

#include <algorithm>
#include <cstring>

#include "platform/bios/fonts.h"
#include "platform/machine.h"

namespace platform::bios {

namespace {

constexpr uint8_t kColumns = 80;
constexpr uint8_t kRows = 25;
constexpr uint8_t kCharHeight = 14;
constexpr uint16_t kRowBytes = 80 * kCharHeight;  // one text row of the graphics mode, a plane

}  // namespace

// Reads the machine's configuration, so that has to exist before this object does. The size byte
// becomes 8000h / 512 = 40h blocks.
Bios::Bios(Machine& machine) : machine_(machine) {
  std::copy(std::begin(kFont8x14), std::end(kFont8x14), rom_.begin() + kFont8x14Offset);
  std::copy(std::begin(kFont8x8), std::end(kFont8x8), rom_.begin() + kFont8x8Offset);
  rom_[0] = 0x55;  // option ROM signature and size in 512-byte blocks
  rom_[1] = 0xAA;
  rom_[2] = uint8_t(kRomSize / 512);

  put16(0x00, 0x03F8);  // COM1
  put16(0x08, 0x0378);  // LPT1
  // Equipment: floppy drive, 80 x 25 colour display, one serial port, one printer.
  put16(0x10, 0x4221);
  put16(0x13, machine_.config().base_memory_kb);
  put16(0x63, 0x03D4);  // CRT controller port
  bda_[0x87] = 0x60;    // adapter options: 256 KB video memory
  bda_[0x88] = 0x09;    // switches
  bda_[0x89] = 0x11;    // display flags
}

// The handlers keep references to the adapter and to this object, and the ROM mapping keeps a
// pointer into rom_, so both must stay in place as long as the buses are used.
void Bios::attach() {
  vga::Adapter& vga = machine_.vga();
  vga.set_text_font(kFont8x14);
  PortBus& ports = machine_.ports();
  ports.map(0x3C0, 0x3CF, &vga, &vga::Adapter::bus_in, &vga::Adapter::bus_out);
  ports.map(0x3D4, 0x3D5, &vga, &vga::Adapter::bus_in, &vga::Adapter::bus_out);
  ports.map(0x3DA, 0x3DA, &vga, &vga::Adapter::bus_in, &vga::Adapter::bus_out);

  MemoryBus& memory = machine_.memory();
  memory.map(
      0xA0000, 0xAFFFF, [&vga](uint32_t a) { return vga.read(uint16_t(a)); },
      [&vga](uint32_t a, uint8_t v) { vga.write(uint16_t(a), v); });
  // The low 16 bits of B8000h are 8000h, so the mask with 7FFFh makes the window start at offset 0
  // of the text memory.
  memory.map(
      0xB8000, 0xBFFFF, [&vga](uint32_t a) { return vga.text_read(uint16_t(a & 0x7FFF)); },
      [&vga](uint32_t a, uint8_t v) { vga.text_write(uint16_t(a & 0x7FFF), v); });
  memory.map(
      0x400, 0x4FF, [this](uint32_t a) { return data_area(uint8_t(a)); },
      [this](uint32_t a, uint8_t v) { write_data_area(uint8_t(a), v); });
  uint32_t rom = uint32_t(kRomSegment) << 4;
  memory.map_rom(rom, rom + kRomSize - 1, rom_.data());
  set_mode(0x03);
}

// Shift state, tick count and midnight flag are fetched live from their devices; their bytes in
// bda_ are bypassed. Each tick byte is shifted out by its offset: 6Eh gives a shift of 16, the low
// byte of the high word.
uint8_t Bios::data_area(uint8_t offset) const {
  switch (offset) {
    case 0x17:
      return shift_flags();
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F:
      return uint8_t(machine_.clock().ticks() >> (8 * (offset - 0x6C)));
    case 0x70:
      return machine_.clock().midnight_flag() ? 1 : 0;
    default:
      return bda_[offset];
  }
}

// Counterpart of data_area(): live bytes go to their device, the rest into bda_. A nonzero write
// to 70h is dropped, because a program can only clear the midnight flag here.
void Bios::write_data_area(uint8_t offset, uint8_t value) {
  if (offset >= 0x6C && offset <= 0x6F) return;  // the tick count belongs to the clock
  if (offset == 0x70) {
    if (value == 0) machine_.clock().clear_midnight_flag();
    return;
  }
  if (offset == 0x17) {
    machine_.keyboard().shift_state = value;
    return;
  }
  bda_[offset] = value;
}

void Bios::set_mode(uint8_t mode) {
  bool keep = mode & 0x80;
  mode &= 0x7F;
  // Checked after bit 7 is stripped and before anything is touched, so 93h is refused just like
  // 13h.
  if (mode != 0x02 && mode != 0x03 && mode != 0x10) return;
  vga::Adapter& vga = machine_.vga();
  vga.set_mode(mode);
  if (!keep) {
    if (mode == 0x10)
      vga.clear_planes();
    else
      vga.clear_text(0x07);
  }
  // Stored without the keep bit, since graphics() compares this byte with exactly 10h.
  bda_[0x49] = mode;
  put16(0x4A, kColumns);
  // A graphics page needs 80 * 350 = 28000 bytes a plane and fits in 8000h; a text page needs 4000
  // bytes and fits in 1000h.
  put16(0x4C, mode == 0x10 ? 0x8000 : 0x1000);  // bytes of one page
  put16(0x4E, 0);
  // Homes the cursors of all eight pages, two bytes each. This and the reset of the active page
  // must come before update_hardware_cursor(), which reads both.
  for (int i = 0x50; i < 0x60; ++i) bda_[i] = 0;
  put16(0x60, 0x0B0C);  // cursor start and end lines
  bda_[0x62] = 0;
  bda_[0x65] = mode == 0x10 ? 0x1E : 0x09;
  bda_[0x84] = kRows - 1;
  put16(0x85, kCharHeight);
  update_hardware_cursor();
}

// The page wraps to 0-7, but row and column are stored unchecked. Only a move on the active page
// reaches the adapter.
void Bios::set_cursor(uint8_t page, uint8_t row, uint8_t column) {
  page &= 7;
  bda_[0x50 + 2 * page] = column;
  bda_[0x51 + 2 * page] = row;
  if (page == bda_[0x62]) update_hardware_cursor();
}

// Sends the cell number through the CRT controller's index and data ports, index first each time.
// Row 24, column 79 is cell 1999 = 07CFh: 07h goes to register 0Eh, CFh to 0Fh.
void Bios::update_hardware_cursor() {
  uint8_t page = bda_[0x62];
  uint16_t at = uint16_t(cursor_row(page) * kColumns + cursor_column(page));
  vga::Adapter& vga = machine_.vga();
  vga.port_out(0x3D4, 0x0E);
  vga.port_out(0x3D5, uint8_t(at >> 8));
  vga.port_out(0x3D4, 0x0F);
  vga.port_out(0x3D5, uint8_t(at));
}

void Bios::draw_glyph(uint8_t ch, uint8_t row, uint8_t column, uint8_t colour) {
  vga::Adapter& vga = machine_.vga();
  const uint8_t* glyph = kFont8x14 + ch * kCharHeight;
  bool xor_mode = colour & 0x80;
  // One byte covers eight pixels, so a text column is one byte. Row 2, column 5 starts at 2 * 1120
  // + 5 = 2245.
  uint16_t at = uint16_t(row * kRowBytes + column);
  for (int line = 0; line < kCharHeight; ++line, at = uint16_t(at + kColumns)) {
    // Blanks the cell's line to colour 0 first, as the glyph only sets its own pixels. Exclusive
    // or skips this, so that drawing the glyph twice restores the picture.
    if (!xor_mode) vga.put_pixels(at, 0xFF, 0, false);
    vga.put_pixels(at, glyph[line], colour & 0x0F, xor_mode);
  }
}

void Bios::scroll_up() {
  vga::Adapter& vga = machine_.vga();
  if (graphics()) {
    vga.move_planes(kRowBytes, 0, uint32_t(kRowBytes) * (kRows - 1));
    vga.fill_planes(uint16_t(kRowBytes * (kRows - 1)), kRowBytes, 0);
    return;
  }
  uint8_t* text = vga.text();
  // Source and destination overlap by 23 rows, hence memmove.
  std::memmove(text, text + kColumns * 2, kColumns * 2 * (kRows - 1));
  for (int i = 0; i < kColumns; ++i) {
    text[(kRows - 1) * kColumns * 2 + i * 2] = 0x20;
    text[(kRows - 1) * kColumns * 2 + i * 2 + 1] = 0x07;
  }
  // The buffer was changed directly, not through text_write(), so the adapter has to be told.
  vga.text_changed();
}

void Bios::teletype(uint8_t ch, uint8_t colour) {
  uint8_t page = bda_[0x62];
  uint8_t row = cursor_row(page), column = cursor_column(page);
  switch (ch) {
    case 0x07:
      machine_.speaker().tone(896, 0.5);
      // The bell leaves without touching the cursor, unlike the other cases, which share the
      // scroll check below.
      return;
    case 0x08:
      // Stops at the left edge and erases nothing; the next character overwrites the cell.
      if (column > 0) --column;
      break;
    case 0x0D:
      column = 0;
      break;
    case 0x0A:
      ++row;
      break;
    default:
      if (graphics()) {
        draw_glyph(ch, row, column, colour);
      } else {
        vga::Adapter& vga = machine_.vga();
        vga.text()[(row * kColumns + column) * 2] = ch;
        vga.text_changed();
      }
      if (++column >= kColumns) {
        column = 0;
        ++row;
      }
      break;
  }
  // Both a line feed and a wrap after column 79 can step past row 24, so the check is made once
  // here.
  if (row >= kRows) {
    scroll_up();
    row = kRows - 1;
  }
  set_cursor(page, row, column);
}

void Bios::set_palette_register(uint8_t index, uint8_t value) {
  if (index < 16 || index == 0x11) machine_.vga().set_attribute_register(index, value);
}

void Bios::set_all_palette(std::span<const uint8_t, 17> table) {
  vga::Adapter& vga = machine_.vga();
  for (int i = 0; i < 16; ++i) vga.set_attribute_register(i, table[size_t(i)]);
  // Entry 16 goes to register 11h, because 10h is the attribute controller's mode control.
  vga.set_attribute_register(0x11, table[16]);
}

void Bios::set_all_palette(uint16_t es, uint16_t dx) {
  std::array<uint8_t, 17> table;
  // The offset wraps within the segment: from dx = FFF8h, byte 8 is read at offset 0.
  for (int i = 0; i < 17; ++i) table[size_t(i)] = machine_.memory().peek(es, uint16_t(dx + i));
  set_all_palette(table);
}

FontInfo Bios::font_info(uint8_t bh) const {
  switch (bh) {
    case 2:
      return {{kRomSegment, kFont8x14Offset}, kCharHeight, kRows - 1};
    case 3:
      return {{kRomSegment, kFont8x8Offset}, 8, kRows - 1};
    default:
      return {};
  }
}

uint16_t Bios::memory_size_kb() const {
  return machine_.config().base_memory_kb;
}

io::Key Bios::keyboard_read() {
  io::Keyboard& keyboard = machine_.keyboard();
  while (keyboard.empty()) {
    // Asked only while the buffer is empty, so keys already queued are still delivered after input
    // has ended.
    if (machine_.input_ended()) return io::Key{};
    machine_.idle();
  }
  return *keyboard.pop();
}

std::optional<io::Key> Bios::keyboard_peek() {
  // Idles at most once and never waits; a key that arrives during that call is already returned by
  // this peek.
  if (machine_.keyboard().empty()) machine_.idle();
  return machine_.keyboard().peek();
}

uint8_t Bios::shift_flags() const {
  return machine_.keyboard().shift_state;
}

}  // namespace platform::bios
