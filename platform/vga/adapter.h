// The display adapter at register level: four 64 KB bit planes behind the graphics controller
// and the sequencer (latches, write modes 0-3, read modes 0 and 1, set/reset, rotate and
// function, bit mask, map mask), the attribute palette and the DAC, the CRT controller's start
// address, and an 80 x 25 text buffer for the text mode. The memory window and port handlers
// are inline so that drawing code reaches the planes without more than a call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::vga {

constexpr int kWidth = 640;  // the rendered frame in both modes
constexpr int kHeight = 350;
constexpr uint32_t kPlaneSize = 0x10000;
constexpr uint32_t kTextSize = 0x8000;  // B8000h-BFFFFh

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 6-bit levels 0-63
};

class Adapter {
 public:
  Adapter();
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  // --- programming interface (what a program reaches through ports and memory) ---

  // Port I/O for 3C0h-3CFh, 3D4h/3D5h and 3DAh; other ports read FFh and ignore writes.
  uint8_t port_in(uint16_t port);
  void port_out(uint16_t port, uint8_t value);

  // A byte read of the graphics window (offset into A0000h-AFFFFh): loads the four latches
  // and answers by the read mode.
  uint8_t read(uint16_t offset) {
    latch_ = planes32(offset);
    if (!read_compare_) return planes_[read_map_][offset];
    return compare_latches();
  }
  // A byte write of the graphics window, through the write mode, the function, the bit mask
  // and the map mask.
  void write(uint16_t offset, uint8_t value) {
    uint32_t v;
    switch (write_mode_) {
      case 0: {
        v = expand(rotate(value));
        v = (v & ~esr32_) | (sr32_ & esr32_);
        v = combine(v, bitmask32_);
        break;
      }
      case 1:
        v = latch_;
        break;
      case 2:
        v = combine(colour32(value), bitmask32_);
        break;
      default: {
        uint32_t m = expand(uint8_t(rotate(value) & bitmask_));
        v = combine(sr32_, m);
        break;
      }
    }
    store(offset, v);
  }
  // String forms of the window, as a repeated store or move instruction does them: every
  // byte passes the same registers as write() and read(), but runs of bytes cost little.
  // write_string stores value count times from offset on; copy_string reads each byte of the
  // source and writes it to the target (ascending offsets, or descending ones from the last
  // byte when backwards is set), leaving the last byte read in the latches.
  void write_string(uint16_t offset, uint32_t count, uint8_t value);
  void copy_string(uint16_t from, uint16_t to, uint32_t count, bool backwards = false);
  // The text buffer window (offset into B8000h-BFFFFh): even bytes characters, odd attributes.
  uint8_t text_read(uint16_t offset) const { return text_[offset & (kTextSize - 1)]; }
  void text_write(uint16_t offset, uint8_t value) {
    text_[offset & (kTextSize - 1)] = value;
    ++generation_;
  }

  // --- services for the BIOS (no register state involved) ---

  // Loads the registers, the attribute palette and the DAC for mode 03h (text) or 10h
  // (graphics). The memory is not touched; the caller clears it.
  void set_mode(int mode);
  void clear_planes();
  void clear_text(uint8_t attribute);
  // Writes colour into the pixels of mask at offset of every plane (xor: combine instead).
  void put_pixels(uint16_t offset, uint8_t mask, uint8_t colour, bool xor_mode);
  // Moves count bytes of all four planes from one offset to another (overlap allowed).
  void move_planes(uint16_t from, uint16_t to, uint32_t count);
  void fill_planes(uint16_t offset, uint32_t count, uint8_t colour);
  uint8_t* text() { return text_.data(); }
  // The 8 x 14 glyphs (256 x 14 bytes) the text mode draws its characters with.
  void set_text_font(const uint8_t* glyphs14);
  void text_changed() { ++generation_; }
  void set_attribute_register(int index, uint8_t value);
  uint8_t attribute_register(int index) const { return attr_[index & 0x1F]; }
  void set_dac(int index, Rgb rgb);
  Rgb dac(int index) const { return dac_[index & 0xFF]; }

  // --- front ends and tests ---

