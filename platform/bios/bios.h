// The BIOS of the virtual PC: video services (mode, cursor, teletype, palette, font
// addresses), memory size, keyboard services and the data area at 0040:0000. Programs call
// the member functions where the originals raised INT 10h, INT 12h and INT 16h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/io/keyboard.h"

namespace platform {
class Machine;
}

namespace platform::bios {

struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
};

// What INT 10h 1130h reports: the table's address, bytes per glyph (CX) and rows - 1 (DL).
struct FontInfo {
  FarPointer address;
  uint16_t bytes_per_glyph = 0;
  uint8_t rows_minus_one = 0;
};

class Bios {
 public:
  // The video ROM at C000h holds the two font tables.
  static constexpr uint16_t kRomSegment = 0xC000;
  static constexpr uint16_t kFont8x14Offset = 0x1000;
  static constexpr uint16_t kFont8x8Offset = 0x2000;
  static constexpr uint32_t kRomSize = 0x8000;

  explicit Bios(Machine& machine);
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;

  // Claims the data area, the video ROM, the video memory windows and the adapter's ports,
  // and sets mode 03h.
  void attach();

  // INT 10h 00h: mode 03h (also 02h) or 10h; bit 7 of mode keeps the video memory.
  // Other modes are not available and leave everything as it is.
  void set_mode(uint8_t mode);
  uint8_t video_mode() const { return bda_[0x49]; }
  // INT 10h 02h and 03h (row and column from 0).
  void set_cursor(uint8_t page, uint8_t row, uint8_t column);
  uint8_t cursor_row(uint8_t page = 0) const { return bda_[0x51 + 2 * (page & 7)]; }
  uint8_t cursor_column(uint8_t page = 0) const { return bda_[0x50 + 2 * (page & 7)]; }
  // INT 10h 0Eh: writes ch at the cursor of the active page and moves the cursor; CR, LF,
  // BS and BEL act. In the graphics mode the glyph is drawn in colour (bit 7: combined by
  // exclusive or) on colour 0; the text mode keeps the cell's attribute.
  void teletype(uint8_t ch, uint8_t colour = 7);
  // INT 10h 1000h: palette register index := value (index 10h is the overscan register).
  void set_palette_register(uint8_t index, uint8_t value);
  // INT 10h 1002h: the 16 palette registers and the overscan register from 17 bytes, given
  // directly or at es:dx in memory.
  void set_all_palette(std::span<const uint8_t, 17> table);
  void set_all_palette(uint16_t es, uint16_t dx);
  // INT 10h 1130h: BH 2 gives the 8x14 table, BH 3 the 8x8 table (256 glyphs each); other
  // values give an empty answer.
  FontInfo font_info(uint8_t bh) const;
  FarPointer font_address(uint8_t bh) const { return font_info(bh).address; }

  // INT 12h: base memory in KB.
  uint16_t memory_size_kb() const;

  // INT 16h 00h: waits for a key (letting the front end work while the buffer is empty).
  // When the front end says no more input will come, gives a zero key.
  io::Key keyboard_read();
  // INT 16h 01h: the next key without taking it; an empty buffer lets the front end work
  // once before answering.
  std::optional<io::Key> keyboard_peek();
  // INT 16h 02h.
  uint8_t shift_flags() const;

  // The data area byte at 0040:offset as a program reads it.
  uint8_t data_area(uint8_t offset) const;

 private:
  void write_data_area(uint8_t offset, uint8_t value);
  void put16(uint8_t offset, uint16_t value) {
    bda_[offset] = uint8_t(value);
    bda_[offset + 1u] = uint8_t(value >> 8);
  }
  bool graphics() const { return bda_[0x49] == 0x10; }
  void scroll_up();
  void draw_glyph(uint8_t ch, uint8_t row, uint8_t column, uint8_t colour);
  void update_hardware_cursor();

  Machine& machine_;
  std::array<uint8_t, 256> bda_{};
  std::array<uint8_t, kRomSize> rom_{};
};

}  // namespace platform::bios
