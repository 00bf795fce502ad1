#include "platform/vga/adapter.h"

#include <algorithm>
#include <cstring>

namespace platform::vga {

namespace {

// For plane p and plane byte b: eight pixel nibbles (leftmost pixel in the lowest nibble),
// each holding bit p where b has the pixel's bit set. OR-ing the four planes' entries gives
// the eight plane values, two to a byte.
struct ExpandTable {
  uint32_t t[4][256];
  constexpr ExpandTable() : t{} {
    for (int p = 0; p < 4; ++p)
      for (int b = 0; b < 256; ++b) {
        uint32_t v = 0;
        for (int i = 0; i < 8; ++i)
          if (b & (0x80 >> i)) v |= uint32_t(1u << p) << (4 * i);
        t[p][b] = v;
      }
  }
};
constexpr ExpandTable kExpand;

// The 16 plane values of the graphics and the text mode show these palette registers.
constexpr uint8_t kDefaultPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 64 colours of the six-bit palette value: bits 2, 1, 0 add 42 to red, green, blue,
// bits 5, 4, 3 add 21.
Rgb sixty_four_colour(int i) {
  auto level = [i](int strong, int weak) {
    return uint8_t(((i >> strong) & 1) * 42 + ((i >> weak) & 1) * 21);
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

uint32_t to_argb(Rgb c) {
  auto eight = [](uint8_t six) { return uint32_t((six & 0x3F) << 2 | (six & 0x3F) >> 4); };
  return 0xFF000000u | eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
}

}  // namespace

Adapter::Adapter() : memory_(4 * kPlaneSize, 0), text_(kTextSize, 0) {
  memory_base_ = memory_.data();
  for (int p = 0; p < 4; ++p) planes_[p] = memory_base_ + p * kPlaneSize;
  set_mode(0x03);
}

void Adapter::set_mode(int mode) {
  mode_ = mode;
  bool graphics = mode != 0x03 && mode != 0x02;
  seq_ = {0x03, 0x01, 0x0F, 0x00, uint8_t(graphics ? 0x06 : 0x02), 0, 0, 0};
  gc_ = {};
  gc_[5] = graphics ? 0x00 : 0x10;
  gc_[6] = graphics ? 0x05 : 0x0E;
  gc_[7] = 0x0F;
  gc_[8] = 0xFF;
  attr_ = {};
  std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), attr_.begin());
  attr_[0x10] = graphics ? 0x01 : 0x00;  // mode control (blink off in the text mode)
  attr_[0x12] = 0x0F;                    // colour plane enable
  crtc_ = {};
  crtc_[0x0A] = 0x0B;  // cursor start / end lines
  crtc_[0x0B] = 0x0C;
  for (int i = 0; i < 256; ++i) dac_[i] = sixty_four_colour(i & 63);
  pel_mask_ = 0xFF;
  attr_flip_ = false;
  dac_write_index_ = dac_read_index_ = dac_component_ = 0;
  latch_ = 0;
  latched_ = 0x0F;
  update_derived();
  update_colours();
  ++generation_;
}

void Adapter::graphics_changed(int index) {
  switch (index) {
    case 0:  // set/reset
    case 1:  // enable set/reset
      sr32_ = kColour32[gc_[0] & 0x0F];
      esr32_ = kColour32[gc_[1] & 0x0F];
      sr_enabled32_ = sr32_ & esr32_;
      break;
    case 3: {  // rotate count and function
      rotate_ = gc_[3] & 7;
      int function = (gc_[3] >> 3) & 3;
      not_and32_ = function == 1 ? 0 : 0xFFFFFFFFu;
      or32_ = function == 2 ? 0xFFFFFFFFu : 0;
      xor32_ = function == 3 ? 0xFFFFFFFFu : 0;
      break;
    }
    case 4:  // read map select
      read_base_ = (gc_[4] & 3u) * kPlaneSize;
      break;
    case 5:  // mode
      write_mode_ = gc_[5] & 3;
      read_compare_ = gc_[5] & 8;
      break;
    case 8:  // bit mask
      bitmask_ = gc_[8];
      bitmask32_ = expand(bitmask_);
      break;
    default:  // colour compare and don't care are read where they are used
      return;
  }
  latch_always_used_ = write_mode_ == 1 || write_mode_ == 3 || xor32_ || or32_ || !not_and32_;
  latch_used_ = latch_always_used_ || bitmask_ != 0xFF;
}

void Adapter::sequencer_changed(int index) {
  if (index != 2) return;
  map_mask_ = seq_[2] & 0x0F;
  bool one = map_mask_ && !(map_mask_ & (map_mask_ - 1));
  one_plane_shift_ = int8_t(one ? 8 * __builtin_ctz(map_mask_) : -1);
}

void Adapter::update_derived() {
  for (int index : {0, 3, 4, 5, 8}) graphics_changed(index);
  sequencer_changed(2);
}

void Adapter::update_colours() {
  uint8_t mode_control = attr_[0x10], colour_select = attr_[0x14];
  for (int v = 0; v < 16; ++v) {
    int value = v & attr_[0x12];  // colour plane enable
    int index = attr_[value] & 0x3F;
    if (mode_control & 0x80) index = (index & 0x0F) | (colour_select & 0x03) << 4;
    index |= (colour_select & 0x0C) << 4;
    argb_[v] = to_argb(dac_[index & pel_mask_]);
  }
  ++generation_;
}

uint32_t Adapter::colour_argb(int pixel_value) const {
  return argb_[pixel_value & 15];
}

uint8_t Adapter::compare_latches() {
  take_latches();
  uint8_t result = 0xFF;
  for (int p = 0; p < 4; ++p) {
    if (!(gc_[7] & (1 << p))) continue;  // colour don't care
    uint8_t plane = uint8_t(latch_ >> (8 * p));
    uint8_t want = gc_[2] & (1 << p) ? 0xFF : 0x00;
    result &= uint8_t(~(plane ^ want));
  }
  return result;
}

uint8_t Adapter::port_in(uint16_t port) {
  switch (port) {
    case 0x3C0:
      return attr_index_;
    case 0x3C1:
      return attr_[attr_index_ & 0x1F];
    case 0x3C2:
      return 0x10;  // input status 0: switch sense
    case 0x3C4:
      return seq_index_;
    case 0x3C5:
      return seq_[seq_index_ & 7];
    case 0x3C6:
      return pel_mask_;
    case 0x3C7:
      return dac_reading_ ? 0x03 : 0x00;
    case 0x3C8:
      return dac_write_index_;
    case 0x3C9: {
      const Rgb& c = dac_[dac_read_index_];
      uint8_t v = dac_component_ == 0 ? c.r : dac_component_ == 1 ? c.g : c.b;
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_read_index_;
      }
      return v;
    }
    case 0x3CC:
      return misc_output_;
    case 0x3CE:
      return gc_index_;
    case 0x3CF:
      return gc_[gc_index_ & 0x0F];
    case 0x3D4:
      return crtc_index_;
    case 0x3D5:
      return crtc_[crtc_index_ & 0x1F];
    case 0x3DA:
      // Input status 1: resets the attribute flip-flop. Retrace and display-enable toggle on
      // every read, so a program that waits for either edge never hangs.
      attr_flip_ = false;
      retrace_toggle_ ^= 0x09;
      return retrace_toggle_;
    default:
      return 0xFF;
  }
}

