#include "platform/host/text_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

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

// A glyph of bars alone: every row full or empty (lines, the half blocks).
bool bars_alone(const uint8_t* rows, int height) {
  return std::all_of(rows, rows + height, [](uint8_t r) { return r == 0 || r == 0xFF; });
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

// The menu programs' small text: 12-line cells one scan line below the cell's top, so the
// glyph rows start 3 lines down; other programs move it a few lines up or down.
constexpr std::array<int, 14> kRows = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, -1, -2, -3};
// The place of an 8x14 glyph among the 8x8 ones'.
constexpr int kTall = 100;

}  // namespace

// The picture with the paper colour of each text row (the colour it has most of), found when
// first asked for, and for each of its first colours a bit map of where it is (bit 63 of a
// word the leftmost pixel), so that an 8-pixel run of a row is one shift.
class TextReader::Picture {
 public:
  static constexpr int kWords = kWidth / 64;
  static constexpr int kMaxColours = 32;  // pixels of further colours make no glyph window

  explicit Picture(const uint32_t* px) : px_(px), index_(size_t(kWidth) * kHeight) {
    for (size_t i = 0; i < index_.size(); ++i) {
      const uint32_t v = px[i];
      size_t c = 0;
      while (c < colours_.size() && colours_[c] != v) ++c;
      if (c == colours_.size()) {
        if (colours_.size() == kMaxColours) {
          index_[i] = kMaxColours;
          continue;
        }
        colours_.push_back(v);
      }
      index_[i] = uint8_t(c);
    }
    bits_.assign(colours_.size() * kHeight * kWords, 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t c = index_[size_t(y * kWidth + x)];
        if (c < kMaxColours) bits_[word(c, y, x)] |= uint64_t(1) << (63 - x % 64);
      }
  }
  uint32_t at(int x, int y) const { return px_[y * kWidth + x]; }
  // The colour slot of a pixel (kMaxColours: one of the further colours).
  int slot(int x, int y) const { return index_[size_t(y * kWidth + x)]; }
  uint32_t colour(int slot) const { return colours_[size_t(slot)]; }
  // Pixels x .. x + 7 of row y that have the colour of a slot, the leftmost as bit 7.
  uint8_t run(int slot, int x, int y) const {
    const size_t w = word(slot, y, x);
    const int shift = x % 64;
    uint64_t v = bits_[w] << shift;
    if (shift > 56) v |= bits_[w + 1] >> (64 - shift);
    return uint8_t(v >> 56);
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  uint32_t row_paper(int y) const {
    const int row = std::clamp(y / 14, 0, kTextRows - 1);
    if (!paper_known_[size_t(row)]) {
      std::vector<std::pair<uint32_t, int>> counts;
      for (int yy = 14 * row; yy < 14 * row + 14; ++yy)
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t p = at(x, yy);
          auto it = std::find_if(counts.begin(), counts.end(),
                                 [p](const auto& c) { return c.first == p; });
          if (it != counts.end())
            ++it->second;
          else if (counts.size() < 32)
            counts.emplace_back(p, 1);
        }
      paper_[size_t(row)] =
          std::max_element(counts.begin(), counts.end(),
                           [](const auto& l, const auto& r) { return l.second < r.second; })
              ->first;
      paper_known_[size_t(row)] = true;
    }
    return paper_[size_t(row)];
  }

  // Of a window's two colours a and b, each of which makes a glyph with the other as paper,
  // the one that is the ink: not the text row's paper; else the one the pixels around the
  // window have less of; else the one the window has less of.
  uint32_t choose_ink(int x, int y, int h, const TwoColours& tc) const {
    const uint32_t paper = row_paper(y + h / 2);
    if (paper == tc.a) return tc.b;
    if (paper == tc.b) return tc.a;
    int ra = 0, rb = 0;
    auto count = [&](int xx, int yy) {
      if (!inside(xx, yy)) return;
      const uint32_t p = at(xx, yy);
      ra += p == tc.a;
      rb += p == tc.b;
    };
    for (int c = 0; c < 8; ++c) count(x + c, y - 1), count(x + c, y + h);
    for (int r = 0; r < h; ++r) count(x - 1, y + r), count(x + 8, y + r);
    if (ra != rb) return ra < rb ? tc.a : tc.b;
    return tc.na <= tc.nb ? tc.a : tc.b;
  }

