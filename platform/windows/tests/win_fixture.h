// Test helpers for the Windows services: a machine on temporary drives, an SZDD compressor
// and icon files made from a pixel rule.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/windows/group_file.h"
#include "tests/support/fixture.h"

namespace wintest {

// A machine whose drives C:, D: and E: are folders of a temporary directory; the command log
// is kept.
struct WinMachine {
  testsupport::TempDir dir;
  platform::Machine m;
  std::vector<std::string> log;

  explicit WinMachine(platform::MachineConfig config = {}) : m(std::move(config)) {
    for (char d : {'C', 'D', 'E'}) m.dos().map_drive(d, dir.mkdir(std::string(1, d)));
    m.set_command_log([this](std::string_view line) { log.emplace_back(line); });
  }
  // Host-side access to a file of a drive: "C/WINDOWS/PROGMAN.INI".
  void write(std::string_view rel, std::string_view bytes) { dir.write(rel, bytes); }
  std::string read(std::string_view rel) { return dir.read(rel); }
  bool exists(std::string_view rel) { return dir.exists(rel); }
};

inline void put16(std::string& b, uint16_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8);
}
inline void put32(std::string& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}

// SZDD compression (method A): greedy LZSS over a 4096-byte window, so the expansion has to
// follow real back-references, not only literals.
inline std::string szdd_compress(const std::string& data) {
  std::string out = std::string("SZDD\x88\xF0\x27\x33", 8) + "A" + '\0';
  put32(out, static_cast<uint32_t>(data.size()));
  size_t i = 0;
  while (i < data.size()) {
    size_t flag_at = out.size();
    out += '\0';
    uint8_t flags = 0;
    for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
      size_t best_len = 0, best_from = 0;
      size_t lo = i > 4000 ? i - 4000 : 0;
      for (size_t j = lo; j < i; ++j) {
        size_t len = 0;
        while (len < 18 && i + len < data.size() && data[j + len] == data[i + len]) ++len;
        if (len > best_len) {
          best_len = len;
          best_from = j;
        }
      }
      if (best_len >= 3) {
        size_t pos = (4096 - 16 + best_from) & 0xFFF;
        out += static_cast<char>(pos & 0xFF);
        out += static_cast<char>(((pos >> 4) & 0xF0) | (best_len - 3));
        i += best_len;
      } else {
        flags |= static_cast<uint8_t>(1 << bit);
        out += data[i++];
      }
    }
    out[flag_at] = static_cast<char>(flags);
  }
  return out;
}

// A pixel rule: the colour index and whether the AND mask bit is set at (x, y), y from the top.
struct PixelRule {
  std::function<uint8_t(int x, int y)> colour;
  std::function<bool(int x, int y)> transparent;
};

inline PixelRule pattern_rule() {
  return {[](int x, int y) { return static_cast<uint8_t>((x + 3 * y) % 16); },
          [](int x, int y) { return x < y; }};
}

// An icon file with one uncompressed image of width x height at `bits` per pixel.
inline std::string make_ico(int width, int height, int bits, const PixelRule& rule) {
  size_t xor_stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  size_t and_stride = (static_cast<size_t>(width) + 31) / 32 * 4;
  size_t colours = size_t{1} << bits;
  std::string image;
  put32(image, 40);
  put32(image, static_cast<uint32_t>(width));
  put32(image, static_cast<uint32_t>(2 * height));
  put16(image, 1);
  put16(image, static_cast<uint16_t>(bits));
  for (int k = 0; k < 6; ++k) put32(image, 0);
  for (size_t c = 0; c < colours; ++c) put32(image, static_cast<uint32_t>(c * 0x010101));
  for (int row = height - 1; row >= 0; --row) {  // bottom-up
    std::string line(xor_stride, '\0');
    for (int x = 0; x < width; ++x) {
      unsigned v = rule.colour(x, row) & ((1u << bits) - 1);
      size_t bit = static_cast<size_t>(x) * bits;
      line[bit / 8] = static_cast<char>(line[bit / 8] | v << (8 - bits - bit % 8));
    }
    image += line;
  }
  for (int row = height - 1; row >= 0; --row) {
    std::string line(and_stride, '\0');
    for (int x = 0; x < width; ++x) {
      if (rule.transparent(x, row)) line[x / 8] = static_cast<char>(line[x / 8] | 0x80 >> (x % 8));
    }
    image += line;
  }
  std::string ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, 1);
  ico += static_cast<char>(width & 0xFF);
  ico += static_cast<char>(height & 0xFF);
  ico += static_cast<char>(bits >= 8 ? 0 : 1 << bits);
  ico += '\0';
  put16(ico, 1);
  put16(ico, static_cast<uint16_t>(bits));
  put32(ico, static_cast<uint32_t>(image.size()));
  put32(ico, 22);
  return ico + image;
}

// The image a group file has to hold for that icon: rows top-down, each filled to a word.
inline platform::windows::IconImage expected_icon(int width, int height, int bits,
                                                  const PixelRule& rule) {
  platform::windows::IconImage icon;
  icon.width = static_cast<uint16_t>(width);
  icon.height = static_cast<uint16_t>(height);
  icon.planes = 1;
  icon.bits_per_pixel = static_cast<uint8_t>(bits);
  size_t xor_row = (static_cast<size_t>(width) * bits + 15) / 16 * 2;
  size_t and_row = (static_cast<size_t>(width) + 15) / 16 * 2;
  for (int y = 0; y < height; ++y) {
    std::string x_line(xor_row, '\0'), a_line(and_row, '\0');
    for (int x = 0; x < width; ++x) {
      unsigned v = rule.colour(x, y) & ((1u << bits) - 1);
      size_t bit = static_cast<size_t>(x) * bits;
      x_line[bit / 8] = static_cast<char>(x_line[bit / 8] | v << (8 - bits - bit % 8));
      if (rule.transparent(x, y))
        a_line[x / 8] = static_cast<char>(a_line[x / 8] | 0x80 >> (x % 8));
    }
    icon.xor_image += x_line;
    icon.and_mask += a_line;
  }
  return icon;
}

}  // namespace wintest
