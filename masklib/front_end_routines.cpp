/*
 * Paints the windows and boxes of the mask screen, runs the confirm dialog behind ESC, and turns
 * version texts and numbers into text and file lines. The painters convert cells to pixels, hide
 * the pointer and then draw from back to front. The dialog is built from them, waits through
 * input_field and leaves its answer in ctx.work.confirm, where confirm_result reads it; a busy
 * flag there keeps it from opening twice. The file routines work on a unit that is already open,
 * and a failed write stops the run.
 */
#include "masklib/front_end_routines.h"

#include <cstdlib>

#include "devices/graphics.h"
#include "devices/text.h"
#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/input_events.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
#include "platform/machine.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

int16_t s16(int32_t v) {
  return int16_t(v);
}

struct DialogButton {
  const char* text;
  int32_t width, hotkey, column, row;
};
// The order counts: the dialog turns index 0 into result 1 and index 1 into result 3.
constexpr DialogButton kButtons[2] = {{"  Ja  ", 6, 3, 41, 13}, {" Nein ", 6, 2, 49, 13}};
// The literal is split after \x81 because a hex escape takes in all hex digits that follow, and
// the c of "cksprung" is one.
constexpr const char* kLabel =
    " R\x81"
    "cksprung ";
constexpr const char* kMessage =
    " R\x81"
    "cksprung zum Hauptmenue ";
constexpr const char* kTitle = " ACHTUNG! ";

// The text of a one-row box at (x, y): the own font for one cell, the first character alone
// 4 pixels further right for two cells with a blank second one, else the ROM 8x8 font.
void box_text(MaskContext& ctx, int32_t x, int32_t y, std::string_view text, int32_t width,
              int16_t opaque) {
  const devices::GraphicsContext g = ctx.gfx();
  const std::string t = padded(text, width);
  if (width == 1)
    devices::draw_text_font8_at(g, s16(y), s16(x), t, 1, opaque);
  else if (width == 2 && t[1] == ' ')
    devices::draw_text_bios8_at(g, s16(y), s16(x + 4), t.substr(0, 1), 1, opaque);
  else
    devices::draw_text_bios8_at(g, s16(y), s16(x), t, s16(width), opaque);
}

void box_colours(MaskContext& ctx) {
  const ScreenSettings& s = ctx.screen;
  devices::set_colors(ctx.gfx(), s16(s.real_colour(6)), s16(s.real_colour(7)));
}

}  // namespace

void draw_shadowed_window(MaskContext& ctx, int32_t row, int32_t column, int32_t height,
                          int32_t width) {
  int32_t x1, x2, y1, y2, t, b;
  // Two calls are needed because each covers one row: the first gives the top edge y1, the second
  // the bottom edge y2. Row 8 with height 7 ends in row 14.
  cell_to_pixel(ctx, column, width, x1, x2, row, y1, b);
  cell_to_pixel(ctx, column, width, x1, x2, row + height - 1, t, y2);
  hide_pointer(ctx);
  const devices::GraphicsContext g = ctx.gfx();
  const int16_t shadow = s16(ctx.screen.real_colour(8));
  // The shadow is two strips, right and below, shifted by 10 pixels. They are drawn first so that
  // the window covers the edges where they overlap it.
  devices::fill_rect(g, s16(x2), s16(y1 + 10), s16(x2 + 10), s16(y2 + 9), shadow);
  devices::fill_rect(g, s16(x1 + 10), s16(y2), s16(x2 + 10), s16(y2 + 9), shadow);
  fill_cells(ctx, row, column, height, width, 2);
  draw_frame_lines(ctx, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 3, 4);
}

void draw_box_light_frame(MaskContext& ctx, int32_t row, int32_t column, int32_t width,
                          std::string_view text) {
  hide_pointer(ctx);
  int32_t x1, x2, y1, y2;
  cell_to_pixel(ctx, column, width, x1, x2, row, y1, y2);
  devices::fill_rect(ctx.gfx(), s16(x1), s16(y1), s16(x2), s16(y2), s16(ctx.screen.real_colour(7)));
  box_colours(ctx);
  box_text(ctx, x1, y1 + 3 + (tall_screen(ctx) ? 2 : 0), text, width, 1);
  // Left and top lines take colour 9, bottom and right lines colour 10, which makes the box look
  // raised. The right line starts one pixel lower so that the top corner keeps colour 9.
  draw_frame_lines(ctx, x1 - 1, y2 - 1, x1 - 1, y1 + 1, 9, 1);
  draw_frame_lines(ctx, x1, y1 + 1, x2 - 1, y1 + 1, 9, 1);
  draw_frame_lines(ctx, x1, y2 - 1, x2 - 2, y2 - 1, 10, 1);
  draw_frame_lines(ctx, x2 - 1, y2 - 1, x2 - 1, y1 + 2, 10, 1);
}

