/*
 * Puts field texts on the screen and supplies independent helpers for trimming, word picking,
 * rounding, bit packing and file comparison. Both field drawers turn character cells into a pixel
 * rectangle and end in the same text routine, which fits the text to the width before drawing it.
 * They differ in the pointer guard and the outline. The helpers keep no state between calls and
 * answer through their reference arguments, some of which are input and output at once. The file
 * comparison relies on the drive services to test both names before it opens anything.
 */
#include "screenui/field_display.h"

#include <cmath>
#include <cstdlib>

#include "devices/graphics.h"
#include "devices/text.h"
#include "runtime/files.h"
#include "screenui/boxes.h"
#include "screenui/drive_services.h"
#include "screenui/scroll_bars.h"

namespace screenui {

namespace {

// The first width characters of text followed by blanks: text cut or padded to width.
std::string fitted(const std::string& text, int width) {
  if (width <= 0) return {};
  // Cutting comes first, then resize adds the missing blanks: width 4 turns "abcdef" into "abcd"
  // and "ab" into "ab" with two blanks.
  std::string shown = text.substr(0, size_t(width));
  shown.resize(size_t(width), ' ');
  return shown;
}

// The padding matters here: a shorter text must also overwrite the cells a longer one left behind.
void draw_field_text(ProgramContext& ctx, int16_t x1, int16_t y1, int width, int16_t fg, int16_t bg,
                     const std::string& text) {
  devices::set_colors(ctx.gfx(), fg, bg);
  const int16_t y = int16_t(y1 + 1), opaque = 1;
  devices::draw_text_bios8(ctx.gfx(), y, x1, fitted(text, width), opaque);
}

int16_t saturate(double v) {
  // The limits are tested before the cast because converting a double outside the 16-bit range is
  // undefined in C++.
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return int16_t(v);
}

}  // namespace

void show_field_value(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                      const int16_t& width, const int16_t& fg, const int16_t& bg,
                      const std::string& text, const int16_t& frame, const int16_t& framecolour) {
  if (ctx.common.request.ListMode == 3) return;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  // The guarded area reaches one pixel past the cells on both sides because the outline lies
  // there. The guard must stay in scope until the text is drawn.
  PointerGuard guard(ctx, int16_t(x1 - 1), y1, int16_t(x2 + 1), y2);
  // The outline is drawn with exclusive-or, so a second call with frame 1 on the same cells takes
  // it away again.
  if (frame == 1)
    draw_rectangle_outline(ctx, int16_t(x1 - 1), y1, int16_t(x2 + 1), y2, framecolour);
  draw_field_text(ctx, x1, y1, width, fg, bg, text);
}

void show_field_value_plain(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                            const int16_t& width, const int16_t& fg, const int16_t& bg,
                            const std::string& text) {
  if (ctx.common.request.ListMode == 3) return;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  draw_field_text(ctx, x1, y1, width, fg, bg, text);
}

void trim_blanks(int16_t& mode, std::string& text) {
  if (text.empty()) return;
  if (mode == 1) {
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
  } else if (mode == -1) {
    // For a text of blanks alone the search gives npos, and erase then removes the whole text.
    text.erase(0, text.find_first_not_of(' '));
  } else if (mode == 0) {
    std::erase(text, ' ');
  }
}

void trimmed_length(const std::string& text, const int16_t& mode, int16_t& length) {
  // Blanks alone must be settled before the subtraction below, which needs a non-blank to find.
  // For two blanks, "ab" and one blank (size 5), lead is 2 and trail 1: mode -1 gives 3, mode 1
  // gives 4 and mode 0 gives 2.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    // A text of blanks alone: nothing is left whichever end is trimmed.
    length = (mode == -1 || mode == 0 || mode == 1) ? 0 : int16_t(text.size());
    return;
  }
  size_t lead = 0, trail = 0;
  if (mode == -1 || mode == 0) lead = first;
  if (mode == 1 || mode == 0) trail = text.size() - 1 - text.find_last_not_of(' ');
  length = int16_t(text.size() - lead - trail);
}

