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
  // The same in the call form of the port bus (PortBus::InFn, OutFn; device: the adapter).
  static uint8_t bus_in(void* adapter, uint16_t port);
  static void bus_out(void* adapter, uint16_t port, uint8_t value);

  // A byte read of the graphics window (offset into A0000h-AFFFFh): loads the four latches
  // and answers by the read mode.
  [[gnu::always_inline]] uint8_t read(uint16_t offset) {
    // The latches are taken lazily: the read only notes its offset, and a plane's byte is
    // copied into the latches when a write needs it or before anything changes it there.
    latch_offset_ = offset;
    latched_ = 0;
    if (read_compare_) return compare_latches();
    return memory_base_[read_base_ + offset];
  }
  // A byte write of the graphics window, through the write mode, the function, the bit mask
  // and the map mask.
  [[gnu::always_inline]] void write(uint16_t offset, uint8_t value) {
    // Everything is read before the first plane byte is stored: the compiler cannot know that
    // a byte store leaves the registers alone. Only the enabled planes' latches take part.
    // A write that replaces every bit does not look at the latches, so it leaves them untaken
    // unless it stores where they still are to be taken from.
    const uint32_t latch = latch_used_ || offset == latch_offset_ ? latches(map_mask_) : latch_;
    store(offset, written(value, latch));
  }
  // String forms of the window, as a repeated store or move instruction does them: every
  // byte passes the same registers as write() and read(), but runs of bytes cost little.
  // write_string stores value count times from offset on; copy_string reads each byte of the
  // source and writes it to the target (ascending offsets, or descending ones from the last
  // byte when backwards is set), leaving the last byte read in the latches.
  void write_string(uint16_t offset, uint32_t count, uint8_t value);
  void copy_string(uint16_t from, uint16_t to, uint32_t count, bool backwards = false);
  // read_string reads count bytes from offset on into out, leaving the last byte read in the
  // latches; store_string writes values[0..count) from offset on. Both wrap inside the plane.
  void read_string(uint16_t offset, uint32_t count, uint8_t* out);
  void store_string(uint16_t offset, uint32_t count, const uint8_t* values);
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
  // The latches, with at least those of planes (a plane mask) taken; the other bytes may be
  // stale. Taking takes all four planes' bytes that the last read left untaken.
  uint32_t latches(uint8_t planes) {
    if (!(planes & ~latched_)) return latch_;
    if (latched_) {
      const uint32_t keep = kColour32[latched_];
      latch_ = (latch_ & keep) | (planes32(latch_offset_) & ~keep);
      latched_ = 0x0F;
    } else if (one_plane_shift_ >= 0 && planes == map_mask_) {
      // The write of one plane right after a read: that plane's byte is all it needs.
      latch_ = uint32_t(memory_base_[latch_offset_ + uint32_t(one_plane_shift_) * (kPlaneSize / 8)])
               << one_plane_shift_;
      latched_ = map_mask_;
    } else {
      latch_ = planes32(latch_offset_);
      latched_ = 0x0F;
    }
    return latch_;
  }
  // Takes all four latches; anything that changes the planes other than store() does so first.
  void take_latches() { latches(0x0F); }
  // The four planes of one offset packed into one word, plane p in byte p.
  uint32_t planes32(uint16_t offset) const {
    const uint8_t* m = memory_base_ + offset;
    return uint32_t(m[0]) | uint32_t(m[kPlaneSize]) << 8 | uint32_t(m[2 * kPlaneSize]) << 16 |
           uint32_t(m[3 * kPlaneSize]) << 24;
  }
  static uint32_t expand(uint8_t byte) { return uint32_t(byte) * 0x01010101u; }
  // A colour's four bits as whole plane bytes (FFh where the bit is set).
  static constexpr std::array<uint32_t, 16> kColour32 = [] {
    std::array<uint32_t, 16> t{};
    for (uint32_t c = 0; c < 16; ++c)
      t[c] = (c & 1 ? 0xFFu : 0) | (c & 2 ? 0xFF00u : 0) | (c & 4 ? 0xFF0000u : 0) |
             (c & 8 ? 0xFF000000u : 0);
    return t;
  }();
  // A zero count rotates by nothing: the left shift by 8 leaves no bits in the byte.
  uint8_t rotate(uint8_t v) const { return uint8_t(v >> rotate_ | v << (8 - rotate_)); }
  // Applies the logical function with the latches, then the bit mask. The function is three
  // word masks (one of them all ones, or none for replace), so no branch decides it.
  uint32_t combine(uint32_t v, uint32_t mask, uint32_t latch) const {
    v &= latch | not_and32_;
    v |= latch & or32_;
    v ^= latch & xor32_;
    return (v & mask) | (latch & ~mask);
  }
  void store(uint16_t offset, uint32_t v) {
    uint8_t* m = memory_base_ + offset;
    const uint8_t planes = map_mask_;
    if (planes == 0x0F) {
      m[0] = uint8_t(v);
      m[kPlaneSize] = uint8_t(v >> 8);
      m[2 * kPlaneSize] = uint8_t(v >> 16);
      m[3 * kPlaneSize] = uint8_t(v >> 24);
    } else if (one_plane_shift_ >= 0) {
      m[uint32_t(one_plane_shift_) * (kPlaneSize / 8)] = uint8_t(v >> one_plane_shift_);
    } else {
      for (unsigned rest = planes; rest; rest &= rest - 1) {
        int p = __builtin_ctz(rest);
        m[uint32_t(p) * kPlaneSize] = uint8_t(v >> (8 * p));
      }
    }
    ++generation_;
  }
  // What a write of value stores with these latches, all four planes in one word.
  [[gnu::always_inline]] uint32_t written(uint8_t value, uint32_t latch) const {
    // The write modes the primitives draw with are tested first.
    const uint8_t mode = write_mode_;
    if (mode == 2) return combine(kColour32[value & 0x0F], bitmask32_, latch);
    if (mode == 0)
      return combine((expand(rotate(value)) & ~esr32_) | sr_enabled32_, bitmask32_, latch);
    if (mode == 1) return latch;
    return combine(sr32_, expand(uint8_t(rotate(value) & bitmask_)), latch);
  }
  uint8_t compare_latches();
  // A graphics controller data write. The bit mask changes for nearly every byte a primitive
  // draws, so it alone is handled here.
  void set_graphics(int index, uint8_t value) {
    gc_[index] = value;
    if (index == 8) {
      bitmask_ = value;
      bitmask32_ = expand(value);
      latch_used_ = latch_always_used_ || value != 0xFF;
    } else {
      graphics_changed(index);
    }
  }
  // Recomputes what the hot paths derive from one register.
  void graphics_changed(int index);
  void sequencer_changed(int index);
  void update_derived();
  void update_colours();

  std::vector<uint8_t> memory_;  // the four planes, one after the other
  uint8_t* memory_base_;         // plane p at memory_base_ + p * kPlaneSize
  uint8_t* planes_[4];
  std::vector<uint8_t> text_;
  std::array<uint8_t, 256 * 14> font_{};
  uint32_t latch_ = 0;         // the latches of the planes in latched_, plane p in byte p
  uint16_t latch_offset_ = 0;  // where the last read was; the other latches are there
  uint8_t latched_ = 0x0F;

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
  uint8_t write_mode_ = 0, rotate_ = 0, bitmask_ = 0xFF, map_mask_ = 0x0F;
  int8_t one_plane_shift_ = -1;  // 8 * the plane when the map mask enables one, else -1
  // Whether a write's result depends on the latches: by the write mode or the function
  // alone (always), or with the bit mask.
  bool latch_always_used_ = false, latch_used_ = false;
  uint32_t read_base_ = 0;  // the read map's plane as an offset into the memory
  bool read_compare_ = false;
  uint32_t sr32_ = 0, esr32_ = 0, sr_enabled32_ = 0, bitmask32_ = 0xFFFFFFFFu;
  // The function as masks: AND keeps only latched ones, OR adds them, XOR flips by them.
  uint32_t not_and32_ = 0xFFFFFFFFu, or32_ = 0, xor32_ = 0;
  // Plane value -> ARGB through the attribute palette and the DAC.
  std::array<uint32_t, 16> argb_{};

  int mode_ = 0x03;
  uint64_t generation_ = 1;
};

}  // namespace platform::vga
