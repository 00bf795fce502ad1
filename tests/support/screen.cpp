/*
 * Maps pixels to the adapter's planes, with 80 bytes per line and the leftmost pixel in a byte's
 * top bit, and writes snapshots on request.
 */
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/snapshot.h"
#include "platform/machine.h"

namespace testsupport {

namespace {
constexpr int kBytesPerLine = 80, kLines = 350;
}

int pixel(const platform::vga::Adapter& vga, int x, int y) {
  // Pixel (10, 2) is in byte 2 * 80 + 1 = 161 with the mask 0x80 >> 2 = 0x20.
  const size_t at = size_t(y * kBytesPerLine + (x >> 3));
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  int c = 0;
  // Plane 3 goes in first and ends as bit 3: bits set in planes 3 and 0 alone give 9.
  for (int p = 3; p >= 0; --p) c = c << 1 | ((vga.plane(p)[at] & bit) ? 1 : 0);
  return c;
}

void paint(platform::vga::Adapter& vga, int x, int y, int colour) {
  vga.put_pixels(uint16_t(y * kBytesPerLine + (x >> 3)), uint8_t(0x80 >> (x & 7)),
                 uint8_t(colour), false);
}

std::vector<uint8_t> screen_planes(const platform::vga::Adapter& vga) {
  std::vector<uint8_t> all;
  for (int p = 0; p < 4; ++p)
    all.insert(all.end(), vga.plane(p), vga.plane(p) + kBytesPerLine * kLines);
  return all;
}

void snapshot(platform::Machine& machine, const std::string& name) {
  const char* dir = std::getenv("KORVINE_SNAP_DIR");
  if (!dir || !*dir) return;
  std::string error;
  EXPECT_TRUE(platform::host::write_snapshot(machine, dir, name, error)) << error;
}

}  // namespace testsupport
