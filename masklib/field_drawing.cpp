/*
 * Turns text-cell positions into pixels and draws the fields, buttons, texts and outlines of a
 * mask on the graphics screen. The cell-based routines ask cell_to_pixel for a rectangle, then set
 * colours and draw text and edges into it. Two pieces of shared state can silence drawing: the
 * confirm block's suppression flag stops lines and small texts, and the choice-list words in
 * ctx.request stop small texts. Buttons are drawn and tested by separate calls, and a test that
 * uses up a hotkey changes the event words that later tests read.
 */
#include "masklib/field_drawing.h"

#include <cstdlib>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "devices/text.h"
#include "masklib/text_routines.h"

namespace masklib {
namespace {

// Narrows to the 16-bit values handed to the device calls; a value outside -32768 to 32767 would
// not survive.
int16_t s16(int32_t v) { return int16_t(v); }

// The character at position pos (from 1) of text, blank when the text is shorter.
char char_at(std::string_view text, int32_t pos) {
  // The test for pos >= 1 comes first because zero or a negative pos would become a huge unsigned
  // index.
  return pos >= 1 && size_t(pos) <= text.size() ? text[size_t(pos - 1)] : ' ';
}

void line(MaskContext& ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  draw_frame_lines(ctx, x1, y1, x2, y2, colour, 1);
}

// The text of a raised or pressed field at (x, y): the own font for one cell, the first
// character alone 4 pixels further right for two cells with a blank second one, else the
// ROM 8x8 font.
void field_text(MaskContext& ctx, int32_t x, int32_t y, std::string_view text, int32_t width,
                int32_t two_cell_shift) {
  const devices::GraphicsContext g = ctx.gfx();
  const int16_t opaque = 1;
  if (width == 1) {
    devices::draw_text_font8_at(g, s16(y), s16(x), padded(text, 1), 1, opaque);
  } else if (width == 2 && char_at(text, 2) == ' ') {
    // Raised fields pass a shift of 4; pressed ones pass 2 on an x already 3 further right, so the
    // lone character moves from left + 4 to left + 5 when pressed.
    devices::draw_text_bios8_at(g, s16(y), s16(x + two_cell_shift), padded(text, 1), 1, opaque);
  } else {
    devices::draw_text_bios8_at(g, s16(y), s16(x), padded(text, width), s16(width), opaque);
  }
}

}  // namespace

// A 480-line screen has y_max 479 and is tall; a 350-line screen has 349 and is not.
bool tall_screen(const MaskContext& ctx) { return ctx.screen.y_max >= 471; }

void cell_to_pixel(const MaskContext& ctx, int32_t column, int32_t width, int32_t& left,
                   int32_t& right, int32_t row, int32_t& top, int32_t& bottom) {
  const ScreenSettings& s = ctx.screen;
  const int32_t maxx = s.screen_known() ? s.x_max : 639;
  const int32_t maxy = s.screen_known() ? s.y_max : 349;
  const int32_t rows = s.screen_known() ? s.rows : 25;
  // Positions are computed as reals and cut to whole pixels, while the cell size is a whole
  // number. With 640 x 350 and 25 rows, column 2 of row 3 gives x 8 to 15 and y 28 to 41. With 480
  // lines and 25 rows, row 5 covers 76 to 94 and row 6 starts at 96, so a pixel line can stay free
  // between rows.
  const double l = double(column - 1) * (maxx + 1) / 80.0;
  const double t = double(row - 1) * (maxy + 1) / double(rows);
  left = int32_t(l);
  top = int32_t(t);
  right = int32_t(l + width * ((maxx + 1) / 80) - 1);
  bottom = int32_t(t + (maxy + 1) / rows - 1);
}

// Mode 1 draws a single line between the two points; any other mode draws the four sides of the
// rectangle they span, so the corners may come in either order.
void draw_frame_lines(MaskContext& ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t colour, int32_t mode) {
  if (ctx.work.confirm.drawing_suppressed != 0) return;
  const devices::GraphicsContext g = ctx.gfx();
  const int16_t c = s16(ctx.screen.real_colour(colour)), solid = 1, replace = 0;
  if (mode == 1) {
    devices::draw_line(g, s16(x1), s16(y1), s16(x2), s16(y2), c, solid, replace);
    return;
  }
  devices::draw_line(g, s16(x1), s16(y1), s16(x2), s16(y1), c, solid, replace);
  devices::draw_line(g, s16(x2), s16(y1), s16(x2), s16(y2), c, solid, replace);
  devices::draw_line(g, s16(x2), s16(y2), s16(x1), s16(y2), c, solid, replace);
  devices::draw_line(g, s16(x1), s16(y2), s16(x1), s16(y1), c, solid, replace);
}

// Fills the cells, writes the text, then draws the edges. The edges come last because the text is
// opaque and starts at the left pixel, where it would cover them. Left and top inner edges use
// another colour number than right and bottom, which gives the raised look.
void draw_field_3d(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                   int32_t width) {
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, width, left, right, row, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  devices::fill_rect(g, s16(left), s16(top), s16(right), s16(bottom), s16(ctx.screen.colour[8]));
  devices::set_colors(g, s16(ctx.screen.colour[7]), s16(ctx.screen.colour[8]));
  field_text(ctx, left, top + (tall_screen(ctx) ? 5 : 3), text, width, 4);
  draw_frame_lines(ctx, left, bottom, right, top, 11, 4);
  line(ctx, left + 1, bottom - 2, left + 1, top + 1, 10);
  line(ctx, left + 2, top + 1, right - 2, top + 1, 10);
  line(ctx, left + 1, bottom - 1, right - 1, bottom - 1, 9);
  line(ctx, left + 2, bottom - 2, right - 2, bottom - 2, 9);
  line(ctx, right - 1, bottom - 2, right - 1, top + 1, 9);
  line(ctx, right - 2, bottom - 3, right - 2, top + 2, 9);
}

void draw_field_flat(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t width) {
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, width, left, right, row, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  devices::fill_rect(g, s16(left), s16(top), s16(right), s16(bottom),
                     s16(ctx.screen.colour[13]));
  devices::set_colors(g, s16(ctx.screen.colour[12]), s16(ctx.screen.colour[13]));
  // Pressed: the text sits 3 pixels right (5 for one character in a 2-cell field).
  field_text(ctx, left + 3, top + (tall_screen(ctx) ? 6 : 4), text, width, 2);
  draw_frame_lines(ctx, left, bottom, right, top, 11, 4);
  draw_frame_lines(ctx, left + 1, bottom - 1, right - 1, top + 1, 9, 4);
}

// Redraws single characters over a field, transparently, so the background already there stays.
// The x positions follow field_text: offset 4 gives left + 4 when raised and left + 2 + 3 = left +
// 5 when pressed.
void draw_field_text(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t count, int32_t mode, int32_t offset) {
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, 1, left, right, row, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  devices::set_colors(g, s16(ctx.screen.colour[19]), s16(ctx.graphics.background));
  const int32_t x = mode == 0 ? left + offset : left + offset / 2 + 3;
  const int32_t y = mode == 0 ? top + 3 : top + 4;
  const int16_t transparent = 0;
  devices::draw_text_bios8_at(g, s16(y), s16(x), padded(text, count), s16(count), transparent);
}

void draw_button(MaskContext& ctx, int32_t column, int32_t row, int32_t width,
                 std::string_view text, int32_t hotkey, int32_t pressed) {
  // The pointer must go before anything is drawn: taking it away later would put the old pixels
  // back over the new button.
  hide_pointer(ctx);
  if (pressed == 0)
    draw_field_3d(ctx, row, column, text, width);
  else
    draw_field_flat(ctx, row, column, text, width);
  // hotkey is the position of the letter in text, counted from 1; 0 means no highlighted letter.
  // Position 3 is drawn at column + 2.
  if (hotkey >= 1) {
    const int32_t offset = width == 2 && char_at(text, 2) == ' ' ? 4 : 0;
    const std::string ch(1, char_at(text, hotkey));
    draw_field_text(ctx, row, column + hotkey - 1, ch, 1, pressed, offset);
  }
}

// The first 119 codes index the table directly, so 30 gives 'A'. Code 120 wraps to position 120 -
// 119 = 1, which is '1', and 129 gives '0'.
char keyboard_layout_letter(int32_t code) {
  static constexpr std::string_view kLayout =
      "1234567890\xe1....QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
  const int32_t pos = code - 119 * (code / 120);
  if (pos < 1 || size_t(pos) > kLayout.size()) return '\0';
  return kLayout[size_t(pos - 1)];
}

// In mode 1 this draws the raised button if state is 1 and tests nothing. Otherwise a waiting
// hotkey code is compared first, and the pointer position counts only when there is none. A hotkey
// match reports 1, a pointer hit reports state, so state 0 turns the pointer test off.
void button_hit_test(MaskContext& ctx, int32_t column, int32_t row, int32_t width,
                     std::string_view text, int32_t hotkey, int32_t& status, int32_t mode,
                     int32_t state, int32_t& hit) {
  hit = 0;
  status = 4;
  ScreenSettings& s = ctx.screen;
  if (mode == 1) {
    if (state == 1) draw_button(ctx, column, row, width, text, hotkey, 0);
    return;
  }
  if (s.hotkey >= 2) {
    char c = char_at(text, hotkey);
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c == keyboard_layout_letter(s.hotkey)) {
      hit = 1;
      s.pointer_row = s.edit_row;
      s.pointer_column = s.edit_column;
      // Marks the hotkey as used. The -1 also fails the pointer test below, so the next button
      // tested for the same event does not answer to the position just set.
      s.hotkey = -1;
    }
    return;
  }
  if (s.input_mode < 2) return;
  if (s.pointer_row == row && s.pointer_column >= column &&
      s.pointer_column <= column + width - 1 && s.hotkey != -1)
    hit = state;
}