 private:
  size_t word(int slot, int y, int x) const {
    return (size_t(slot) * kHeight + size_t(y)) * kWords + size_t(x / 64);
  }

  const uint32_t* px_;
  std::vector<uint8_t> index_;
  std::vector<uint32_t> colours_;
  std::vector<uint64_t> bits_;
  mutable std::array<uint32_t, kTextRows> paper_{};
  mutable std::array<bool, kTextRows> paper_known_{};
};

// A cell as read: a code, or the 8x8 glyphs found near it, which the line decides among.
struct TextReader::Cell {
  bool decided = false;
  uint8_t code = ' ';
  bool placed = false;  // decided for a glyph at the places (an 8x14 one at kTall)
  std::vector<std::pair<int, int>> places;  // one: the place of the line's text
  bool at(int dx, int dy) const {
    return std::find(places.begin(), places.end(), std::pair{dx, dy}) != places.end();
  }
  uint8_t fallback = ' ';  // when none of the candidates is taken
  bool uniform = false;    // one colour all round
  std::vector<Candidate> candidates;
};

void TextReader::Font8::add(uint64_t rows, const Glyph8& g) {
  if (!glyphs_.try_emplace(rows, g).second) return;
  const size_t s = slot(rows);
  filter_[s / 64] |= uint64_t(1) << (s % 64);
}

const TextReader::Glyph8* TextReader::Font8::find(uint64_t rows) const {
  const size_t s = slot(rows);
  if (!(filter_[s / 64] >> (s % 64) & 1)) return nullptr;
  const auto it = glyphs_.find(rows);
  return it == glyphs_.end() ? nullptr : &it->second;
}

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
    if (!blank && !full)
      font14_.try_emplace(k, Glyph8{uint8_t(c), uint8_t(std::popcount(k.hi) + std::popcount(k.lo)),
                                    bars_alone(g14, 14)});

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
      const Glyph8 g{uint8_t(c), uint8_t(std::popcount(plain)), bars_alone(g8, 8)};
      font8_.add(plain, g);
      font8_shifted_.add(shifted, g);
    }
  }
}

bool TextReader::match14(const Picture& p, int x, int y, Candidate& found) const {
  if (y + 14 > kHeight) return false;
  TwoColours tc;
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c)
      if (!tc.add(p.at(x + c, y + r))) return false;
  if (tc.nb == 0) return false;
  // The glyph in colour a; in colour b it is the complement.
  Key14 k{0, 0};
  for (int r = 0; r < 14; ++r) {
    uint8_t bits = 0;
    for (int c = 0; c < 8; ++c)
      if (p.at(x + c, y + r) == tc.a) bits |= uint8_t(0x80 >> c);
    (r < 8 ? k.hi : k.lo) |= uint64_t(bits) << (8 * (r % 8));
  }
  const Key14 inverse{~k.hi, ~k.lo & 0xFFFFFFFFFFFFull};
  const auto in_a = font14_.find(k), in_b = font14_.find(inverse);
  if (in_a == font14_.end() && in_b == font14_.end()) return false;
  const bool a_is_ink = in_b == font14_.end() ||
                        (in_a != font14_.end() && p.choose_ink(x, y, 14, tc) == tc.a);
  const Glyph8& g = (a_is_ink ? in_a : in_b)->second;
  found = Candidate{};
  found.code = g.code;
  found.ink = g.ink;
  const uint32_t ink = a_is_ink ? tc.a : tc.b;
  found.colour = ink;
  if (g.bars) {
    for (int r = 0; r < 14; ++r) {
      if (p.at(x, y + r) != ink) continue;  // a bar's row is full
      found.runs_left = found.runs_left || (x > 0 && p.at(x - 1, y + r) == ink);
      found.runs_right = found.runs_right || (x + 8 < kWidth && p.at(x + 8, y + r) == ink);
    }
  }
  return true;
}

