// The screen text reader over every character code: each of the 256 codes of both BIOS fonts,
// drawn the ways the programs draw text (the 8x14 font in its cells, the small font in the
// 12-line cells and at pixel positions, inside sunken keys with and without their outlines and
// as a key's plain text), on every background colour, reads back as itself.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/text.h"
#include "screenui/pulldown_keys.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

enum class Style { Cells14, Cells12, At, Sunken, SunkenNoOutline, KeyText };

struct Case {
  const char* name;
  Style style;
  int dx, dy;  // pixel offset of the small font drawn at any position
};

constexpr Case kCases[] = {
    {"8x14 font in its cells", Style::Cells14, 0, 0},
    {"small font in 12-line cells", Style::Cells12, 0, 0},
    {"small font at a cell's corner", Style::At, 0, 0},
    {"small font 5 right, 2 down", Style::At, 5, 2},
    {"small font 2 right, 9 down", Style::At, 2, 9},
    {"sunken key", Style::Sunken, 0, 0},
    {"sunken key without outlines", Style::SunkenNoOutline, 0, 0},
    {"a key's plain text", Style::KeyText, 0, 0},
};

// A glyph of one colour all over is paper to the reader: the blanks, and the full block, which
// nothing tells apart from a filled area, read as blanks.
char expected(int code) {
  return code == 0x00 || code == 0x20 || code == 0xFF || code == 0xDB ? ' ' : char(code);
}

// One test for each way of drawing (case), so that none runs long.
class ScreenTextCodes : public testing::ProgramTest,
                        public ::testing::WithParamInterface<size_t> {
 protected:
  // 32 codes a line: codes 32 k .. 32 k + 31 on line k (from 0), between blanks.
  static std::string codes(int k) {
    std::string s = " ";
    for (int c = 32 * k; c < 32 * k + 32; ++c) s += char(c);
    return s + " ";
  }
  // Draws the 256 codes in eight lines: two a row, on the even rows 2 .. 8 (from 1), in columns
  // 3 and 41. The text of line k starts in text row row(k), column col(k) (from 1).
  static int row(int k) { return 2 + 2 * (k / 2); }
  static int col(int k) { return k % 2 ? 41 : 3; }

  void draw(const Case& c, int16_t paper, int16_t ink) {
    const int16_t x1 = 0, y1 = 0, x2 = 639, y2 = 349;
    devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, paper);
    // A sunken key: filled with entry 13, text in entry 12, inner outline entry 9 and outer
    // entry 11 drawn by exclusive or; the inner one comes out in the text's colour, the hardest
    // case (the text's lowest rows touch a line of their own colour).
    ctx.common.ColourTable[13] = paper;
    ctx.common.ColourTable[12] = ink;
    ctx.common.ColourTable[9] = int16_t(paper ^ ink);
    ctx.common.ColourTable[11] = int16_t(paper ^ 3);
    ctx.common.ColourTable[17] = ink;
    ctx.common.ColourTable[18] = paper;
    devices::set_colors(ctx.gfx(), ink, paper);
    for (int k = 0; k < 8; ++k) {
      std::string text = codes(k);
      const int x = 8 * (col(k) - 1), y = 14 * (row(k) - 1);
      const int16_t opaque = 1, hotkey = 0, r = int16_t(row(k)), cc = int16_t(col(k));
      int16_t mode = c.style == Style::Sunken ? 1 : c.style == Style::SunkenNoOutline ? 5 : -4;
      switch (c.style) {
        case Style::Cells14:
          devices::draw_text_bios14(ctx.gfx(), int16_t(y), int16_t(x), text, opaque);
          break;
        case Style::Cells12:
          devices::draw_text_bios8(ctx.gfx(), int16_t(y + 1), int16_t(x), text, opaque);
          break;
        case Style::At:
          devices::draw_text_bios8_at(ctx.gfx(), int16_t(y + c.dy), int16_t(x + c.dx), text,
                                      opaque);
          break;
        case Style::Sunken:
        case Style::SunkenNoOutline:
        case Style::KeyText:
          draw_key_sunken(ctx, hotkey, mode, r, cc, text);
          break;
      }
    }
  }
};

TEST_P(ScreenTextCodes, EveryCodeReadsBackOnEveryBackground) {
  const Case& c = kCases[GetParam()];
  for (int16_t paper = 0; paper < 16; ++paper) {
    const int16_t ink = int16_t(paper ^ 8);  // each colour pair both ways round
    draw(c, paper, ink);
    const std::vector<std::string> lines = text();
    if (paper == 1) snapshot("all_codes_" + std::to_string(GetParam()));
    int wrong = 0;
    for (int k = 0; k < 8; ++k) {
      // The small font drawn 2 or more pixels right of a cell is read in that cell.
      const std::string got = lines[size_t(row(k) - 1)].substr(size_t(col(k)), 32);
      for (int i = 0; i < 32; ++i) {
        const int code = 32 * k + i;
        if (got[size_t(i)] == expected(code) || ++wrong > 8) continue;
        ADD_FAILURE() << c.name << ", paper " << paper << ", ink " << ink << ": code "
                      << std::hex << code << " read as "
                      << int(static_cast<unsigned char>(got[size_t(i)]));
      }
    }
    if (wrong > 8) ADD_FAILURE() << c.name << ", paper " << paper << ": " << wrong << " wrong";
  }
}

// The case's name in letters and digits, each word capitalised.
std::string case_name(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  bool word = true;
  for (const char ch : std::string(kCases[info.param].name)) {
    if (ch == '\'') continue;
    if (!std::isalnum(static_cast<unsigned char>(ch))) {
      word = true;
      continue;
    }
    name += word ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
    word = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Styles, ScreenTextCodes,
                         ::testing::Range(size_t(0), std::size(kCases)), case_name);

}  // namespace
}  // namespace screenui
