// A menu program's context on a machine in graphics mode 10h with a fixed clock, a colour
// table whose entries are told apart on the screen, the pointer limits of the 640 x 350
// screen and 25 text rows; with readers for the screen text and the pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "screenui/program_context.h"

namespace screenui::testing {

// Inside namespace screenui, "testing::" names this namespace; these keep the test framework's
// names reachable that way too.
using ::testing::Message;
using ::testing::Test;
using ::testing::TestWithParam;
using ::testing::Values;
using ::testing::ValuesIn;

inline platform::MachineConfig fixed_clock_config() {
  platform::MachineConfig config;
  config.clock = "1995-03-07 14:05:09";
  return config;
}

class ProgramTest : public ::testing::Test {
 public:
  // Colour values of the entries the drawing uses; every entry that matters differs.
  static constexpr int16_t kColours[20] = {0,  0,  7,  1, 3,  5, 6, 0, 7,  8,
                                           15, 15, 15, 1, 14, 2, 3, 0, 15, 4};

  ProgramTest() : machine(fixed_clock_config()), ctx(machine) {
    machine.bios().set_mode(0x10);
    for (int k = 1; k <= 19; ++k) ctx.common.ColourTable[size_t(k)] = kColours[k];
    PointerState& p = ctx.common.pointer;
    p.PtrXMax = 639;
    p.PtrYMax = 349;
    p.TextRows = 25;
    ctx.common.InputSource = 1;
  }

  std::vector<std::string> text() { return platform::host::screen_text(machine); }
  // Columns first..last (from 1) of text row row (from 1).
  std::string cells(int row, int first, int last) {
    return text()[size_t(row - 1)].substr(size_t(first - 1), size_t(last - first + 1));
  }

  int pixel(int x, int y) {
    const uint16_t at = uint16_t(y * 80 + (x >> 3));
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    int c = 0;
    for (int p = 3; p >= 0; --p) c = c << 1 | ((machine.vga().plane(p)[at] & bit) ? 1 : 0);
    return c;
  }
  void paint(int x, int y, int colour) {
    machine.vga().put_pixels(uint16_t(y * 80 + (x >> 3)), uint8_t(0x80 >> (x & 7)), uint8_t(colour),
                             false);
  }

  // Writes <KORVINE_SNAP_DIR>/<name>.png and .txt when that variable is set (for a person to
  // look at); otherwise does nothing.
  void snapshot(const std::string& name) {
    const char* dir = std::getenv("KORVINE_SNAP_DIR");
    if (!dir || !*dir) return;
    std::string error;
    EXPECT_TRUE(platform::host::write_snapshot(machine, dir, name, error)) << error;
  }

  platform::Machine machine;
  ProgramContext ctx;
};

}  // namespace screenui::testing
