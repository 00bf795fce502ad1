// The picture call as the suite's programs make it: a batch of ours switches to the graphics
// screen with GRAFMODE, then the command interpreter starts PELVO with a plot file and a colour,
// the window standing in line 5 of BCONF.
#include <gtest/gtest.h>

#include "launcher/programs.h"
#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace {

TEST(MetafileE2e, GrafmodeThenPelvoThroughTheInterpreter) {
  testsupport::TempDir dir;
  dir.write("GRAFMODE.EXE", "KORVINE-PC PROGRAM GRAFMODE\r\n");
  dir.write("PELVO.EXE", "KORVINE-PC PROGRAM PELVO\r\n");
  dir.write("BCONF", "1\r\n2\r\n0 349 639 0\r\n4\r\n 10 20 49 5 25 80\r\n");
  dir.write("BILD.PLT", "IN;SP1;PU0,0;PD1000,0;");  // across the window's middle row
  dir.write("ZEIGEN.BAT",
            "@ECHO OFF\r\nGRAFMODE\r\nCLS\r\npelvo BILD.PLT 14\r\nPELVO KEIN.PLT 10\r\n");
  platform::Machine machine;
  ASSERT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
  launcher::register_programs(machine.programs());
  ASSERT_EQ(machine.bios().video_mode(), 0x03);

  const auto result = machine.exec("C:\\COMMAND.COM", " /C ZEIGEN");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(machine.bios().video_mode(), 0x10);
  // The second picture's file is missing: its window shows the name on its second row.
  const auto text = platform::host::screen_text(machine);
  EXPECT_EQ(text[5].substr(10, 9), "KEIN.PLT ");
  // The first picture's line runs across the window's middle (y 168), inside the frame.
  int lit = 0;
  for (int x = 0; x < 640; ++x) {
    const uint16_t at = uint16_t(168 * 80 + (x >> 3));
    if (machine.vga().plane(1)[at] & (0x80 >> (x & 7))) ++lit;
  }
  EXPECT_EQ(lit, (389 - 74 + 1) + 2);  // the line (x 74-389) and the two sides of the frame
}

}  // namespace