bool TextReader::match8(const Picture& p, int x, int y, const Font8& font,
                        Candidate& found) const {
  if (x < 0 || y < 0 || x + 8 > kWidth || y + 8 > kHeight) return false;
  // The window's two colours: a the first pixel's, b the first other one's.
  const int a = p.slot(x, y);
  if (a == Picture::kMaxColours) return false;
  uint8_t rows_a[8];
  int b = -1;
  for (int r = 0; r < 8; ++r) {
    rows_a[r] = p.run(a, x, y + r);
    if (b < 0 && rows_a[r] != 0xFF) b = p.slot(x + std::countl_one(rows_a[r]), y + r);
  }
  if (b < 0 || b == Picture::kMaxColours) return false;
  TwoColours tc;
  tc.a = p.colour(a);
  tc.b = p.colour(b);
  uint64_t k = 0;
  for (int r = 0; r < 8; ++r) {
    if ((rows_a[r] | p.run(b, x, y + r)) != 0xFF) return false;  // a third colour
    k |= uint64_t(rows_a[r]) << (8 * r);
  }
  tc.na = std::popcount(k);
  tc.nb = 64 - tc.na;
  const Glyph8 *in_a = font.find(k), *in_b = font.find(~k);
  if (!in_a && !in_b) return false;
  const bool a_is_ink = !in_b || (in_a && p.choose_ink(x, y, 8, tc) == tc.a);
  const uint32_t ink = a_is_ink ? tc.a : tc.b;
  const Glyph8& g = a_is_ink ? *in_a : *in_b;
  if (!a_is_ink) k = ~k;

  auto is_ink = [&](int xx, int yy) { return p.inside(xx, yy) && p.at(xx, yy) == ink; };
  // A glyph stands alone: its ink in its top and bottom rows does not go on in the scan line
  // beyond, unless that line is a line of its own, one or two scan lines thick, running past
  // both sides of the glyph (a frame just under the text).
  for (const auto& [edge, away] : {std::pair{0, -1}, std::pair{7, 1}}) {
    const int beyond = edge == 0 ? y - 1 : y + 8;
    const uint8_t bits = uint8_t(k >> (8 * edge));
    bool touches = false, line = is_ink(x - 1, beyond) && is_ink(x + 8, beyond);
    bool ends_after_one = true, ends_after_two = true;
    for (int c = 0; c < 8; ++c) {
      const bool on = is_ink(x + c, beyond);
      touches = touches || (on && (bits & (0x80 >> c)));
      line = line && on;
      ends_after_one = ends_after_one && !is_ink(x + c, beyond + away);
      ends_after_two = ends_after_two && !is_ink(x + c, beyond + 2 * away);
    }
    if (touches && !(line && (ends_after_one || ends_after_two))) return false;
  }
  found = Candidate{};
  found.code = g.code;
  found.ink = g.ink;
  found.colour = ink;
  // A glyph of bars alone whose bar runs on to a side may be a line rather than text.
  if (g.bars)
    for (int r = 0; r < 8; ++r) {
      if (uint8_t(k >> (8 * r)) != 0xFF) continue;
      found.runs_left = found.runs_left || is_ink(x - 1, y + r);
      found.runs_right = found.runs_right || is_ink(x + 8, y + r);
    }
  return true;
}

