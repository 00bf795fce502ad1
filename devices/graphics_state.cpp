#include "devices/graphics_state.h"

#include "platform/machine.h"

namespace devices {

void gc_out(const GraphicsContext& g, uint8_t index, uint8_t value) {
  platform::PortBus& ports = g.machine.ports();
  ports.out(kGcIndex, index);
  ports.out(kGcData, value);
}

void seq_out(const GraphicsContext& g, uint8_t index, uint8_t value) {
  platform::PortBus& ports = g.machine.ports();
  ports.out(kSequencerIndex, index);
  ports.out(kSequencerData, value);
}

// The video segment is A000h, so the window offset is the offset itself; a second page
// (A800h) is reached by offsets from 8000h on.
uint8_t video_read(const GraphicsContext& g, uint16_t offset) {
  return g.machine.vga().read(uint16_t((g.state.video_segment - kVideoSegment) * 16 + offset));
}

void video_write(const GraphicsContext& g, uint16_t offset, uint8_t value) {
  g.machine.vga().write(uint16_t((g.state.video_segment - kVideoSegment) * 16 + offset), value);
}

void gc_write_mode2(const GraphicsContext& g) {
  gc_out(g, kGcMode, 2);
  g.machine.ports().out(kGcIndex, kGcBitMask);
}

void gc_mask(const GraphicsContext& g, uint8_t mask) {
  g.machine.ports().out(kGcData, mask);
}

void gc_write_mode0(const GraphicsContext& g) {
  gc_out(g, kGcMode, 0);
  gc_out(g, kGcBitMask, 0xFF);
}

void restore_default_state(const GraphicsContext& g) {
  gc_out(g, kGcMode, 0);
  gc_out(g, kGcBitMask, 0xFF);
  gc_out(g, kGcEnableSetReset, 0);
  gc_out(g, kGcDataRotate, kFunctionReplace);
  seq_out(g, kSeqMapMask, 0x0F);
}

PixelAddress pixel_address_mask(int x, int y) {
  // Arithmetic shift: a pixel left of column 0 lies in the byte before, as the address
  // arithmetic of the adapter's window gives it (offsets wrap inside the plane).
  return {uint16_t(y * kBytesPerLine + (x >> 3)), uint8_t(0x80 >> (x & 7))};
}

uint16_t pixel_address(const GraphicsContext& g, int x, int y) {
  PixelAddress a = pixel_address_mask(x, y);
  gc_mask(g, a.mask);
  return a.offset;
}

}  // namespace devices
