#include "platform/bus.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Each claim answers with its own tag and records the writes it gets.
struct Device {
  uint8_t tag;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
};

TEST(PortBus, LaterClaimsWinAndUnclaimedPortsFloat) {
  PortBus bus;
  Device wide{0xA0, {}}, narrow{0xB0, {}}, fast{0xC0, {}};
  bus.map(
      0x100, 0x1FF, [&](uint16_t) { return wide.tag; },
      [&](uint16_t port, uint8_t v) {
        wide.writes.push_back({port, v});
      });
  bus.map(
      0x180, 0x181, [&](uint16_t) { return narrow.tag; },
      [&](uint16_t port, uint8_t v) {
        narrow.writes.push_back({port, v});
      });
  // The plain-function form, across a page boundary.
  bus.map(
      0x1FF, 0x201, &fast, [](void* d, uint16_t) { return static_cast<Device*>(d)->tag; },
      [](void* d, uint16_t port, uint8_t v) {
        static_cast<Device*>(d)->writes.push_back({port, v});
      });
  // A claim without handlers shadows what is under it: reads float, writes vanish.
  bus.map(0x150, 0x150, nullptr, nullptr);

  const struct {
    uint16_t port;
    uint8_t reads;
  } cases[] = {{0x100, 0xA0}, {0x17F, 0xA0}, {0x180, 0xB0},  {0x181, 0xB0}, {0x182, 0xA0},
               {0x1FE, 0xA0}, {0x1FF, 0xC0}, {0x200, 0xC0},  {0x201, 0xC0}, {0x202, 0xFF},
               {0x150, 0xFF}, {0x0FF, 0xFF}, {0x0000, 0xFF}, {0xFFFF, 0xFF}};
  for (const auto& c : cases) EXPECT_EQ(bus.in(c.port), c.reads) << std::hex << c.port;

  for (uint16_t port : {0x100, 0x150, 0x181, 0x1FF, 0x202, 0xFFFF}) bus.out(port, uint8_t(port));
  using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
  EXPECT_EQ(wide.writes, (Writes{{0x100, 0x00}}));
  EXPECT_EQ(narrow.writes, (Writes{{0x181, 0x81}}));
  EXPECT_EQ(fast.writes, (Writes{{0x1FF, 0xFF}}));
}

TEST(MemoryBus, ClaimsOnAnyBoundaryOverRam) {
  MemoryBus bus;
  std::vector<uint8_t> a(0x300, 0), b(0x10, 0);
  // A claim that starts and ends inside pages, and a later one inside it.
  bus.map(
      0x10080, 0x1037F, [&](uint32_t l) { return uint8_t(a[l - 0x10080] + 1); },
      [&](uint32_t l, uint8_t v) { a[l - 0x10080] = v; });
  bus.map(
      0x10200, 0x1020F, [&](uint32_t l) { return uint8_t(b[l - 0x10200] + 2); },
      [&](uint32_t l, uint8_t v) { b[l - 0x10200] = v; });
  for (uint32_t l : {0x1007Fu, 0x10080u, 0x10100u, 0x101FFu, 0x10200u, 0x1020Fu, 0x10210u, 0x1037Fu,
                     0x10380u, 0x00000u, 0xFFFFFu})
    bus.write(l, 0x40);
  EXPECT_EQ(bus.read(0x1007F), 0x40);  // RAM just before the claim
  EXPECT_EQ(bus.read(0x10080), 0x41);
  EXPECT_EQ(bus.read(0x10100), 0x41);
  EXPECT_EQ(bus.read(0x101FF), 0x41);
  EXPECT_EQ(bus.read(0x10200), 0x42);
  EXPECT_EQ(bus.read(0x1020F), 0x42);
  EXPECT_EQ(bus.read(0x10210), 0x41);
  EXPECT_EQ(bus.read(0x1037F), 0x41);
  EXPECT_EQ(bus.read(0x10380), 0x40);  // RAM just after it
  EXPECT_EQ(bus.read(0x10205), 0x02);  // never written: the inner claim's own byte
  EXPECT_EQ(bus.read(0x10150), 0x01);
  EXPECT_EQ(bus.read(0x100000), 0x40);  // addresses wrap at 1 MB
  EXPECT_EQ(bus.peek(0xFFFF, 0x000F), 0x40);
  // A later claim of whole pages over the partial ones takes all of them.
  bus.map(
      0x10000, 0x103FF, [](uint32_t) { return uint8_t(0x99); }, [](uint32_t, uint8_t) {});
  for (uint32_t l : {0x10000u, 0x10080u, 0x10205u, 0x103FFu}) EXPECT_EQ(bus.read(l), 0x99);
  EXPECT_EQ(bus.read(0x10400), 0x00);
}

TEST(MemoryBus, ReadOnlyClaimsReadTheirBytesAndIgnoreWrites) {
  MemoryBus bus;
  std::vector<uint8_t> rom(0x300);
  for (size_t i = 0; i < rom.size(); ++i) rom[i] = uint8_t(i * 7 + 1);
  std::vector<uint8_t> a(0x100, 0);
  // Under the read-only claim a function claim, which it hides; it starts and ends inside
  // pages, and a later function claim takes one whole page and part of another back.
  bus.map(
      0x20000, 0x203FF, [](uint32_t) { return uint8_t(0xEE); }, [](uint32_t, uint8_t) {});
  bus.map_rom(0x20080, 0x2037F, rom.data());
  bus.map(
      0x20200, 0x202FF, [&](uint32_t l) { return uint8_t(a[l - 0x20200] + 3); },
      [&](uint32_t l, uint8_t v) { a[l - 0x20200] = v; });
  bus.map(
      0x20340, 0x2034F, [](uint32_t) { return uint8_t(0x77); }, [](uint32_t, uint8_t) {});
  for (uint32_t l = 0x1FF00; l < 0x20500; ++l) bus.write(l, 0x40);
  const struct {
    uint32_t at;
    int reads;  // -1: the read-only byte there
  } cases[] = {{0x1FFFF, 0x40}, {0x2007F, 0xEE}, {0x20080, -1},   {0x200FF, -1},   {0x20100, -1},
               {0x201FF, -1},   {0x20200, 0x43}, {0x202FF, 0x43}, {0x20300, -1},   {0x2033F, -1},
               {0x20340, 0x77}, {0x20350, -1},   {0x2037F, -1},   {0x20380, 0xEE}, {0x20400, 0x40}};
  for (const auto& c : cases)
    EXPECT_EQ(bus.read(c.at), c.reads < 0 ? rom[c.at - 0x20080] : c.reads) << std::hex << c.at;
  for (size_t i = 0; i < rom.size(); ++i) ASSERT_EQ(rom[i], uint8_t(i * 7 + 1));
}

}  // namespace
}  // namespace platform
