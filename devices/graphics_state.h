// The device primitives' own state and the calling form every primitive uses.
//
// Calling form: every primitive takes a GraphicsContext (the machine and the program's
// GraphicsState) as its first parameter, then its arguments in the documented order, each a
// signed 16-bit integer passed by reference (const, so callers may also pass literals):
//
//   devices::GraphicsState state;                 // one per program run
//   devices::GraphicsContext gfx{machine, state};
//   devices::fill_rect(gfx, x1, y1, x2, y2, colour);
//
// The primitives reach the adapter register by register through machine.ports() and the
// graphics window at A000h, and leave it in the default drawing state (restore_default_state
// below) when they return.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bios/bios.h"
#include "platform/machine.h"

namespace devices {

// Adapter ports.
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kGcIndex = 0x3CE;
constexpr uint16_t kGcData = 0x3CF;

// Graphics controller registers.
constexpr uint8_t kGcSetReset = 0;
constexpr uint8_t kGcEnableSetReset = 1;
constexpr uint8_t kGcColourCompare = 2;
constexpr uint8_t kGcDataRotate = 3;  // bits 0-2 rotate count, bits 3-4 function
constexpr uint8_t kGcReadMapSelect = 4;
constexpr uint8_t kGcMode = 5;
constexpr uint8_t kGcBitMask = 8;
// Sequencer registers.
constexpr uint8_t kSeqMapMask = 2;

// Data-rotate functions (already shifted into bits 3-4).
constexpr uint8_t kFunctionReplace = 0x00;
constexpr uint8_t kFunctionAnd = 0x08;
constexpr uint8_t kFunctionOr = 0x10;
constexpr uint8_t kFunctionXor = 0x18;

constexpr int kBytesPerLine = 80;
constexpr uint16_t kVideoSegment = 0xA000;

// Dash patterns of draw_line, one bit a pixel, bit 15 first.
constexpr std::array<uint16_t, 6> kLineStyles = {0x0000, 0xFFFF, 0xCCCC, 0xFFF0, 0xFF00, 0xC7F8};

// Attribute palette as a program starts: pixel value p shows DAC colour p, border black.
constexpr std::array<uint8_t, 17> kInitialAttributePalette = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                              9, 10, 11, 12, 13, 14, 15, 0};

struct GraphicsState {
  uint16_t video_segment = kVideoSegment;  // base of all drawing; never changed
  uint8_t foreground = 7;                  // glyphs, the text cursor bar, the logo mark
  uint8_t background = 0;                  // behind glyphs when a text routine paints it
  std::array<uint16_t, 6> line_styles = kLineStyles;
  // ROM font addresses (INT 10h 1130h), fetched on first use.
  platform::bios::FarPointer font8x8{};
  platform::bios::FarPointer font8x14{};
  bool font8x8_known = false;
  bool font8x14_known = false;
  // The attribute palette table that set_palette changes and copy_video_page reloads; it
  // persists for the whole program.
  std::array<uint8_t, 17> attribute_palette = kInitialAttributePalette;
};

struct GraphicsContext {
  platform::Machine& machine;
  GraphicsState& state;
};

// --- register helpers shared by the primitives (graphics, text, pointer) ---
// Inline: the text and copy loops write a bit mask for nearly every byte they draw.

// Writes one indexed register of the graphics controller or the sequencer.
inline void gc_out(const GraphicsContext& g, uint8_t index, uint8_t value) {
  platform::PortBus& ports = g.machine.ports();
  ports.out(kGcIndex, index);
  ports.out(kGcData, value);
}
inline void seq_out(const GraphicsContext& g, uint8_t index, uint8_t value) {
  platform::PortBus& ports = g.machine.ports();
  ports.out(kSequencerIndex, index);
  ports.out(kSequencerData, value);
}
// A byte of the graphics window of the video segment (offset within the 64 KB plane). The
// segment is A000h, so the window offset is the offset itself; a second page (A800h) is
// reached by offsets from 8000h on.
inline uint8_t video_read(const GraphicsContext& g, uint16_t offset) {
  return g.machine.vga().read(uint16_t((g.state.video_segment - kVideoSegment) * 16 + offset));
}
inline void video_write(const GraphicsContext& g, uint16_t offset, uint8_t value) {
  g.machine.vga().write(uint16_t((g.state.video_segment - kVideoSegment) * 16 + offset), value);
}

// Write mode 2 with the bit-mask register selected: every byte then written to the
// controller's data port (gc_mask) is a bit mask.
inline void gc_write_mode2(const GraphicsContext& g) {
  gc_out(g, kGcMode, 2);
  g.machine.ports().out(kGcIndex, kGcBitMask);
}
// Writes the bit mask, with the bit-mask register already selected.
inline void gc_mask(const GraphicsContext& g, uint8_t mask) {
  g.machine.ports().out(kGcData, mask);
}
// Write mode 0 and bit mask FFh.
inline void gc_write_mode0(const GraphicsContext& g) {
  gc_out(g, kGcMode, 0);
  gc_out(g, kGcBitMask, 0xFF);
}
// The default drawing state every primitive returns to: write mode 0, bit mask FFh,
// set/reset disabled, rotate 0 and function replace, all four planes enabled.
void restore_default_state(const GraphicsContext& g);

struct PixelAddress {
  uint16_t offset;  // y * 80 + x / 8
  uint8_t mask;     // 1 << (7 - x % 8)
};
// The byte offset and bit of pixel (x, y). Arithmetic shift: a pixel left of column 0 lies in
// the byte before, as the address arithmetic of the adapter's window gives it (offsets wrap
// inside the plane).
inline PixelAddress pixel_address_mask(int x, int y) {
  return {uint16_t(y * kBytesPerLine + (x >> 3)), uint8_t(0x80 >> (x & 7))};
}
// The same offset, with the pixel's mask written to the bit-mask register (selected by
// gc_write_mode2).
inline uint16_t pixel_address(const GraphicsContext& g, int x, int y) {
  PixelAddress a = pixel_address_mask(x, y);
  gc_mask(g, a.mask);
  return a.offset;
}

}  // namespace devices
