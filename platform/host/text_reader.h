// Reads the screen's text back from its pixels: 80 x 25 cells of 8 x 14 pixels, each matched
// against the BIOS fonts in any two colours (the glyph in one, the paper in the other):
//  - the 8x14 font filling the cell;
//  - the 8x8 font byte-aligned with its glyph one pixel right (the 12-line cells of the
//    menu programs' small text), at any scan line near the cell;
//  - the 8x8 font at any pixel position whose glyph starts in the cell's columns.
// A cell of one colour reads as a blank; a cell that matches no glyph reads as a blank, or as
// the shade character B1h when no colour covers a third of it (pictures).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::host {

constexpr int kTextColumns = 80, kTextRows = 25;

class TextReader {
 public:
  // font8: 256 glyphs of 8 bytes; font14: 256 glyphs of 14 bytes (bit 7 the leftmost pixel).
  TextReader(const uint8_t* font8, const uint8_t* font14);

  // 25 lines of 80 CP437 characters from a 640 x 350 picture of any pixel values.
  std::vector<std::string> read_pixels(const uint32_t* pixels) const;
  // 25 lines of 80 characters from a text buffer (character, attribute pairs).
  static std::vector<std::string> read_text_buffer(const uint8_t* text);

 private:
  struct Key14 {
    uint64_t hi, lo;
    bool operator==(const Key14&) const = default;
  };
  struct Hash14 {
    size_t operator()(const Key14& k) const { return k.hi * 0x9E3779B97F4A7C15ull ^ k.lo; }
  };
  int match14(const uint32_t* px, int x, int y) const;
  int match8(const uint32_t* px, int x, int y,
             const std::unordered_map<uint64_t, uint8_t>& map) const;
  uint8_t read_cell(const uint32_t* px, int col, int row) const;

  std::unordered_map<Key14, uint8_t, Hash14> font14_;
  std::unordered_map<uint64_t, uint8_t> font8_;          // glyphs as they are
  std::unordered_map<uint64_t, uint8_t> font8_shifted_;  // rotated one pixel right
};

}  // namespace platform::host