// Each pass copies characters until a word ends and then cuts them off rest, so pass n starts
// behind word n-1. With n below 1 no pass runs and word is empty.
void nth_word(const std::string& text, const int16_t& n, std::string& word) {
  std::string rest = text;
  // The scan state runs on over all words: 1 after a non-blank, 2 at the blank that ends a word.
  int state = 0;
  word.clear();
  for (int i = 1; i <= n; ++i) {
    word.clear();
    for (size_t k = 0; k < rest.size(); ++k) {
      const char ch = rest[k];
      word += ch;
      if (ch != ' ')
        state = 1;
      else if (state > 0)
        ++state;
      // Further blanks after a word raise state to 3 and beyond, so they do not end a word but
      // lead the next one. Two blanks between "ab" and "cd" give "ab" with one blank, then "cd"
      // with one blank in front.
      if (state == 2) {
        rest.erase(0, k + 1);
        break;
      }
    }
  }
}

void upcase_char(std::string& ch) {
  if (ch.empty()) return;
  // The unsigned type keeps codes above 127 from turning negative.
  const unsigned char k = static_cast<unsigned char>(ch[0]);
  if (k >= 'a' && k <= 'z') ch = std::string(1, char(k - 32));
  // These are the code page 437 codes of the umlauts. The comparison takes the whole text, so an
  // umlaut followed by more characters stays as it is.
  if (ch == "\x84")
    ch = "\x8E";
  else if (ch == "\x94")
    ch = "\x99";
  else if (ch == "\x81")
    ch = "\x9A";
}

// With value 2.61 and digits 1, value becomes 26.1, k becomes 27, and 2.7 rounds to result 3.
void round_up(float& value, const int16_t& digits, int16_t& result) {
  const float scale = std::pow(10.0f, float(digits));
  value = value * scale;
  double k = std::floor(double(value));
  if (k != double(value)) k += 1;
  result = saturate(std::nearbyint(k / double(scale)));
}

void packed_field_access(std::string& text, int16_t& n, const int16_t& width, int16_t& value,
                         int16_t& dir) {
  // The sign of dir times n picks reading or writing, and a product of 0 does neither. With width
  // 2, entry 5 starts at bit 8, which is character 1, shift 0.
  const int signed_entry = int(dir) * int(n);
  const int entry = std::abs(signed_entry);
  if (signed_entry != 0 && width >= 1 && width <= 8) {
    const int bit = (entry - 1) * width;
    const size_t k = size_t(bit / 8);  // 0-based character
    const int b = bit - 8 * int(k);
    const bool inside = k < text.size();
    const int c = inside ? static_cast<unsigned char>(text[k]) : 0;
    if (signed_entry > 0) {
      switch (width) {
        case 8:
          value = int16_t(c);
          break;
        case 4:
          value = int16_t((c & (b == 0 ? 15 : 240)) >> b);
          break;
        case 2:
          value = int16_t((c & (3 << b)) >> b);
          break;
        case 1:
          value = int16_t((c >> b) & 1);
          break;
        default:
          value = -1;
          break;
      }
    } else if (inside) {
      const int m = (1 << width) - 1;
      // Clears the entry's bits, then sets the low width bits of value; higher bits of value are
      // dropped. Writing 3 to entry 2 of width 2 in a character 41h gives 4Dh.
      const int updated = (c & ~(m << b) & 0xFF) | ((value & m) << b);
      text[k] = char(updated & 0xFF);
    }
  } else if (signed_entry > 0) {
    value = -1;  // a width the packing does not know
  }
  n = int16_t(entry);
  dir = int16_t(signed_entry > 0 ? 1 : signed_entry < 0 ? -1 : 0);
}

void compare_text_files(ProgramContext& ctx, const std::string& name1, const int16_t& unit1,
                        const std::string& name2, const int16_t& unit2, int16_t& result,
                        int16_t& missing) {
  missing = 0;
  int16_t found1 = 0, found2 = 0;
  file_exists(ctx, found1, name1);
  file_exists(ctx, found2, name2);
  if (found1 != 2 || found2 != 2) {
    missing = 1;
    return;
  }
  runtime::FileTable& files = ctx.files;
  files.open(unit1, name1, runtime::FileMode::Input);
  // If the second open fails, the first file must not stay open on its unit, so it is closed
  // before the error goes on.
  try {
    files.open(unit2, name2, runtime::FileMode::Input);
  } catch (...) {
    files.close(unit1);
    throw;
  }
  // The -1 is both the answer for equal files and the condition that keeps the loop running.
  result = -1;
  while (!files.eof(unit1) && !files.eof(unit2) && result == -1) {
    if (files.line_input(unit1) != files.line_input(unit2)) result = 1;
  }
  // Only a second file with lines left over counts as a difference here.
  if (files.eof(unit1) && !files.eof(unit2)) result = 1;
  files.close(unit1);
  files.close(unit2);
}

}  // namespace screenui
