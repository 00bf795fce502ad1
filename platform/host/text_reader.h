// Reads the screen's text back from its pixels: 80 x 25 cells of 8 x 14 pixels, each matched
// against the BIOS fonts in any two colours (the glyph in one, the paper in the other):
//  - the 8x14 font filling the cell;
//  - the 8x8 font byte-aligned with its glyph one pixel right (the 12-line cells of the
//    menu programs' small text), at any scan line near the cell;
//  - the 8x8 font at any pixel position whose glyph starts in the cell's columns.
// Of the 8x8 glyphs that match around a cell the one with the most ink is read (":" rather
// than the "." of its upper dot); glyphs that are the same shape in another place ("_" and
// "-" bars, "." and the middle dot) are read at the place where the text of the same line
// lies. A glyph that is only horizontal bars is not read where a bar runs on beyond it (a
// line) unless the glyphs beside it on its line carry it on (box drawing). Where both of a
// window's colours make a glyph (inverse pairs such as the two halves of a block), the paper is
// the colour the text row has most of.
// A cell of one colour reads as a blank (so does the full block: nothing tells it from a
// filled area); a cell that matches no glyph reads as a blank, or as the shade character B1h
// when no colour covers a third of it (pictures).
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
  struct Glyph8 {
    uint8_t code = 0;
    uint8_t ink = 0;      // pixels set (of either font)
    bool bars = false;    // nothing but fully set rows
  };
  // A glyph found near a cell (in the order the places are tried: the likelier first).
  struct Candidate {
    uint8_t code = 0;
    int ink = 0;
    int dx = 0, dy = 0;     // its place: where it lies from the cell's corner
    int window_dx = 0;      // where its window lies (the one-pixel-right glyph: at the corner)
    uint32_t colour = 0;    // its ink
    bool runs_left = false, runs_right = false;  // a bar glyph whose bar runs on that side
  };
  struct Cell;
  class Picture;

  // 8x8 glyphs by their rows (row 0 the low byte), behind a bit filter: nearly every window
  // tried is no glyph, and the filter turns almost all of those away without a look-up.
  class Font8 {
   public:
    void add(uint64_t rows, const Glyph8& g);  // the first glyph of a shape stays
    const Glyph8* find(uint64_t rows) const;

   private:
    static constexpr int kFilterBits = 16;
    static size_t slot(uint64_t rows) {
      return size_t((rows * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits));
    }
    std::unordered_map<uint64_t, Glyph8> glyphs_;
    std::vector<uint64_t> filter_ = std::vector<uint64_t>((size_t(1) << kFilterBits) / 64);
  };

  bool match14(const Picture& p, int x, int y, Candidate& found) const;
  bool match8(const Picture& p, int x, int y, const Font8& font, Candidate& found) const;
  void read_cell(const Picture& p, int col, int row, Cell& cell) const;

  std::unordered_map<Key14, Glyph8, Hash14> font14_;
  Font8 font8_;          // glyphs as they are
  Font8 font8_shifted_;  // rotated one pixel right
};

}  // namespace platform::host