void Adapter::set_attribute_register(int index, uint8_t value) {
  index &= 0x1F;
  if (index < 16) value &= 0x3F;
  attr_[index] = value;
  update_colours();
}

void Adapter::set_dac(int index, Rgb rgb) {
  dac_[index & 0xFF] = Rgb{uint8_t(rgb.r & 0x3F), uint8_t(rgb.g & 0x3F), uint8_t(rgb.b & 0x3F)};
  update_colours();
}

void Adapter::port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C0:
      if (!attr_flip_) {
        attr_index_ = value & 0x3F;
      } else if ((attr_index_ & 0x1F) <= 0x14) {
        set_attribute_register(attr_index_, value);
      }
      attr_flip_ = !attr_flip_;
      break;
    case 0x3C2:
      misc_output_ = value;
      break;
    case 0x3C4:
      seq_index_ = value;
      break;
    case 0x3C5:
      seq_[seq_index_ & 7] = value;
      sequencer_changed(seq_index_ & 7);
      break;
    case 0x3C6:
      pel_mask_ = value;
      update_colours();
      break;
    case 0x3C7:
      dac_read_index_ = value;
      dac_component_ = 0;
      dac_reading_ = true;
      break;
    case 0x3C8:
      dac_write_index_ = value;
      dac_component_ = 0;
      dac_reading_ = false;
      break;
    case 0x3C9: {
      Rgb& c = dac_[dac_write_index_];
      uint8_t v = value & 0x3F;
      if (dac_component_ == 0) c.r = v;
      if (dac_component_ == 1) c.g = v;
      if (dac_component_ == 2) c.b = v;
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_write_index_;
        update_colours();
      }
      break;
    }
    case 0x3CE:
      gc_index_ = value;
      break;
    case 0x3CF:
      set_graphics(gc_index_ & 0x0F, value);
      break;
    case 0x3D4:
      crtc_index_ = value;
      break;
    case 0x3D5:
      crtc_[crtc_index_ & 0x1F] = value;
      if ((crtc_index_ & 0x1F) == 0x0C || (crtc_index_ & 0x1F) == 0x0D) ++generation_;
      break;
    default:
      break;
  }
}

