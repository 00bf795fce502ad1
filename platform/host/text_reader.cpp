#include "platform/host/text_reader.h"

#include <algorithm>
#include <array>

namespace platform::host {
namespace {

constexpr int kWidth = kTextColumns * 8, kHeight = 350;

// Codes in the order a glyph shared by several codes is read: printable ASCII first, then
// the upper half, then the control-code glyphs.
std::vector<int> preference_order() {
  std::vector<int> order;
  for (int c = 0x21; c < 0x7F; ++c) order.push_back(c);
  for (int c = 0x80; c < 0xFF; ++c) order.push_back(c);
  for (int c = 0x01; c < 0x20; ++c) order.push_back(c);
  order.push_back(0x7F);
  return order;
}

uint8_t rotate_right(uint8_t b) {
  return uint8_t(b >> 1 | b << 7);
}

// The colours of a window: up to two, with counts; false for three or more.
struct TwoColours {
  uint32_t a = 0, b = 0;
  int na = 0, nb = 0;
  bool add(uint32_t p) {
    if (na == 0 || p == a) {
      a = p;
      ++na;
    } else if (nb == 0 || p == b) {
      b = p;
      ++nb;
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

TextReader::TextReader(const uint8_t* font8, const uint8_t* font14) {
  for (int c : preference_order()) {
    const uint8_t* g14 = font14 + 14 * c;
    Key14 k{0, 0};
    bool blank = true, full = true;
    for (int r = 0; r < 14; ++r) {
      (r < 8 ? k.hi : k.lo) |= uint64_t(g14[r]) << (8 * (r % 8));
      blank = blank && g14[r] == 0;
      full = full && g14[r] == 0xFF;
    }
    if (!blank && !full) font14_.try_emplace(k, uint8_t(c));

    const uint8_t* g8 = font8 + 8 * c;
    uint64_t plain = 0, shifted = 0;
    blank = true, full = true;
    for (int r = 0; r < 8; ++r) {
      plain |= uint64_t(g8[r]) << (8 * r);
      shifted |= uint64_t(rotate_right(g8[r])) << (8 * r);
      blank = blank && g8[r] == 0;
      full = full && g8[r] == 0xFF;
    }
    if (!blank && !full) {
      font8_.try_emplace(plain, uint8_t(c));
      font8_shifted_.try_emplace(shifted, uint8_t(c));
    }
  }
}

int TextReader::match14(const uint32_t* px, int x, int y) const {
  if (y + 14 > kHeight) return -1;
  TwoColours tc;
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c)
      if (!tc.add(px[(y + r) * kWidth + x + c])) return -1;
  if (tc.nb == 0) return -1;
  // Try the rarer colour as the glyph's first: text covers less of a cell than its paper.
  const uint32_t inks[2] = {tc.na <= tc.nb ? tc.a : tc.b, tc.na <= tc.nb ? tc.b : tc.a};
  for (uint32_t ink : inks) {
    Key14 k{0, 0};
    for (int r = 0; r < 14; ++r) {
      uint8_t bits = 0;
      for (int c = 0; c < 8; ++c)
        if (px[(y + r) * kWidth + x + c] == ink) bits |= uint8_t(0x80 >> c);
      (r < 8 ? k.hi : k.lo) |= uint64_t(bits) << (8 * (r % 8));
    }
    if (auto it = font14_.find(k); it != font14_.end()) return it->second;
  }
  return -1;
}

int TextReader::match8(const uint32_t* px, int x, int y,
                       const std::unordered_map<uint64_t, uint8_t>& map) const {
  if (x < 0 || y < 0 || x + 8 > kWidth || y + 8 > kHeight) return -1;
  TwoColours tc;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (!tc.add(px[(y + r) * kWidth + x + c])) return -1;
  if (tc.nb == 0) return -1;
  const uint32_t inks[2] = {tc.na <= tc.nb ? tc.a : tc.b, tc.na <= tc.nb ? tc.b : tc.a};
  auto at = [&](int xx, int yy) { return px[yy * kWidth + xx]; };
  for (uint32_t ink : inks) {
    uint64_t k = 0;
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = 0;
      for (int c = 0; c < 8; ++c)
        if (at(x + c, y + r) == ink) bits |= uint8_t(0x80 >> c);
      k |= uint64_t(bits) << (8 * r);
    }
    auto it = map.find(k);
    if (it == map.end()) continue;
    // A glyph stands alone: its colour does not go on in the scan lines just above and below
    // it, and a fully inked row does not run on to the side (that is a line, not a glyph).
    bool alone = true;
    for (int c = 0; c < 8 && alone; ++c) {
      if (y > 0 && at(x + c, y - 1) == ink) alone = false;
      if (y + 8 < kHeight && at(x + c, y + 8) == ink) alone = false;
    }
    for (int r = 0; r < 8 && alone; ++r) {
      if (uint8_t(k >> (8 * r)) != 0xFF) continue;
      if ((x > 0 && at(x - 1, y + r) == ink) || (x + 8 < kWidth && at(x + 8, y + r) == ink))
        alone = false;
    }
    if (alone) return it->second;
  }
  return -1;
}

uint8_t TextReader::read_cell(const uint32_t* px, int col, int row) const {
  const int x0 = col * 8, y0 = row * 14;
  // Everything a glyph of this cell can touch: from 3 lines above to 17 below, 15 columns.
  const int ya = std::max(0, y0 - 3), yb = std::min(kHeight, y0 + 18);
  const int xb = std::min(kWidth, x0 + 15);
  const uint32_t first = px[y0 * kWidth + x0];
  bool uniform = true;
  for (int y = ya; y < yb && uniform; ++y)
    for (int x = x0; x < xb; ++x)
      if (px[y * kWidth + x] != first) {
        uniform = false;
        break;
      }
  if (uniform) return ' ';

  if (int c = match14(px, x0, y0); c >= 0) return uint8_t(c);
  // The menu programs' small text: 12-line cells one scan line below the cell's top, so the
  // glyph rows start 3 lines down; other programs move it a few lines up or down.
  static constexpr std::array<int, 14> kRows = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, -1, -2, -3};
  for (int dy : kRows)
    if (int c = match8(px, x0, y0 + dy, font8_shifted_); c >= 0) return uint8_t(c);
  for (int dx = 0; dx < 8; ++dx)
    for (int dy : kRows)
      if (int c = match8(px, x0 + dx, y0 + dy, font8_); c >= 0) return uint8_t(c);