void TextReader::read_cell(const Picture& p, int col, int row, Cell& cell) const {
  const int x0 = col * 8, y0 = row * 14;
  cell.decided = true;
  // Everything a glyph of this cell can touch: from 3 lines above to 17 below, 15 columns.
  const int ya = std::max(0, y0 - 3), yb = std::min(kHeight, y0 + 18);
  const int xb = std::min(kWidth, x0 + 15);
  const uint32_t first = p.at(x0, y0);
  bool uniform = true;
  for (int y = ya; y < yb && uniform; ++y)
    for (int x = x0; x < xb; ++x)
      if (p.at(x, y) != first) {
        uniform = false;
        break;
      }
  cell.uniform = uniform;
  if (uniform) return;

  // An 8x14 glyph filling the cell competes with the 8x8 ones around it like one of them (a
  // dot or a bar of one font is the same as one of the other in another place).
  Candidate tall, found;
  const bool has_tall = match14(p, x0, y0, tall);
  // Within the cell's columns: an 8x8 glyph there with as much ink as an 8x14 one in the cell
  // is the same pixels.
  std::vector<Candidate> twins;
  auto add = [&](int dx, int window_dx, int dy, bool in_cell) {
    found.dx = dx;
    found.window_dx = window_dx;
    found.dy = dy;
    cell.candidates.push_back(found);
    if (in_cell && has_tall && found.ink == tall.ink && dy >= 0 && dy <= 6) twins.push_back(found);
  };
  // The glyph one pixel right, its last column wrapped to the first, counts as place 1.
  for (int dy : kRows)
    if (match8(p, x0, y0 + dy, font8_shifted_, found)) add(1, 0, dy, true);
  for (int dx = 0; dx < 8; ++dx)
    for (int dy : kRows)
      if (match8(p, x0 + dx, y0 + dy, font8_, found)) add(dx, dx, dy, dx == 0);
  if (has_tall) {
    tall.dx = 0;
    tall.dy = kTall;
    // An 8x14 glyph decides the cell, unless it is the same as an 8x8 one in another place
    // (a dot, a bar) or a bar that runs on: then the line decides among them.
    if (!tall.runs_left && !tall.runs_right && twins.empty()) {
      cell.decided = cell.placed = true;
      cell.code = tall.code;
      cell.places = {{tall.dx, tall.dy}};
      cell.candidates.clear();
      return;
    }
    if (!tall.runs_left && !tall.runs_right) cell.candidates = std::move(twins);
    cell.candidates.insert(cell.candidates.begin(), tall);
  }

  // No glyph: a shade where no colour covers a third of the cell (a picture rather than paper
  // with a few lines on it).
  std::array<std::pair<uint32_t, int>, 4> counts{};
  int kinds = 0, most = 0;
  for (int y = y0; y < y0 + 14; ++y)
    for (int x = x0; x < x0 + 8; ++x) {
      const uint32_t px = p.at(x, y);
      int i = 0;
      while (i < kinds && counts[size_t(i)].first != px) ++i;
      if (i == kinds) {
        if (kinds == 4) continue;
        counts[size_t(kinds++)] = {px, 0};
      }
      most = std::max(most, ++counts[size_t(i)].second);
    }
  cell.fallback = most * 3 < 8 * 14 ? 0xB1 : ' ';
  cell.code = cell.fallback;
  cell.decided = cell.candidates.empty();
}