  int mode() const { return mode_; }
  // Draws the visible picture into rgb (640 x 350 pixels, 0xAARRGGBB, rows top to bottom).
  void render(uint32_t* rgb) const;
  // Bumps on every change that can alter the picture.
  uint64_t generation() const { return generation_; }
  const uint8_t* plane(int i) const { return planes_[i & 3]; }
  const uint8_t* text() const { return text_.data(); }
  // The colour of a plane value (0-15) as the attribute palette and the DAC show it.
  uint32_t colour_argb(int pixel_value) const;
  uint16_t start_address() const { return uint16_t(crtc_[0x0C] << 8 | crtc_[0x0D]); }
  uint8_t graphics_register(int index) const { return gc_[index & 0x0F]; }
  uint8_t sequencer_register(int index) const { return seq_[index & 0x07]; }

 private:
  // The four planes of one offset packed into one word, plane p in byte p.
  uint32_t planes32(uint16_t offset) const {
    return uint32_t(planes_[0][offset]) | uint32_t(planes_[1][offset]) << 8 |
           uint32_t(planes_[2][offset]) << 16 | uint32_t(planes_[3][offset]) << 24;
  }
  static uint32_t expand(uint8_t byte) { return uint32_t(byte) * 0x01010101u; }
  // A colour's four bits as whole plane bytes (FFh where the bit is set).
  static uint32_t colour32(uint8_t colour) {
    return (colour & 1 ? 0xFFu : 0) | (colour & 2 ? 0xFF00u : 0) | (colour & 4 ? 0xFF0000u : 0) |
           (colour & 8 ? 0xFF000000u : 0);
  }
  uint8_t rotate(uint8_t v) const {
    return rotate_ ? uint8_t(v >> rotate_ | v << (8 - rotate_)) : v;
  }
  // Applies the logical function with the latches, then the bit mask.
  uint32_t combine(uint32_t v, uint32_t mask) const {
    switch (function_) {
      case 1:
        v &= latch_;
        break;
      case 2:
        v |= latch_;
        break;
      case 3:
        v ^= latch_;
        break;
      default:
        break;
    }
    return (v & mask) | (latch_ & ~mask);
  }
  void store(uint16_t offset, uint32_t v) {
    if (map_mask_ == 0x0F) {
      uint8_t *p0 = planes_[0], *p1 = planes_[1], *p2 = planes_[2], *p3 = planes_[3];
      p0[offset] = uint8_t(v);
      p1[offset] = uint8_t(v >> 8);
      p2[offset] = uint8_t(v >> 16);
      p3[offset] = uint8_t(v >> 24);
    } else {
      for (int p = 0; p < 4; ++p)
        if (map_mask_ & (1 << p)) planes_[p][offset] = uint8_t(v >> (8 * p));
    }
    ++generation_;
  }
  uint8_t compare_latches() const;
  void update_derived();
  void update_colours();

  std::vector<uint8_t> memory_;  // the four planes, one after the other
  uint8_t* planes_[4];
  std::vector<uint8_t> text_;
  std::array<uint8_t, 256 * 14> font_{};
  uint32_t latch_ = 0;

  // Registers as written.
  uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0, attr_index_ = 0;
  bool attr_flip_ = false;  // false: the next 3C0h write is an index
  std::array<uint8_t, 8> seq_{};
  std::array<uint8_t, 16> gc_{};
  std::array<uint8_t, 32> attr_{};
  std::array<uint8_t, 32> crtc_{};
  uint8_t misc_output_ = 0x63;
  uint8_t pel_mask_ = 0xFF;
  std::array<Rgb, 256> dac_{};
  uint8_t dac_write_index_ = 0, dac_read_index_ = 0, dac_component_ = 0;
  bool dac_reading_ = false;
  uint8_t retrace_toggle_ = 0;

  // Derived from the registers for the window's hot paths.
  uint8_t write_mode_ = 0, rotate_ = 0, function_ = 0, bitmask_ = 0xFF, map_mask_ = 0x0F;
  uint8_t read_map_ = 0;
  bool read_compare_ = false;
  uint32_t sr32_ = 0, esr32_ = 0, bitmask32_ = 0xFFFFFFFFu;
  // Plane value -> ARGB through the attribute palette and the DAC.
  std::array<uint32_t, 16> argb_{};

  int mode_ = 0x03;
  uint64_t generation_ = 1;
};

}  // namespace platform::vga
