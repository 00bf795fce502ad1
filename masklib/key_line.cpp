/*
 * Paints the bottom text row and clears the area above it, working from the shared screen block.
 * The key-line state chooses the path through show_key_line: -1 paints the row once and falls to
 * 0, while -2 leaves the working area alone and just refreshes the status field. show_status_line
 * compares the activity code and its deciding value with those last drawn, so waiting loops can
 * call it on every turn. sys_param reads and sets words of the same block by number, and a new
 * activity is drawn at once.
 */
#include "masklib/key_line.h"

#include <string>

#include "devices/graphics.h"
#include "devices/keyboard.h"
#include "devices/text.h"
#include "masklib/field_drawing.h"
#include "masklib/windows.h"
#include "platform/machine.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

struct KeyField {
  int32_t column, width;
  const char* text;
  int32_t highlight_column;
  const char* highlight;
};

// The fields join without a gap from column 1 to column 80. The highlight column is a screen
// column, not an offset into the text: ESC is the seventh character of the field starting at
// column 11, hence 17.
constexpr KeyField kKeyFields[] = {
    {1, 10, " HILFE=F1 ", 8, "F1"},       {11, 10, " ENDE=ESC ", 17, "ESC"},
    {21, 40, "", 0, ""},                  {61, 10, "", 0, ""},
    {71, 5, " [\x18] ", 73, "\x18"},      {76, 5, " [\x19] ", 78, "\x19"},
};

std::string two_digits(int v) { return runtime::write_integer(v, 2, 2); }

}  // namespace

void show_key_line(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  if (!s.screen_known()) s.use_default_screen();
  if (s.key_line_state != -2) {
    // Last pixel row above the bottom text row. With y_max 479 and 30 rows this is 480 / 30 * 29 -
    // 1 = 463, so the key line from pixel 464 down is not cleared.
    const int32_t bottom = ((s.y_max + 1) / s.rows) * (s.rows - 1) - 1;
    devices::fill_rect(ctx.gfx(), int16_t(s.x_min + 2), int16_t(s.y_min + 2),
                       int16_t(s.x_max - 2), int16_t(bottom), int16_t(s.colour[2]));
  }
  if (s.key_line_state == -1) {
    s.key_line_state = 0;
    for (const KeyField& f : kKeyFields) {
      draw_field_3d(ctx, s.rows, f.column, std::string(f.text), f.width);
      const std::string h = f.highlight;
      if (!h.empty()) draw_field_text(ctx, s.rows, f.highlight_column, h, int32_t(h.size()), 0, 0);
    }
    // The status field is drawn afresh on the new key line.
    s.status_code = -1;
    show_status_line(ctx);
  }
  draw_screen_border(ctx);
  if (s.key_line_state == -2) show_status_line(ctx);
}

void show_status_line(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  if (!s.screen_known()) s.use_default_screen();
  const int32_t code = s.activity;
  std::string text(8, ' ');
  int32_t value = s.status_value;
  const platform::io::DateTime now = ctx.machine.clock().now();
  switch (code) {
    case 0:
      text = two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
      value = now.second;
      break;
    case 1:
      text = two_digits(now.day) + "." + two_digits(now.month) + "." + two_digits(now.year % 100);
      value = now.day;
      break;
    case 2: text = "LADE PRG"; value = 70; break;
    case 3: text = "BERECHNG"; value = 71; break;
    case 4: text = "LESE DAT"; value = 72; break;
    case 5: text = "AUSDRUCK"; value = 73; break;
    default: break;
  }
  // Both parts are needed: on the 12th, at second 12, a change from clock to date leaves the value
  // at 12 and shows in the code alone. An unknown activity keeps the old value, so its blank text
  // is drawn once.
  if (value == s.status_value && code == s.status_code) return;
  const int32_t last = s.rows;
  // The pointer has to be off the field before it is painted over; the row above counts as well.
  if ((s.pointer_row == last || s.pointer_row == last - 1) && s.pointer_column >= 61 &&
      s.pointer_column <= 70)
    hide_pointer(ctx);
  s.status_value = value;
  s.status_code = code;
  int32_t left, right, top, bottom;
  // The eight text cells inside the ten-column field, leaving columns 61 and 70 with its edges
  // untouched.
  cell_to_pixel(ctx, 62, 8, left, right, last, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  devices::fill_rect(g, int16_t(left), int16_t(top + 2), int16_t(right), int16_t(bottom - 3),
                     int16_t(s.colour[8]));
  devices::set_colors(g, int16_t(s.colour[7]), int16_t(s.colour[8]));
  const int16_t transparent = 0;
  devices::draw_text_bios8(g, int16_t(top + (tall_screen(ctx) ? 3 : 1)), int16_t(left), text, 8,
                           transparent);
  if (s.pointer_row == last && s.pointer_column >= 62 && s.pointer_column <= 69)
    s.key_line_state = 0;
  // An activity text is a single request: once drawn it falls back to 0 and the clock returns with
  // the next call. The date (1) stays chosen.
  if (s.activity > 1) s.activity = 0;
}

void sys_param(MaskContext& ctx, int32_t mode, int32_t n, int32_t& value) {
  ScreenSettings& s = ctx.screen;
  // Stays null for numbers without a word of their own; setting such a number is ignored, and
  // getting 11 to 100 leaves value as it was.
  int32_t* slot = nullptr;
  switch (n) {
    case 1: slot = &s.input_mode; break;
    case 3: slot = &s.pointer_row; break;
    case 4: slot = &s.pointer_column; break;
    case 5: slot = &s.activity; break;
    case 6: slot = &s.edit_row; break;
    case 7: slot = &s.edit_column; break;
    case 8: slot = &s.key_line_state; break;
    case 9: slot = &s.pointer_x; break;
    case 10: slot = &s.pointer_y; break;
    default: break;
  }
  if (mode == 1) {
    if (!slot) return;
    *slot = value;
    if (n == 5) show_status_line(ctx);
    return;
  }
  if (slot) {
    value = *slot;
  } else if (n == 2) {
    value = 0;
  } else if (n >= 101) {
    // Checked before the entry is fetched; 131, for example, reads entry 31.
    if (n - 100 > ScreenSettings::kEntries)
      throw RunStop("*F*SYSPAR: N>" + std::to_string(100 + ScreenSettings::kEntries));
    value = s.entry(n - 100);
  }
}

void beep(MaskContext& ctx, int32_t n) {
  for (int32_t i = 0; i < n; ++i) devices::screen_put_char(ctx.machine, 0x07);
}

}  // namespace masklib