void draw_field_inset(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                      int32_t width) {
  hide_pointer(ctx);
  int32_t x1, x2, y1, y2;
  cell_to_pixel(ctx, column, width, x1, x2, row, y1, y2);
  // The ground is filled first because the text is drawn transparent and would otherwise stand on
  // whatever was there.
  devices::fill_rect(ctx.gfx(), s16(x1 + 2), s16(y1 + 3), s16(x2 - 3), s16(y2 - 4),
                     s16(ctx.screen.real_colour(7)));
  box_colours(ctx);
  box_text(ctx, x1, y1 + 3 + (tall_screen(ctx) ? 2 : 0), text, width, 0);
}

void draw_field_frame_standard(MaskContext& ctx, int32_t first_row, int32_t column,
                               int32_t last_row) {
  draw_cell_box(ctx, first_row, column, last_row, column + 1, -4, -6, 3, 7, 11, 4);
}

int32_t confirm_result(const MaskContext& ctx) {
  return ctx.work.confirm.result;
}

// value is a reference because code 4 writes to it, while codes 1 to 3 read it. Other codes change
// nothing.
void confirm_settings(MaskContext& ctx, int32_t code, int32_t& value) {
  ConfirmBlock& c = ctx.work.confirm;
  switch (code) {
    case 1:
      c.setting1 = value;
      break;
    case 2:
      c.setting2 = value;
      break;
    case 3:
      c.drawing_suppressed = value;
      break;
    case 4:
      value = c.result;
      break;
    default:
      break;
  }
}

bool confirm_return_to_main_menu(MaskContext& ctx) {
  ConfirmBlock& c = ctx.work.confirm;
  ScreenSettings& s = ctx.screen;
  int32_t one = 1;
  sys_param(ctx, 1, 1, one);
  // The input_field call below can come back here through after_input when ESC is read; the second
  // call ends at once and leaves the open dialog alone.
  if (c.busy == 1) return false;
  c.busy = 1;
  // The dialog's own field at (2, 2) uses the same edit position, so the outer field's position is
  // put back at the end.
  const int32_t saved_row = s.edit_row, saved_column = s.edit_column;
  {
    // A window underneath may have saved the screen in the second page too.
    SavedPageGuard outer_page(ctx);
    swap_screen_page(ctx, 0);
    draw_shadowed_window(ctx, 8, 20, 7, 40);
    // after_input sets this flag for the dialog's own field as well, so the outer value is kept
    // and restored.
    const int32_t saved_input_ran = c.input_ran;
    c.input_ran = 0;
    draw_box_light_frame(ctx, 13, 26, 12, kLabel);
    const std::string message = kMessage;
    // One trailing blank is kept: 26 characters trimmed give w = 27, and 20 + 20 - 13 puts the box
    // at column 27, centred in the window.
    const int32_t w = len_trim(int32_t(message.size()), message) + 1;
    draw_box_light_frame(ctx, 11, 20 + 40 / 2 - w / 2, w, message);
    write_text_at(ctx, 17, 19, 35, 9, 10, kTitle, 3);
    draw_window_frame(ctx, 9, 35, 1, 10, 1);

    c.result = 1;
    // Mode 1 draws the buttons and shows the field once without waiting; mode 2 then tests the
    // buttons and waits for input. hit = 1 makes the first button start as pressed.
    int32_t mode = 1, hit = 1;
    float value = 0, result = 0;
    std::string text;
    for (bool done = false; !done;) {
      // The buttons: drawn on the first pass ("  Ja  " pressed), hit-tested afterwards.
      for (int32_t i = 0; i < 2 && !done; ++i) {
        const DialogButton& b = kButtons[i];
        if (mode == 2)
          button_hit_test(ctx, b.column, b.row, b.width, b.text, b.hotkey, c.dialog_exit, mode, 1,
                          hit);
        if (mode == 1 || hit == 1)
          draw_button(ctx, b.column, b.row, b.width, b.text, b.hotkey, hit);
        if (mode == 1) hit = 0;
        // The first button is drawn released before the chosen one is drawn pressed, since it has
        // looked pressed from the start.
        if (mode == 2 && hit == 1) {
          draw_button(ctx, kButtons[0].column, kButtons[0].row, 6, kButtons[0].text,
                      kButtons[0].hotkey, 0);
          draw_button(ctx, b.column, b.row, b.width, b.text, b.hotkey, 1);
          c.result = i == 0 ? 1 : 3;
          done = true;
        }
      }
      if (done) break;
      int32_t suppress = 1;
      confirm_settings(ctx, 3, suppress);
      // This field serves to wait for input. picture_format turns the picture into I1, and drawing
      // is suppressed around the call.
      input_field(ctx, 2, 2, 4, "F1.0 ", value, "N", value, text, c.dialog_exit, mode, result,
                  text);
      suppress = 0;
      confirm_settings(ctx, 3, suppress);
      if (ctx.machine.input_ended()) {
        // No answer can come any more: back to the main menu.
        c.result = 1;
        break;
      }
      // Exit 3 goes straight back to the buttons, which receive dialog_exit in their hit test.
      if (c.dialog_exit == 3) continue;
      c.result = 3;
      if (mode == 1) {
        hit = 1;
        mode = 2;
      }
      // A plain end of the input gives result 2, which after_input treats like the first button's
      // 1.
      if (c.dialog_exit == 0) {
        c.result = 2;
        break;
      }
    }
    // after_input recognises a refusal by dialog_exit, which the last input may have left at
    // another value.
    if (c.result == 3) c.dialog_exit = 3;
    s.edit_row = saved_row;
    s.edit_column = saved_column;
    s.input_mode = 1;
    swap_screen_page(ctx, 1);
    c.input_ran = saved_input_ran;
  }
  c.busy = 0;
  return true;
}

