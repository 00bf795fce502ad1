#include "devices/video.h"
#include "platform/machine.h"

namespace devices {

// clang-format off
const std::array<uint8_t, 48> kDacColours = {
     0,  0,  0,   0,  0, 42,   0, 42,  0,   0, 42, 42,   // black, blue, green, cyan
    42,  0,  0,  42,  0, 42,  42, 21,  0,  42, 42, 42,   // red, magenta, brown, light grey
    21, 21, 21,  21, 21, 63,  21, 63, 21,  21, 63, 63,   // dark grey, light blue, green, cyan
    63, 21, 21,  63, 21, 63,  63, 63, 21,  63, 63, 63,   // light red, magenta, yellow, white
};
// clang-format on

void set_graphics_mode(const GraphicsContext& g) {
  g.machine.bios().set_mode(0x10);
}

void set_text_mode(const GraphicsContext& g) {
  uint16_t equipment = g.machine.memory().peek16(0x0040, 0x0010);
  bool monochrome = (equipment & 0x30) == 0x30;
  g.machine.bios().set_mode(monochrome ? 0x02 : 0x03);
}

void set_palette(const GraphicsContext& g, const int16_t& n) {
  platform::PortBus& ports = g.machine.ports();
  ports.out(kDacWriteIndex, 0);
  for (uint8_t level : kDacColours) ports.out(kDacData, level);
  // Pixel value 0 shows colour n and pixel value n shows black. The colour number comes
  // from a configuration file; one outside the 16 entries exchanges nothing.
  std::array<uint8_t, 17>& table = g.state.attribute_palette;
  if (n >= 0 && n <= 15) {
    table[0] = uint8_t(n);
    table[size_t(n)] = 0;
  }
  g.machine.bios().set_all_palette(table);
}

void set_palette_entries(const GraphicsContext& g, const int16_t& a, const int16_t& b) {
  g.machine.bios().set_palette_register(7, uint8_t(a));
  g.machine.bios().set_palette_register(0, uint8_t(b));
}

void copy_video_page(const GraphicsContext& g, const int16_t& direction) {
  constexpr uint16_t kPage1 = 0x8000;  // A800h in the window at A000h
  constexpr uint32_t kPageBytes = 0x8000;
  seq_out(g, kSeqMapMask, 0x0F);
  gc_out(g, kGcEnableSetReset, 0);
  gc_out(g, kGcColourCompare, 0);
  gc_out(g, kGcBitMask, 0xFF);
  gc_out(g, kGcMode, 1);  // latched copy: every byte moves all four planes
  if (direction == 0)
    g.machine.vga().copy_string(0, kPage1, kPageBytes);
  else
    g.machine.vga().copy_string(kPage1, 0, kPageBytes);
  gc_out(g, kGcMode, 0);
  g.machine.bios().set_all_palette(g.state.attribute_palette);
}

}  // namespace devices
