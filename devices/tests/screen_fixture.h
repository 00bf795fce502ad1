// A machine in graphics mode 10h with the device primitives' state, and pixel helpers that
// read and paint the planes directly (not through the primitives under test).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "devices/graphics_state.h"
#include "platform/machine.h"
#include "tests/support/screen.h"

namespace devices::testing {

using Planes = std::array<std::vector<uint8_t>, 4>;

class ScreenTest : public ::testing::Test {
 public:
  ScreenTest() { machine.bios().set_mode(0x10); }

  platform::vga::Adapter& vga() { return machine.vga(); }

  int pixel(int x, int y) { return testsupport::pixel(vga(), x, y); }
  void paint(int x, int y, int colour) { testsupport::paint(vga(), x, y, colour); }
  // Every pixel of the area gets a colour from a fixed pseudo-random sequence, so that every
  // plane bit is tested.
  void scramble(int x1, int y1, int x2, int y2, uint32_t seed = 12345) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        seed = seed * 1103515245u + 12345u;
        paint(x, y, int(seed >> 16) & 15);
      }
  }
  Planes planes() {
    Planes out;
    for (int p = 0; p < 4; ++p) out[size_t(p)].assign(vga().plane(p), vga().plane(p) + 0x10000);
    return out;
  }
  // The default drawing state every primitive must leave behind.
  void expect_default_state() {
    EXPECT_EQ(vga().graphics_register(5) & 3, 0) << "write mode";
    EXPECT_EQ(vga().graphics_register(8), 0xFF) << "bit mask";
    EXPECT_EQ(vga().graphics_register(1), 0) << "enable set/reset";
    EXPECT_EQ(vga().graphics_register(3), 0) << "rotate and function";
    EXPECT_EQ(vga().sequencer_register(2) & 0x0F, 0x0F) << "map mask";
  }

  platform::Machine machine;
  GraphicsState state;
  GraphicsContext gfx{machine, state};
};

}  // namespace devices::testing
