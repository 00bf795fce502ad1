// A computation program's context on a machine in graphics mode 10h with a fixed clock and
// drive C on a fresh host folder (the current directory), with BCONF fixtures and readers for
// the screen text and the pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masklib/mask_context.h"
#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/screen.h"

namespace masklib::testing {

inline platform::MachineConfig fixed_clock() {
  platform::MachineConfig config;
  config.clock = "2001-03-07 14:05:09";
  return config;
}

// A BCONF of `lines` lines: screen limits in line 3, a colour table in line 19 whose entries
// are told apart on the screen (colour 2 black, so no exchange), the pointer device in line
// 20 and the pointer position in line 32; the other lines say which line they are.
inline std::string bconf_text(int lines = 32, const std::string& line20 = "   0",
                              const std::string& colours =
                                  "15 0 11 14 1 15 0 7 8 15 0 0 3 15 14 3 0 7 4") {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    std::string line;
    if (i == 3) line = "0 479 639 0";
    else if (i == 5) line = "3 4 5 6 10 11";
    else if (i == 19) line = colours;
    else if (i == 20) line = line20;
    else if (i == 32) line = " 320  175";
    else line = std::to_string(i) + " 0 0 0 0 0 0 0 0 0 0 ZEILE" + std::to_string(i);
    text += line + "\r\n";
  }
  return text;
}

class MaskTest : public ::testing::Test {
 public:
  MaskTest() : machine(fixed_clock()), ctx(machine) {
    machine.bios().set_mode(0x10);
    machine.dos().map_drive('C', dir.path());
    machine.dos().select_drive(2);
  }

  // A context whose screen block is as read_bconf leaves it with the fixture's colours.
  void standard_screen() {
    ScreenSettings& s = ctx.screen;
    s.use_default_screen();
    const int c[20] = {0, 15, 0, 11, 14, 1, 15, 0, 7, 8, 15, 0, 0, 3, 15, 14, 3, 0, 7, 4};
    for (int k = 1; k <= 19; ++k) s.colour[size_t(k)] = c[k];
  }

  std::vector<std::string> text() { return platform::host::screen_text(machine); }
  std::string cells(int row, int first, int last) {
    return text()[size_t(row - 1)].substr(size_t(first - 1), size_t(last - first + 1));
  }
  int pixel(int x, int y) { return testsupport::pixel(machine.vga(), x, y); }
  void press(char ch, uint8_t scan = 0) { machine.keyboard().push({scan, uint8_t(ch)}); }
  void snapshot(const std::string& name) { testsupport::snapshot(machine, name); }

  testsupport::TempDir dir;
  platform::Machine machine;
  MaskContext ctx;
};

}  // namespace masklib::testing