uint8_t Adapter::bus_in(void* adapter, uint16_t port) {
  return static_cast<Adapter*>(adapter)->port_in(port);
}

void Adapter::bus_out(void* adapter, uint16_t port, uint8_t value) {
  Adapter& self = *static_cast<Adapter*>(adapter);
  if (port == 0x3CF) return self.set_graphics(self.gc_index_ & 0x0F, value);
  self.port_out(port, value);
}

void Adapter::clear_planes() {
  take_latches();
  std::fill(memory_.begin(), memory_.end(), 0);
  ++generation_;
}

void Adapter::clear_text(uint8_t attribute) {
  for (uint32_t i = 0; i < kTextSize; i += 2) {
    text_[i] = 0x20;
    text_[i + 1] = attribute;
  }
  ++generation_;
}

void Adapter::put_pixels(uint16_t offset, uint8_t mask, uint8_t colour, bool xor_mode) {
  take_latches();
  for (int p = 0; p < 4; ++p) {
    uint8_t& b = planes_[p][offset];
    uint8_t bits = colour & (1 << p) ? mask : 0;
    b = xor_mode ? uint8_t(b ^ bits) : uint8_t((b & ~mask) | bits);
  }
  ++generation_;
}

void Adapter::move_planes(uint16_t from, uint16_t to, uint32_t count) {
  take_latches();
  count = std::min<uint32_t>(count, kPlaneSize - std::max(from, to));
  for (int p = 0; p < 4; ++p) std::memmove(planes_[p] + to, planes_[p] + from, count);
  ++generation_;
}

void Adapter::fill_planes(uint16_t offset, uint32_t count, uint8_t colour) {
  take_latches();
  count = std::min<uint32_t>(count, kPlaneSize - offset);
  for (int p = 0; p < 4; ++p) std::memset(planes_[p] + offset, colour & (1 << p) ? 0xFF : 0, count);
  ++generation_;
}

void Adapter::write_string(uint16_t offset, uint32_t count, uint8_t value) {
  if (count == 0) return;
  if (offset + count > kPlaneSize) {  // wraps inside the plane
    uint32_t first = kPlaneSize - offset;
    write_string(offset, first, value);
    write_string(0, count - first, value);
    return;
  }
  // No read happens in between, so the latches and with them every byte's result stay the
  // same: one write decides the run.
  take_latches();  // the run may cover the offset the latches are still to be taken from
  write(offset, value);
  for (int p = 0; p < 4; ++p)
    if (map_mask_ & (1 << p)) std::memset(planes_[p] + offset + 1, planes_[p][offset], count - 1);
}

void Adapter::read_string(uint16_t offset, uint32_t count, uint8_t* out) {
  if (count == 0) return;
  if (read_compare_) {
    for (uint32_t i = 0; i < count; ++i) out[i] = read(uint16_t(offset + i));
    return;
  }
  for (uint32_t done = 0; done < count;) {
    uint32_t run = std::min(count - done, kPlaneSize - offset);
    std::memcpy(out + done, memory_base_ + read_base_ + offset, run);
    done += run;
    offset = uint16_t(offset + run);
  }
  // Only the last read's latches remain, and they are taken lazily as read() leaves them.
  latch_offset_ = uint16_t(offset - 1);
  latched_ = 0;
}

void Adapter::store_string(uint16_t offset, uint32_t count, const uint8_t* values) {
  if (count == 0) return;
  if (offset + count > kPlaneSize) {  // wraps inside the plane; later bytes win
    uint32_t first = kPlaneSize - offset;
    store_string(offset, first, values);
    store_string(0, count - first, values + first);
    return;
  }
  // No read happens in between, so every byte meets the same latches; they are taken first,
  // as the run may cover the offset they are still to be taken from. With the latches fixed,
  // each bit a write stores is a constant or a bit of the rotated value, kept or inverted
  // (in write mode 2, the value's bit of the plane): two writes give every byte's result.
  take_latches();
  const bool colour = write_mode_ == 2;
  const uint32_t zero = written(0x00, latch_), keep = written(colour ? 0x0F : 0xFF, latch_) ^ zero;
  const int r = rotate_;
  for (unsigned rest = map_mask_; rest; rest &= rest - 1) {
    const int p = __builtin_ctz(rest);
    const uint8_t z = uint8_t(zero >> (8 * p)), k = uint8_t(keep >> (8 * p));
    uint8_t* q = planes_[p] + offset;
    if (colour) {
      for (uint32_t i = 0; i < count; ++i) q[i] = uint8_t(z ^ (k & -((values[i] >> p) & 1)));
    } else {
      for (uint32_t i = 0; i < count; ++i)
        q[i] = uint8_t(z ^ (k & uint8_t(values[i] >> r | values[i] << (8 - r))));
    }
  }
  ++generation_;
}