  // No glyph: a shade where no colour covers a third of the cell (a picture rather than paper
  // with a few lines on it).
  std::array<std::pair<uint32_t, int>, 4> counts{};
  int kinds = 0, most = 0;
  for (int y = y0; y < y0 + 14; ++y)
    for (int x = x0; x < x0 + 8; ++x) {
      const uint32_t p = px[y * kWidth + x];
      int i = 0;
      while (i < kinds && counts[i].first != p) ++i;
      if (i == kinds) {
        if (kinds == 4) continue;
        counts[kinds++] = {p, 0};
      }
      most = std::max(most, ++counts[i].second);
    }
  return most * 3 < 8 * 14 ? 0xB1 : ' ';
}

std::vector<std::string> TextReader::read_pixels(const uint32_t* pixels) const {
  std::vector<std::string> lines(kTextRows, std::string(kTextColumns, ' '));
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c) lines[r][c] = static_cast<char>(read_cell(pixels, c, r));
  return lines;
}

std::vector<std::string> TextReader::read_text_buffer(const uint8_t* text) {
  std::vector<std::string> lines(kTextRows, std::string(kTextColumns, ' '));
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c) {
      const uint8_t ch = text[2 * (r * kTextColumns + c)];
      lines[r][c] = static_cast<char>(ch == 0 ? ' ' : ch);
    }
  return lines;
}

}  // namespace platform::host
