/*
 * Runs the program from text and from graphics mode and checks the resulting mode and the cleared
 * planes.
 */
#include "tools/grafmode/grafmode.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace tools::grafmode {
namespace {

TEST(Grafmode, SetsTheGraphicsModeFromEitherMode) {
  for (const uint8_t start : {uint8_t(0x03), uint8_t(0x10)}) {
    platform::Machine machine;
    machine.bios().set_mode(start);
    // Colour 9 has bits 0 and 3 set, so a picture that survived the mode change would show in
    // those planes.
    machine.vga().put_pixels(0, 0xFF, 9, false);  // something on the screen before
    platform::shell::ProgramContext context{machine, "C:\\GRAFMODE.EXE", "GRAFMODE", ""};
    EXPECT_EQ(main(context), 0);
    EXPECT_EQ(machine.bios().video_mode(), 0x10);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(machine.vga().plane(p)[0], 0) << "plane " << p;
  }
}

}  // namespace
}  // namespace tools::grafmode
