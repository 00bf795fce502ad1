/*
 * Draws a window of two shadowed boxes, one with the position and two action lines, one with a
 * scale and a bar, and later redraws just the action lines that changed. Cell positions count from
 * 1 and become pixels at 8 by 14 per cell. The full drawing comes first, as the update writes
 * inside the keys it left on the screen. The caller keeps the last texts between updates in a
 * CalculationWindowState. Headings go through the shared message window and replace what its words
 * held.
 */
#include "projshell/calculation_window.h"

#include "devices/graphics.h"
#include "devices/text.h"
#include "projshell/file_io.h"
#include "runtime/files.h"
#include "screenui/boxes.h"
#include "screenui/pulldown_keys.h"

namespace projshell {

namespace {

constexpr int kStapFile = 99;

int16_t colour(const screenui::ProgramContext& ctx, int k) {
  return screenui::colour_entry(ctx, k);
}

// The text goes into MsgText[1] with a line count of 1; the five message words set here keep these
// values after the call.
void show_one_line(screenui::ProgramContext& ctx, const std::string& text, int16_t left,
                   int16_t top, int16_t width) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = text;
  m.MsgLeft = left;
  m.MsgTop = top;
  m.MsgWidth = width;
  m.MsgLines = 1;
  screenui::show_message(ctx);
}

// A longer text comes back uncut and makes its key wider than planned, so callers should stay
// within the width.
std::string padded(const std::string& text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

}  // namespace

void print_text_at(screenui::ProgramContext& ctx, const int16_t& row, const int16_t& col,
                   const std::string& text) {
  const int16_t mode = 0;
  screenui::draw_coloured_text(ctx, row, col, text, mode, colour(ctx, 1), colour(ctx, 2));
}

void draw_shadow_box(screenui::ProgramContext& ctx, const int16_t& row, const int16_t& col,
                     const int16_t& height, const int16_t& width) {
  // Column 19, row 5 gives x1 = 144 and y1 = 56; with a width of 42 and a height of 8, x2 is 481
  // and y2 is 169, one pixel past the cells, which leaves the outline room.
  int16_t x1 = int16_t(8 * col - 8), y1 = int16_t(14 * row - 14);
  int16_t x2 = int16_t(x1 + 8 * width + 1), y2 = int16_t(y1 + 14 * height + 1);
  const int16_t r2 = int16_t(row + height - 1), c2 = int16_t(col + width - 1);
  screenui::clear_text_area(ctx, col, row, c2, r2);
  screenui::PointerGuard guard(ctx, x1, y1, x2, y2);
  const int16_t outline = colour(ctx, 3), shadow = colour(ctx, 9);
  screenui::draw_rectangle_outline(ctx, x1, y1, x2, y2, outline);
  const auto& g = ctx.gfx();
  // The right strip starts 8 pixels below the top and the lower strip 8 pixels in from the left.
  // Both reach y2 and x2 + 8, so that they join at the lower right corner.
  devices::fill_rect(g, int16_t(x2 + 1), int16_t(y1 + 8), int16_t(x2 + 8), y2, shadow);
  devices::fill_rect(g, int16_t(x1 + 8), int16_t(y2 + 1), int16_t(x2 + 8), int16_t(y2 + 8), shadow);
}

void draw_text_key(screenui::ProgramContext& ctx, const int16_t& hotkey, const int16_t& row,
                   const int16_t& col, std::string& text) {
  // Without a text the key would have no width, x2 lying one pixel left of x1, so a replacement
  // text is set. The caller's string is changed with it.
  if (text.empty()) {
    std::string error = " FEHLER IM BELEGEN DER PULLDOWNTASTEN  ";
    const int16_t none = 0, mode = 1, error_row = 15, error_col = 10;
    screenui::draw_key_raised(ctx, none, mode, error_row, error_col, error);
    text = " ERROR ";
  }
  const int16_t x1 = int16_t(8 * col - 8), y1 = int16_t(14 * row - 14);
  const int16_t x2 = int16_t(x1 + 8 * int16_t(text.size()) - 1), y2 = int16_t(y1 + 13);
  screenui::PointerGuard guard(ctx, x1, y1, x2, y2);
  const auto& g = ctx.gfx();
  const int16_t opaque = 1, solid = 1, xor_on = 1;
  devices::set_colors(g, colour(ctx, 7), colour(ctx, 8));
  devices::draw_text_bios8(g, int16_t(y1 + 1), x1, text, opaque);
  if (hotkey != 0) {
    // Code 101 gives p = 1 and n = 1, the first character. A start past the text or a count of 0
    // marks nothing, and substr cuts a count that runs over the end.
    const int p = hotkey / 100, n = hotkey - 100 * p;
    if (p >= 1 && size_t(p) <= text.size() && n > 0) {
      devices::set_colors(g, colour(ctx, 19), colour(ctx, 8));
      devices::draw_text_bios8(g, int16_t(y1 + 1), int16_t(x1 + 8 * (p - 1)),
                                  text.substr(size_t(p - 1), size_t(n)), opaque);
    }
  }
  const int16_t light = colour(ctx, 9), dark = colour(ctx, 10);
  devices::draw_line(g, x1, int16_t(y2 - 1), x1, int16_t(y1 + 1), light, solid, xor_on);
  devices::draw_line(g, int16_t(x1 + 1), int16_t(y1 + 1), x2, int16_t(y1 + 1), light, solid,
                     xor_on);
  devices::draw_line(g, int16_t(x1 + 1), int16_t(y2 - 1), x2, int16_t(y2 - 1), dark, solid,
                     xor_on);
  devices::draw_line(g, x2, int16_t(y2 - 1), x2, int16_t(y1 + 2), dark, solid, xor_on);
  // Leaves colours 1 on 2 set for whatever is drawn next, instead of the key's own pair.
  devices::set_colors(g, colour(ctx, 1), colour(ctx, 2));
}

void show_calculation_window(screenui::ProgramContext& ctx, const std::string& action,
                             const std::string& detail) {
  // Stays blank when STAP is not there, so the window is drawn in full with an empty position.
  std::string field(16, ' ');
  if (file_found(ctx, "STAP")) {
    ctx.files.open(kStapFile, "STAP", runtime::FileMode::Random);
    const std::string record = ctx.files.get(kStapFile, 1);
    ctx.files.close(kStapFile);
    field = fitted(record.substr(0, 16), 16);
  }
  std::string position = " " + field + " ";
  draw_shadow_box(ctx, 5, 19, 8, 42);
  screenui::hide_mouse(ctx);
  show_one_line(ctx, "BERECHNUNG", 34, 6, 12);
  print_text_at(ctx, 8, 21, "Position:");
  print_text_at(ctx, 10, 21, "Aktion:");
  screenui::FieldRequest& r = ctx.common.request;
  r.HotkeyHighlight = 1;
  // Each key is 27 characters wide, from column 32 to 58; the update's keys have to fit inside it.
  std::string a = " " + padded(action, 26), d = " " + padded(detail, 26);
  draw_text_key(ctx, 101, 8, 32, position);
  draw_text_key(ctx, 101, 10, 32, a);
  draw_text_key(ctx, 101, 11, 32, d);
  r.HotkeyHighlight = 0;
  draw_shadow_box(ctx, 15, 9, 5, 62);
  show_one_line(ctx, "Berechnete Positionen", 29, 16, 23);
  print_text_at(ctx, 18, 11, "0%");
  print_text_at(ctx, 18, 65, "100%");
  r.HotkeyHighlight = 1;
  // Fifty cells from column 14 to 63, between the two scale marks, with the first 8 filled.
  std::string bar = std::string(8, '\xDB') + std::string(42, ' ');
  draw_text_key(ctx, 0, 18, 14, bar);
  r.HotkeyHighlight = 0;
}

void update_calculation_window(screenui::ProgramContext& ctx, CalculationWindowState& state,
                               const std::string& action, const std::string& detail) {
  ctx.common.request.HotkeyHighlight = 1;
  if (action != state.action) {
    // 22 characters from column 33 to 54, inside the key first drawn. The padding to 20 wipes out
    // the rest of a longer text shown before.
    std::string line = " " + padded(action, 20) + " ";
    draw_text_key(ctx, 101, 10, 33, line);
  }
  if (detail != state.detail) {
    std::string line = " " + padded(detail, 20) + " ";
    draw_text_key(ctx, 101, 11, 33, line);
  }
  ctx.common.request.HotkeyHighlight = 0;
  // Kept after drawing, so that the next call with the same texts draws nothing.
  state.action = action;
  state.detail = detail;
}

}  // namespace projshell
