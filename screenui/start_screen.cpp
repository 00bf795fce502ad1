/*
 * Shows the program's name and version, as text under the screen header or as a window over a
 * running dialog. The window first has the area under it kept, by the shell or else by a copy of
 * the video planes, then paints fill, logo, text, frame and pointer in that order, waits for input
 * and puts the area back. The pointer must be off the screen while the planes are copied or
 * rewritten.
 */
#include "screenui/start_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "devices/graphics.h"
#include "devices/text.h"
#include "platform/machine.h"
#include "screenui/boxes.h"
#include "screenui/key_line.h"
#include "screenui/pulldown_keys.h"
#include "screenui/screen_header.h"

namespace screenui {
namespace {

constexpr int16_t kLogoColour = 14;

void print_at(ProgramContext& ctx, float row, float col, const std::string& text) {
  ctx.console.print(locate_text(ctx, row, col));
  ctx.console.print_line(text);
}

void fill(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  devices::fill_rect(ctx.gfx(), ax, ay, bx, by, colour);
}

void logo_box(ProgramContext& ctx, int x, int y_fill, int y_mark) {
  fill(ctx, x, y_fill, x + 16, y_fill + 12, kLogoColour);
  const int16_t mx = int16_t(x), my = int16_t(y_mark);
  devices::draw_logo_mark(ctx.gfx(), mx, my);
}

// XORs one line and, with twice, a second one a pixel to the right, so upright and steep strokes
// become two pixels wide. Horizontal strokes pass false: x to x + 5 and its shifted copy would
// cancel on the five pixels they share.
void stroke(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour, bool twice) {
  const int16_t solid = 1, xor_on = 1;
  for (int d = 0; d <= (twice ? 1 : 0); ++d) {
    const int16_t ax = int16_t(x1 + d), ay = int16_t(y1), bx = int16_t(x2 + d), by = int16_t(y2);
    devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
  }
}

std::string fitted(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The pixels under a window, kept in the program's memory when the shell keeps nothing.
class SavedPixels {
 public:
  // Clamps to the 640 x 350 screen and copies whole bytes, so a few pixels beside the area are
  // kept too. Pixels 72 to 313 are bytes 9 to 39: 31 bytes of 4 planes, 124 stored bytes a row.
  SavedPixels(ProgramContext& ctx, int x1, int y1, int x2, int y2)
      : ctx_(ctx),
        first_(std::clamp(x1, 0, 639) / 8),
        last_(std::clamp(x2, 0, 639) / 8),
        top_(std::clamp(y1, 0, 349)),
        bottom_(std::clamp(y2, 0, 349)) {
    const auto& vga = ctx.machine.vga();
    for (int y = top_; y <= bottom_; ++y)
      for (int b = first_; b <= last_; ++b)
        for (int p = 0; p < 4; ++p) bytes_.push_back(vga.plane(p)[size_t(y * 80 + b)]);
  }
  void restore() {
    auto& vga = ctx_.machine.vga();
    size_t at = 0;
    for (int y = top_; y <= bottom_; ++y)
      for (int b = first_; b <= last_; ++b, at += 4) {
        // Bits of one screen byte that share a colour are gathered in one mask and written
        // together. With bit 7 set only in planes 0 and 2, that pixel is colour 5 and masks[5]
        // gets 80h. Colour 0 is written too, to bring back black pixels.
        std::array<uint8_t, 16> masks{};
        for (int bit = 0; bit < 8; ++bit) {
          int colour = 0;
          for (int p = 3; p >= 0; --p) colour = colour << 1 | ((bytes_[at + size_t(p)] >> bit) & 1);
          masks[size_t(colour)] = uint8_t(masks[size_t(colour)] | (1 << bit));
        }
        for (int c = 0; c < 16; ++c)
          if (masks[size_t(c)] != 0)
            vga.put_pixels(uint16_t(y * 80 + b), masks[size_t(c)], uint8_t(c), false);
      }
  }

 private:
  ProgramContext& ctx_;
  int first_, last_, top_, bottom_;
  std::vector<uint8_t> bytes_;
};

void draw_line_text(ProgramContext& ctx, int16_t row, int16_t col, std::string text) {
  const int16_t hotkey = 0;
  int16_t mode = -4;
  draw_key_sunken(ctx, hotkey, mode, row, col, text);
}

}  // namespace

void start_screen(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  ctx.console.print(draw_screen_header(ctx));
  print_at(ctx, 2, 6, "DRAVENHOLT");
  print_at(ctx, 2, 18, "KOR");
  logo_box(ctx, 166, 14, 12);
  version_step(sc.VersionText);
  print_at(ctx, 2, 34, "VERSION " + sc.VersionText);
  print_at(ctx, 22, 3, sc.shell.OfficeLine1);
  print_at(ctx, 23, 3, sc.shell.OfficeLine2);
}

// Col 60, row 4 gives x0 = 502, y0 = 43. The strokes of a letter share no pixel, since one XORed
// twice would vanish; for the same reason the ground must be repainted before the letters are
// drawn again.
void draw_prefix_logo(ProgramContext& ctx, const int16_t& col, const int16_t& row) {
  const int x0 = 8 * (col + 3) - 2, y0 = 14 * row - 13;
  const int16_t c = colour_entry(ctx, 1);
  // K
  int x = x0;
  stroke(ctx, x, y0, x, y0 + 11, c, true);
  stroke(ctx, x + 5, y0, x + 2, y0 + 5, c, true);
  stroke(ctx, x + 2, y0 + 6, x + 5, y0 + 11, c, true);
  // O
  x = x0 + 10;
  stroke(ctx, x + 1, y0, x + 5, y0, c, false);
  stroke(ctx, x + 1, y0 + 11, x + 5, y0 + 11, c, false);
  stroke(ctx, x, y0 + 1, x, y0 + 10, c, true);
  stroke(ctx, x + 5, y0 + 1, x + 5, y0 + 10, c, true);
  // R
  x = x0 + 20;
  stroke(ctx, x, y0, x, y0 + 11, c, true);
  stroke(ctx, x + 2, y0, x + 5, y0, c, false);
  stroke(ctx, x + 2, y0 + 5, x + 5, y0 + 5, c, false);
  stroke(ctx, x + 5, y0 + 1, x + 5, y0 + 4, c, true);
  stroke(ctx, x + 2, y0 + 6, x + 5, y0 + 11, c, true);
  logo_box(ctx, x0 + 32, y0 - 1, y0 - 3);
}

void program_information(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                         const int16_t& width, const int16_t& height, const int16_t& line) {
  SharedCommon& sc = ctx.common;
  const PointerState& p = sc.pointer;
  // Cells count from 1 and measure 8 x 14 pixels: col 10, row 5, 30 by 3 cells gives (72, 56) to
  // (313, 99).
  const int x1 = 8 * (col - 1), y1 = 14 * (row - 1);
  const int x2 = x1 + 8 * width + 1, y2 = y1 + 14 * height + 1;

  const bool shell_saved = ctx.shell->save_before_popup(ctx);
  // The pointer comes off before the copy, or its image would be kept as part of the screen.
  if (!shell_saved && p.PtrDevice != 0) pointer_io::remove(ctx);
  std::optional<SavedPixels> saved;
  if (!shell_saved) saved.emplace(ctx, x1, y1, x2, y2);

  const std::string path = ctx.shell->read_install_status(ctx);
  std::string area, area_name;
  ctx.shell->read_name_file(ctx, path, area, area_name);
  std::string pos, proj, extra;
  if (sc.MenuChoice != 0) {
    pos = sc.shell.PositionName;
    proj = sc.shell.ProjectText;
    extra = sc.shell.ProjectText2;
  }

  fill(ctx, x1, y1, x2, y2, colour_entry(ctx, 18));
  draw_prefix_logo(ctx, int16_t(col + width - 14), int16_t(row + 1));
  draw_line_text(ctx, int16_t(row + 1), int16_t(col + 20), "Programminformation");
  version_step(sc.VersionText);

  // The first character is not shown; substr(1) would throw on an empty title.
  const std::string title = sc.ProgramTitle.empty() ? std::string() : sc.ProgramTitle.substr(1);
  const int16_t c = int16_t(col + 2);
  // 10 characters of label and 27 of title make 37, as do the 16 characters and 21 blanks of the
  // next line, so both versions line up.
  draw_line_text(
      ctx, int16_t(row + 3), c,
      "Programm: " + fitted(title, 27) + "   Version: " + sc.VersionText + "/" + sc.ReleaseText);
  draw_line_text(ctx, int16_t(row + 4), c,
                 "Library:  60.000" + std::string(21, ' ') + "   Version: " + sc.LibraryVersion +
                     "/" + sc.LibraryNumber);
  // The blanks bring the start of path under area_name in the next line: with a four-character
  // area both begin at offset 14.
  draw_line_text(ctx, int16_t(row + 6), c,
                 "Station:  " + std::string(area.size(), ' ') + path.substr(0, 2));
  draw_line_text(
      ctx, int16_t(row + 7), c,
      "Bereich " + area + ": " + area_name.substr(0, std::min<size_t>(30, area_name.size())));
  draw_line_text(ctx, int16_t(row + 9), c, "Position: " + pos);
  draw_line_text(ctx, int16_t(row + 10), c, "Projekt:  " + proj);
  draw_line_text(ctx, int16_t(row + 11), c, std::string(10, ' ') + extra);

  const int16_t bx1 = int16_t(x1), by2 = int16_t(y2), bx2 = int16_t(x2), by1 = int16_t(y1);
  draw_3d_box(ctx, bx1, by2, bx2, by1, colour_entry(ctx, 2), colour_entry(ctx, 10),
              colour_entry(ctx, 9));
  if (p.PtrDevice != 0) show_mouse(ctx, p.PtrX, p.PtrY);

  wait_any_input(ctx);

  sc.request.SelectedLine = line;
  if (shell_saved) {
    ctx.shell->restore_after_popup(ctx);
  } else {
    // Taken off only after restore(), the pointer would put window pixels back onto the restored
    // screen.
    if (p.PtrDevice != 0) pointer_io::remove(ctx);
    saved->restore();
    if (p.PtrDevice != 0) show_mouse(ctx, p.PtrX, p.PtrY);
  }
}

}  // namespace screenui