std::vector<std::string> TextReader::read_pixels(const uint32_t* pixels) const {
  const Picture picture(pixels);
  std::vector<std::string> lines(kTextRows, std::string(kTextColumns, ' '));
  std::vector<Cell> cells(kTextColumns);
  // Walks of bars along a row (see carried below): 80 cells, 2 sides, 9 kinds of place (the
  // columns 0 to 7 and the one-pixel-right glyph) and 15 scan lines (kRows and kTall).
  struct Walked {
    uint32_t colour = 0;
    int row = -1;
    bool answer = false;
  };
  std::vector<Walked> walked(size_t(kTextColumns) * 2 * 9 * 15);
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextColumns; ++c) {
      cells[size_t(c)] = Cell{};
      read_cell(picture, c, r, cells[size_t(c)]);
    }
    auto take = [&](Cell& cell, const Candidate& k) {
      cell.decided = cell.placed = true;
      cell.code = k.code;
      if (!cell.at(k.dx, k.dy)) cell.places.emplace_back(k.dx, k.dy);
    };
    auto runs = [](const Candidate& k) { return k.runs_left || k.runs_right; };
    // The glyphs with the most ink; one code among them decides the cell and tells where its
    // line's text lies.
    std::vector<std::vector<const Candidate*>> best(kTextColumns);
    for (int c = 0; c < kTextColumns; ++c) {
      Cell& cell = cells[size_t(c)];
      if (cell.decided) continue;
      int most = -1;
      for (const Candidate& k : cell.candidates)
        if (!runs(k)) most = std::max(most, k.ink);
      for (const Candidate& k : cell.candidates)
        if (!runs(k) && k.ink == most) best[size_t(c)].push_back(&k);
      const auto& b = best[size_t(c)];
      if (!b.empty() && std::all_of(b.begin(), b.end(),
                                    [&](const Candidate* k) { return k->code == b[0]->code; }))
        for (const Candidate* k : b) take(cell, *k);
    }
    // Shapes that stand in several places: the place of the nearest decided glyph of the line.
    for (int c = 0; c < kTextColumns; ++c) {
      Cell& cell = cells[size_t(c)];
      const auto& b = best[size_t(c)];
      if (cell.decided || b.empty()) continue;
      const Candidate* pick = b[0];
      for (int d = 1; d < kTextColumns; ++d) {
        const Cell* near = nullptr;
        for (int n : {c - d, c + d})
          if (n >= 0 && n < kTextColumns && cells[size_t(n)].places.size() == 1 && !near)
            near = &cells[size_t(n)];
        if (!near) continue;
        for (const Candidate* k : b)
          if (near->at(k->dx, k->dy)) {
            pick = k;
            break;
          }
        break;
      }
      take(cell, *pick);
    }
    // A full block at a candidate's place in cell n (which no glyph of the fonts is).
    auto block = [&](int n, const Candidate& k) {
      const bool tall = k.dy == kTall;
      const int x = 8 * n + (tall ? 0 : k.window_dx), y = 14 * r + (tall ? 0 : k.dy);
      const int h = tall ? 14 : 8;
      if (x < 0 || y < 0 || x + 8 > kWidth || y + h > kHeight) return false;
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + 8; ++xx)
          if (picture.at(xx, yy) != k.colour) return false;
      return true;
    };
    // Bars that run on: text when the glyphs beside them on the line (at the same place) carry
    // the bar on, through further such bars, to a decided glyph or a block on a side it runs
    // to.
    // The answer of a walk from a cell on is the same for every bar of one place and colour
    // that gets there, so each cell is walked once for them (a long line has many such bars).
    // Kept by cell, side and place; a bar of another colour there walks again.
    auto walked_at = [&](int n, const Candidate& k, int step) -> Walked& {
      const int kind = k.window_dx != k.dx ? 8 : k.dx;
      const int row_index = k.dy == kTall ? 14 : k.dy + 3;
      return walked[((size_t(n) * 2 + (step > 0)) * 9 + size_t(kind)) * 15 + size_t(row_index)];
    };
    auto walk = [&](int n, const Candidate& k, int step) {
      const Cell& next = cells[size_t(n)];
      if (next.placed) return std::optional<bool>(next.at(k.dx, k.dy));
      if (!next.uniform && block(n, k)) return std::optional<bool>(true);
      if (next.decided) return std::optional<bool>(false);
      const auto same = std::find_if(
          next.candidates.begin(), next.candidates.end(),
          [&](const Candidate& o) { return runs(o) && o.dx == k.dx && o.dy == k.dy; });
      if (same == next.candidates.end()) return std::optional<bool>(false);
      // A run of 8x14 bars that ends in a cell of its own lies on the cell grid as text
      // does; a line drawn there is read as that text too.
      if (!(step < 0 ? same->runs_left : same->runs_right))
        return std::optional<bool>(k.dy == kTall);
      return std::optional<bool>();  // on to the next cell
    };
    auto carried = [&](int c, const Candidate& k, int step) {
      std::vector<int> path;
      bool answer = false;
      for (int n = c + step; n >= 0 && n < kTextColumns; n += step) {
        const Walked& known = walked_at(n, k, step);
        if (known.row == r && known.colour == k.colour) {
          answer = known.answer;
          break;
        }
        path.push_back(n);
        if (const std::optional<bool> ends = walk(n, k, step)) {
          answer = *ends;
          break;
        }
      }
      for (int n : path) walked_at(n, k, step) = Walked{k.colour, r, answer};
      return answer;
    };
    std::vector<const Candidate*> bars(kTextColumns, nullptr);
    for (int c = 0; c < kTextColumns; ++c) {
      const Cell& cell = cells[size_t(c)];
      if (cell.decided) continue;
      for (const Candidate& k : cell.candidates)
        if (((k.runs_left && carried(c, k, -1)) || (k.runs_right && carried(c, k, 1))) &&
            (!bars[size_t(c)] || k.ink > bars[size_t(c)]->ink))
          bars[size_t(c)] = &k;
    }
    for (int c = 0; c < kTextColumns; ++c) {
      Cell& cell = cells[size_t(c)];
      if (bars[size_t(c)]) take(cell, *bars[size_t(c)]);
      lines[size_t(r)][size_t(c)] = static_cast<char>(cell.code);
    }
  }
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
