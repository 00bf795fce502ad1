// Costs of the register-level adapter against plain plane arrays: a full-screen fill
// (set/reset, bit mask FFh), a full-screen latched copy (write mode 1, page 2 to page 1),
// each through the memory bus as a program reaches it and through the adapter's inline
// window, and the rendering of the frame against a copy of it. Prints the ratios.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/machine.h"

namespace {

constexpr int kBytes = 28000;  // 640 x 350 pixels, one plane
constexpr uint32_t kPage2 = 0x8000;

// Keeps the compiler from dropping stores whose results nobody reads.
void escape(const void* p) {
  asm volatile("" : : "g"(p) : "memory");
}

// Best time of several runs, in nanoseconds per run.
double best_ns(const std::function<void()>& run, int repeats = 400) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) run();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / repeats);
  }
  return best;
}

void gc(platform::Machine& m, uint8_t index, uint8_t value) {
  m.ports().out(0x3CE, index);
  m.ports().out(0x3CF, value);
}

void report(const char* what, double ns, double base_ns, double goal) {
  double ratio = ns / base_ns;
  std::printf("%-46s %9.1f us  ratio %5.2f  (goal <= %.0f) %s\n", what, ns / 1000, ratio, goal,
              ratio <= goal ? "ok" : "OVER");
}

}  // namespace

int main() {
  platform::Machine m;
  m.bios().set_mode(0x10);
  platform::MemoryBus& mem = m.memory();
  platform::vga::Adapter& vga = m.vga();

  // Plain plane arrays: what drawing straight into memory would cost.
  std::vector<uint8_t> plain(4 * 0x10000, 0);
  uint8_t* p[4] = {plain.data(), plain.data() + 0x10000, plain.data() + 0x20000,
                   plain.data() + 0x30000};
  // Written with local pointers and values, so the compiler keeps them in registers (byte
  // stores may alias anything in memory).
  uint8_t colour = 0x0B;
  double fill_plain = best_ns([&] {
    uint8_t* __restrict p0 = p[0];
    uint8_t* __restrict p1 = p[1];
    uint8_t* __restrict p2 = p[2];
    uint8_t* __restrict p3 = p[3];
    const uint8_t b0 = colour & 1 ? 0xFF : 0, b1 = colour & 2 ? 0xFF : 0;
    const uint8_t b2 = colour & 4 ? 0xFF : 0, b3 = colour & 8 ? 0xFF : 0;
    for (int off = 0; off < kBytes; ++off) {
      p0[off] = b0;
      p1[off] = b1;
      p2[off] = b2;
      p3[off] = b3;
    }
    escape(plain.data());
    ++colour;
  });
  double copy_plain = best_ns([&] {
    for (int q = 0; q < 4; ++q) {
      uint8_t* __restrict to = p[q];
      const uint8_t* __restrict from = p[q] + kPage2;
      for (int off = 0; off < kBytes; ++off) to[off] = from[off];
    }
    escape(plain.data());
  });

  // Fill: set/reset on all planes, bit mask FFh, one write a byte.
  auto fill_setup = [&](uint8_t c) {
    gc(m, 0, c);
    gc(m, 1, 0x0F);
    gc(m, 8, 0xFF);
  };
  double fill_bus = best_ns([&] {
    fill_setup(colour++);
    for (uint32_t off = 0; off < kBytes; ++off) mem.write(0xA0000 + off, 0xFF);
  });
  double fill_direct = best_ns([&] {
    fill_setup(colour++);
    for (uint32_t off = 0; off < kBytes; ++off) vga.write(uint16_t(off), 0xFF);
  });
  double fill_string = best_ns([&] {
    fill_setup(colour++);
    vga.write_string(0, kBytes, 0xFF);
  });
  gc(m, 1, 0);

  // Latched copy: write mode 1, read the page 2 byte, write it to page 1.
  gc(m, 5, 1);
  double copy_bus = best_ns([&] {
    for (uint32_t off = 0; off < kBytes; ++off)
      mem.write(0xA0000 + off, mem.read(0xA0000 + kPage2 + off));
  });
  double copy_direct = best_ns([&] {
    for (uint32_t off = 0; off < kBytes; ++off)
      vga.write(uint16_t(off), vga.read(uint16_t(kPage2 + off)));
  });
  double copy_string = best_ns([&] { vga.copy_string(uint16_t(kPage2), 0, kBytes); });
  gc(m, 5, 0);

  // Rendering against copying a finished frame.
  std::vector<uint32_t> frame(640 * 350), copy(640 * 350);
  double render = best_ns([&] {
    vga.render(frame.data());
    escape(frame.data());
  });
  double memcpy_ns = best_ns([&] {
    std::memcpy(copy.data(), frame.data(), frame.size() * 4);
    escape(copy.data());
  });

  std::printf("plain arrays: fill %.1f us, copy %.1f us; frame memcpy %.1f us\n", fill_plain / 1000,
              copy_plain / 1000, memcpy_ns / 1000);
  report("fill, memory bus (set/reset)", fill_bus, fill_plain, 3);
  report("fill, adapter window (set/reset)", fill_direct, fill_plain, 3);
  report("fill, adapter string store", fill_string, fill_plain, 3);
  report("latched copy, memory bus (write mode 1)", copy_bus, copy_plain, 3);
  report("latched copy, adapter window (write mode 1)", copy_direct, copy_plain, 3);
  report("latched copy, adapter string move", copy_string, copy_plain, 3);
  report("render 640x350 vs memcpy of the frame", render, memcpy_ns, 4);
  return 0;
}