void Adapter::copy_string(uint16_t from, uint16_t to, uint32_t count, bool backwards) {
  if (count == 0) return;
  uint32_t lo_from = backwards ? uint32_t(from) + 1 - count : from;
  uint32_t lo_to = backwards ? uint32_t(to) + 1 - count : to;
  bool wraps = backwards ? (count > uint32_t(from) + 1 || count > uint32_t(to) + 1)
                         : (from + count > kPlaneSize || to + count > kPlaneSize);
  // A byte-by-byte move meets bytes it wrote itself when the target lies ahead of the
  // source inside the run; memmove would not repeat them, so that case goes byte by byte.
  bool overlap_ahead = backwards ? (lo_to < lo_from && lo_from < lo_to + count)
                                 : (lo_from < lo_to && lo_to < lo_from + count);
  if (write_mode_ == 1 && !wraps && !overlap_ahead) {
    for (int p = 0; p < 4; ++p)
      if (map_mask_ & (1 << p)) std::memmove(planes_[p] + lo_to, planes_[p] + lo_from, count);
    latch_ = planes32(backwards ? uint16_t(lo_from) : uint16_t(from + count - 1));
    latched_ = 0x0F;
    ++generation_;
    return;
  }
  int step = backwards ? -1 : 1;
  for (uint32_t i = 0; i < count; ++i, from = uint16_t(from + step), to = uint16_t(to + step))
    write(to, read(from));
}

void Adapter::set_text_font(const uint8_t* glyphs14) {
  std::memcpy(font_.data(), glyphs14, font_.size());
  ++generation_;
}

void Adapter::render(uint32_t* rgb) const {
  if (mode_ == 0x03 || mode_ == 0x02) {
    // 80 x 25 cells of 8 x 14 pixels; the start address counts character cells.
    uint32_t start = uint32_t(start_address()) * 2;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        uint32_t cell = (start + uint32_t(row * 80 + col) * 2) & (kTextSize - 1);
        uint8_t ch = text_[cell], attr = text_[cell + 1];
        uint32_t fg = argb_[attr & 0x0F], bg = argb_[attr >> 4];
        const uint8_t* glyph = font_.data() + ch * 14;
        for (int line = 0; line < 14; ++line) {
          uint32_t* out = rgb + (row * 14 + line) * kWidth + col * 8;
          uint8_t bits = glyph[line];
          for (int i = 0; i < 8; ++i) out[i] = bits & (0x80 >> i) ? fg : bg;
        }
      }
    return;
  }
  // Two pixels at a time: a byte of the expanded plane values indexes a table of two ARGB
  // words (low pixel first).
  uint64_t pairs[256];
  for (int i = 0; i < 256; ++i) pairs[i] = uint64_t(argb_[i & 15]) | uint64_t(argb_[i >> 4]) << 32;
  // The visible bytes run from the start address on and wrap inside the plane; each stretch
  // up to the wrap is walked without a per-byte wrap.
  uint32_t offset = start_address(), left = uint32_t(kWidth / 8 * kHeight);
  while (left > 0) {
    uint32_t run = std::min(left, kPlaneSize - offset);
    const uint8_t *p0 = planes_[0] + offset, *p1 = planes_[1] + offset;
    const uint8_t *p2 = planes_[2] + offset, *p3 = planes_[3] + offset;
    for (uint32_t n = 0; n < run; ++n, rgb += 8) {
      uint32_t px =
          kExpand.t[0][p0[n]] | kExpand.t[1][p1[n]] | kExpand.t[2][p2[n]] | kExpand.t[3][p3[n]];
      uint64_t c0 = pairs[px & 0xFF], c1 = pairs[px >> 8 & 0xFF];
      uint64_t c2 = pairs[px >> 16 & 0xFF], c3 = pairs[px >> 24];
      std::memcpy(rgb, &c0, sizeof c0);
      std::memcpy(rgb + 2, &c1, sizeof c1);
      std::memcpy(rgb + 4, &c2, sizeof c2);
      std::memcpy(rgb + 6, &c3, sizeof c3);
    }
    left -= run;
    offset = (offset + run) & (kPlaneSize - 1);
  }
}

}  // namespace platform::vga