std::string format_version_text(std::string_view version) {
  const std::string v = padded(version, 5);
  // A point in second place means four characters, otherwise five are read. Example: 4.75 is above
  // 4.0, becomes 4.15 and is returned as " 4.15"; an unreadable text gives " 0.00".
  const std::string number = v[1] == '.' ? v.substr(0, 4) : v.substr(0, 5);
  double x = 0;
  try {
    x = runtime::read_real(number, 2);
  } catch (const runtime::FormatError&) {
    x = 0;
  }
  if (x > 4.0) x -= 0.6;
  return " " + runtime::write_fixed(x, 4, 2);
}

void read_int_line(MaskContext& ctx, int32_t& value, std::string& text, int32_t& unit) {
  std::string line;
  if (ctx.files.read_line(unit, line) != 0) {
    unit = -unit;
    return;
  }
  // Characters beyond the 14th are ignored, matching the line length that write_int_line produces.
  text = padded(line, 14);
  const int32_t l = len_trim(14, text);
  try {
    value = runtime::read_integer(text.substr(0, size_t(l)));
  } catch (const runtime::FormatError& e) {
    // A bad number stops the run, unlike the end of the file, which the caller sees by the negated
    // unit.
    throw RunStop("*F*INTLINE: " + text.substr(0, size_t(l)), e.number());
  }
}

void write_int_line(MaskContext& ctx, int32_t value, std::string& text, int32_t unit) {
  // Taken in 64 bits because the magnitude of the lowest 32-bit value does not fit in 32. Example:
  // 1234 gets width 4, -1234 width 5, 100000 width 10.
  const int64_t a = std::llabs(int64_t(value));
  int width = a < 10 ? 1 : a < 100 ? 2 : a < 1000 ? 3 : a < 10000 ? 4 : a < 100000 ? 5 : 10;
  // A negative value gets one more place for its sign (below 100,000).
  if (value < 0 && width < 10) ++width;
  text = padded(runtime::write_integer(value, width), 14);
  const int32_t status = ctx.files.write_line(unit, text);
  if (status != 0) throw RunStop("*F*INTLINE: WRITE", status);
}

void store_param_entry(MaskContext& ctx, int32_t n, int32_t value) {
  // n is used directly as the index, so the caller must keep it in range.
  ctx.params.value[n] = value;
}

// The lines carry no names, so their order is the format: 30 integers, 3 reals, 4 texts, 2 blank
// lines and 4 integers make 43. The texts go out as a11, a15, a13, a12, not in numeric order.
void write_value_file(MaskContext& ctx, const ValueFileArgs& a, int32_t unit) {
  std::string work;
  auto line = [&](std::string_view text) {
    const int32_t status = ctx.files.write_line(unit, text);
    if (status != 0) throw RunStop("*F*STAPCOM: WRITE", status);
  };
  write_int_line(ctx, a.a1, work, unit);
  for (int32_t v : a.a2) write_int_line(ctx, v, work, unit);
  for (int32_t v : a.a3_to_a10) write_int_line(ctx, v, work, unit);
  write_int_line(ctx, a.a25, work, unit);
  // Each real takes 7 places with 3 decimals, so 1.5 is written as two blanks and 1.500, then
  // filled to 14 characters.
  for (float r : {a.a16, a.a17, a.a18}) line(padded(runtime::write_fixed(r, 7, 3), 14));
  line(padded(a.a11, 16));
  line(padded(a.a15, 12));
  line(padded(a.a13, 50));
  line(padded(a.a12, 50));
  line(std::string(80, ' '));
  line(std::string(80, ' '));
  for (int32_t v : {a.a19, a.a20, a.a21, a.a22}) write_int_line(ctx, v, work, unit);
  ctx.files.close(unit);
}

}  // namespace masklib