void draw_text_line(MaskContext& ctx, int32_t column, int32_t row, int32_t length,
                    std::string_view text) {
  if (length < 1) return;
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, length, left, right, row, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  devices::set_colors(g, s16(ctx.screen.colour[1]), s16(ctx.screen.colour[2]));
  // The 14-pixel font fills a 14-pixel row, so the text is moved down 3 pixels only on a tall
  // screen or for a single character.
  const int32_t y = top + (length == 1 || tall_screen(ctx) ? 3 : 0);
  const int16_t opaque = 1;
  devices::draw_text_bios14(g, s16(y), s16(left), padded(text, length), s16(length), opaque);
}

void write_text_at(MaskContext& ctx, int32_t foreground, int32_t background, int32_t column,
                   int32_t row, int32_t length, std::string_view text, int32_t mode) {
  ScreenSettings& s = ctx.screen;
  if (mode > 1) ctx.editor.small_text = 1;
  const int32_t fg = s.real_colour(foreground), bg = s.real_colour(background);
  if (mode == 0 || mode == 2) {
    // draw_text_line takes its colours from slots 1 and 2, so they are lent to it for this call
    // and must be put back for later drawing.
    const int32_t saved1 = s.colour[1], saved2 = s.colour[2];
    s.colour[1] = fg;
    s.colour[2] = bg;
    draw_text_line(ctx, column, row, length, text);
    s.colour[1] = saved1;
    s.colour[2] = saved2;
  } else {
    // Mode 4 passes the colour negated, which draw_text_small reads as a request to draw 3 pixels
    // higher.
    draw_text_small(ctx, row, column, text, length, mode == 4 && foreground > 0 ? -fg : fg, bg);
  }
  if (mode > 1) ctx.editor.small_text = 0;
}

