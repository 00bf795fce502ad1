// Costs of the device primitives against the same result written straight into four plane
// arrays: a full-screen fill, a full screen of 8x14 text, a 320 x 200 copy shifted by one
// pixel, and a one-row scroll. Prints the time of each and the ratio.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/text.h"
#include "platform/bios/fonts.h"
#include "platform/machine.h"

namespace {

constexpr int kBytes = 28000;  // 640 x 350 pixels, one plane

// The empty asm takes the pointer and claims to touch memory, so the compiler must assume that the
// bytes behind it are read and cannot drop the stores of the reference loops.
void escape(const void* p) {
  asm volatile("" : : "g"(p) : "memory");
}

// Best time of several runs, in nanoseconds per run.
double best_ns(const std::function<void()>& run, int repeats) {
  // Larger than any real time, so the first round replaces it.
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) run();
    auto t1 = std::chrono::steady_clock::now();
    // The minimum over the rounds leaves out those slowed by other work on the host.
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / repeats);
  }
  return best;
}

// The reference screen: bit n of a pixel's colour lies in plane n, eight pixels a byte, 80 bytes a
// scan line.
struct Planes {
  std::array<std::vector<uint8_t>, 4> p;
  Planes() {
    for (auto& v : p) v.assign(0x10000, 0);
  }
};

// Both times come in as nanoseconds and are printed as microseconds; a ratio above 1 means that
// the primitive is slower than the plain arrays.
void report(const char* what, double ours, double plain) {
  std::printf("%-28s %10.1f us %10.1f us %7.2fx\n", what, ours / 1000, plain / 1000, ours / plain);
}

}  // namespace

int main() {
  platform::Machine machine;
  machine.bios().set_mode(0x10);
  devices::GraphicsState state;
  devices::GraphicsContext g{machine, state};
  Planes plain;
  // Shared by both fills and never reset, so each run draws another colour than the run before it.
  int colour = 0;
  std::printf("%-28s %13s %13s %8s\n", "", "primitive", "plane arrays", "ratio");

  {
    double ours = best_ns(
        [&] {
          devices::fill_rect(g, int16_t(0), int16_t(0), int16_t(639), int16_t(349),
                             int16_t(++colour & 15));
        },
        200);
    double ref = best_ns(
        [&] {
          ++colour;
          // Each plane is filled with its own bit of the colour: colour 5 sets planes 0 and 2 to
          // FFh and clears planes 1 and 3.
          for (int p = 0; p < 4; ++p)
            std::memset(plain.p[size_t(p)].data(), colour & (1 << p) ? 0xFF : 0, kBytes);
          escape(plain.p[0].data());
        },
        200);
    report("full-screen fill", ours, ref);
  }

  std::vector<std::string> lines;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    // Codes run from 20h to FFh and start again after 224 characters, at row 2, column 64, so no
    // control code gets into the text.
    for (int col = 0; col < 80; ++col) line += char(0x20 + (row * 80 + col) % 224);
    lines.push_back(line);
  }
  {
    // The same pair as fg and bg in the reference below, set once outside the timing.
    devices::set_colors(g, int16_t(15), int16_t(1));
    double ours = best_ns(
        [&] {
          for (int row = 0; row < 25; ++row)
            devices::draw_text_bios14(g, int16_t(row * 14), int16_t(0), lines[size_t(row)],
                                      int16_t(1));
        },
        50);
    double ref = best_ns(
        [&] {
          const uint8_t fg = 15, bg = 1;
          for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) {
              // A glyph is 14 bytes, one a scan line. The cast to uint8_t matters where char is
              // signed: codes from 80h up would otherwise index before the font.
              const uint8_t* glyph =
                  platform::bios::kFont8x14 + uint8_t(lines[size_t(row)][size_t(col)]) * 14;
              for (int r = 0; r < 14; ++r) {
                size_t at = size_t((row * 14 + r) * 80 + col);
                for (int p = 0; p < 4; ++p) {
                  // Each colour bit is widened to a whole byte, to choose between glyph and
                  // background without a branch. With 15 on 1, plane 0 becomes FFh throughout and
                  // planes 1 to 3 receive the glyph row itself.
                  uint8_t f = fg & (1 << p) ? 0xFF : 0, b = bg & (1 << p) ? 0xFF : 0;
                  plain.p[size_t(p)][at] = uint8_t((glyph[r] & f) | (~glyph[r] & b));
                }
              }
            }
          escape(plain.p[0].data());
        },
        50);
    report("full screen of 8x14 text", ours, ref);
  }

  {
    // 320 x 200 from (3, 0) to (300, 140): shifted by 1 pixel (297 mod 8).
    const int sx = 3, sy = 0, dx = 300, dy = 140, w = 320, h = 200;
    double ours = best_ns(
        [&] {
          // Operation 0 replaces the target. As the target lies lower than the source,
          // copy_screen_rect goes from the bottom row up.
          devices::copy_screen_rect(g, int16_t(sx), int16_t(sy), int16_t(dx), int16_t(dy),
                                    int16_t(w), int16_t(h), int16_t(0));
        },
        50);
    double ref = best_ns(
        [&] {
          // Target pixels 300 to 619 lie in byte columns 37 to 77. The edge masks are 0Fh (300 & 7
          // = 4) and F0h (619 & 7 = 3).
          const int first = dx >> 3, last = (dx + w - 1) >> 3;
          const uint8_t left = uint8_t(0xFF >> (dx & 7));
          const uint8_t right = uint8_t(0xFF << (7 - ((dx + w - 1) & 7)));
          // 297 pixels to the right are 37 whole bytes and a shift of 1; taking the shift off
          // first makes the division by 8 exact.
          const int shift = (dx - sx) & 7, columns = (dx - sx - shift) >> 3;
          for (int p = 0; p < 4; ++p) {
            uint8_t* v = plain.p[size_t(p)].data();
            for (int r = 0; r < h; ++r) {
              const uint8_t* src = v + (sy + r) * 80;
              uint8_t* dst = v + (dy + r) * 80;
              for (int t = first; t <= last; ++t) {
                uint8_t a = src[t - columns], b = src[t - columns - 1];
                // With shift 1, the upper seven bits of a move down one place and the lowest bit
                // of b becomes the top bit.
                uint8_t byte = uint8_t(a >> shift | b << (8 - shift));
                uint8_t m = uint8_t((t == first ? left : 0xFF) & (t == last ? right : 0xFF));
                // Bits outside the mask keep their old value, which preserves pixels 296 to 299
                // and 620 to 623.
                dst[t] = uint8_t((byte & m) | (dst[t] & ~m));
              }
            }
          }
          escape(plain.p[0].data());
        },
        50);
    report("320 x 200 shifted copy", ours, ref);
  }

  {
    // Mode 2 moves 24 text rows of 14 scan lines up by one row.
    double ours = best_ns([&] { devices::scroll_screen_rows(g, int16_t(2)); }, 400);
    double ref = best_ns(
        [&] {
          for (int p = 0; p < 4; ++p)
            std::memmove(plain.p[size_t(p)].data(), plain.p[size_t(p)].data() + 1120, 26880);
          escape(plain.p[0].data());
        },
        400);
    report("one-row scroll", ours, ref);
  }
  return 0;
}
