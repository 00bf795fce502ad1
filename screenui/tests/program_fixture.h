// A menu program's context on a machine in graphics mode 10h with a fixed clock, a colour
// table whose entries are told apart on the screen, the pointer limits of the 640 x 350
// screen and 25 text rows; with readers for the screen text and the pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "screenui/program_context.h"
#include "tests/support/screen.h"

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

// The launcher's mouse as the pointing device of a program's context, the pointer in the
// middle of the screen.
inline void use_launcher_mouse(platform::Machine& machine, PointerState& p) {
  p.PtrDevice = 2;
  int16_t present = 0, buttons = 0;
  devices::reset_mouse(machine, present, buttons);
  p.PtrX = 320;
  p.PtrY = 175;
  machine.mouse().move_to(320, 175);
  machine.mouse().read_motion();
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

  int pixel(int x, int y) { return testsupport::pixel(machine.vga(), x, y); }
  void paint(int x, int y, int colour) { testsupport::paint(machine.vga(), x, y, colour); }
  // The four planes of the shown screen, to compare two screens.
  std::vector<uint8_t> planes() { return testsupport::screen_planes(machine.vga()); }

  // Writes <KORVINE_SNAP_DIR>/<name>.png and .txt when that variable is set (for a person to
  // look at); otherwise does nothing.
  void snapshot(const std::string& name) { testsupport::snapshot(machine, name); }

  platform::Machine machine;
  ProgramContext ctx;
};

}  // namespace screenui::testing