// Draws nothing on the last row, for list kinds 3, 4 and above 5, or when the choice list sits on
// the edited field's own position. These tests look at the current request and not at the text, so
// they hold for any caller.
void draw_text_small(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                     int32_t count, int32_t foreground, int32_t background) {
  const ScreenSettings& s = ctx.screen;
  const MaskFieldRequest& r = ctx.request;
  if (ctx.work.confirm.drawing_suppressed != 0) return;
  if (row == s.rows) return;
  if (r.list_kind == 3 || r.list_kind == 4 || r.list_kind > 5) return;
  if (r.list_kind != 0 && r.list_column == ctx.editor.start_column &&
      r.list_row == ctx.editor.row)
    return;
  if (count < 1) return;
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, count, left, right, row, top, bottom);
  const devices::GraphicsContext g = ctx.gfx();
  // The sign is only a flag for the height: -7 draws in colour 7.
  const int32_t fg = std::abs(foreground) & 15;
  devices::set_colors(g, s16(fg), s16(background));
  int32_t y = top + 1;
  if (tall_screen(ctx)) {
    // The 8-pixel characters do not fill a tall row, so the background is painted first.
    devices::fill_rect(g, s16(left), s16(top + 1), s16(right), s16(bottom - 1), s16(background));
    y += 2;
  }
  if (foreground < 0) y -= 3;
  const int16_t opaque = 1;
  // A yes/no field stores '1' or '0' but shows J or N, one character whatever count is.
  if (r.yes_no == 1) {
    const std::string jn = char_at(text, 1) == '1' ? "J" : "N";
    devices::draw_text_bios8(g, s16(y), s16(left), jn, 1, opaque);
  } else {
    devices::draw_text_bios8(g, s16(y), s16(left), padded(text, count), s16(count), opaque);
  }
}

void hide_pointer(MaskContext& ctx) {
  // Clearing the flag makes a second call do nothing, so the saved pixels are not put back over
  // newer drawing.
  if (ctx.screen.pointer_device != PointerDevice::None && ctx.screen.pointer_shown == 1) {
    devices::restore_under_pointer(ctx.gfx(), ctx.soft_pointer);
    ctx.screen.pointer_shown = 0;
  }
}

void copy_chars(int32_t n, std::string_view source, std::string& target) {
  if (n <= 0) return;
  const std::string part = padded(source, n);
  if (target.size() < part.size()) target.resize(part.size(), ' ');
  // Characters of target after the first n stay as they are.
  target.replace(0, part.size(), part);
}

}  // namespace masklib
