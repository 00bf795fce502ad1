// Test helpers for the graphics screen of mode 10h (640 x 350, four planes, page 0 shown):
// pixels read and set through the planes, the planes kept whole to compare two screens, and
// snapshots for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Machine;
namespace vga {
class Adapter;
}
}  // namespace platform

namespace testsupport {

// The colour (0-15) of pixel (x, y): bit p from plane p.
int pixel(const platform::vga::Adapter& vga, int x, int y);
// Sets pixel (x, y) to a colour as the adapter's write mode 0 would.
void paint(platform::vga::Adapter& vga, int x, int y, int colour);
// The bytes of the shown screen in the four planes, plane 0 first.
std::vector<uint8_t> screen_planes(const platform::vga::Adapter& vga);
// Writes <KORVINE_SNAP_DIR>/<name>.png and .txt when that variable is set; otherwise does
// nothing. A snapshot that cannot be written fails the test.
void snapshot(platform::Machine& machine, const std::string& name);

}  // namespace testsupport
