/*
 * Draws the small overlays that dialogs lay over the current screen, and plays their signal tones.
 * The message routines fill the shared MessageWindow, with text from index 1 on, and pass it to
 * show_message; PosNotAvaible leaves its box standing, while the two fixed messages also take
 * theirs away. open_window and close_window work as a pair through a saved screen file and need
 * the same number, position and size. The field highlight keeps its lit rectangle in a state owned
 * by the caller, so that a later call can put the old area back.
 */
#include "projshell/position_messages.h"

#include "devices/graphics.h"
#include "devices/ticks.h"
#include "devices/video.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"
#include "screenui/scroll_bars.h"

namespace projshell {

namespace {

// Length of one PC timer tick, about 0.055 s; signal_tone gives its durations in ticks and
// multiplies by this.
constexpr double kTickSeconds = 1.0 / 18.2;

// Takes the pointer off before pixels are saved or replaced, so that its image does not become
// part of the saved band. Pairs with show_pointer, which draws it at the current PtrX, PtrY.
void hide_pointer(screenui::ProgramContext& ctx) {
  if (ctx.common.pointer.PtrDevice != 0) screenui::pointer_io::remove(ctx);
}

void show_pointer(screenui::ProgramContext& ctx) {
  const screenui::PointerState& p = ctx.common.pointer;
  if (p.PtrDevice != 0) screenui::show_mouse(ctx, p.PtrX, p.PtrY);
}

// Takes int so that callers can pass coordinate sums directly; the narrowing to int16_t happens
// here.
void fill(screenui::ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  devices::fill_rect(ctx.gfx(), ax, ay, bx, by, colour);
}

void outline(screenui::ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  screenui::draw_rectangle_outline(ctx, ax, ay, bx, by, colour);
}

}  // namespace

std::string position_message_text(int16_t code) {
  switch (code) {
    case 1:
      return "Position nicht vorhanden";
    case 2:
      return "Position nicht gerechnet";
    case 3:
      return "Position schon vorhanden";
    case 4:
      return "Position ist eine LUVANTE-Position";
    default:
      return "falscher Kenner bei PosNotAvaible";
  }
}

void PosNotAvaible(screenui::ProgramContext& ctx, const int16_t& left, const int16_t& top,
                   const int16_t& code) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = position_message_text(code);
  m.MsgLeft = left;
  m.MsgTop = top;
  // "Position nicht vorhanden" has 24 characters, which makes the box 26 columns wide.
  m.MsgWidth = int16_t(m.MsgText[1].size() + 2);
  m.MsgLines = 1;
  screenui::show_message(ctx);
}

void show_directory_incomplete(screenui::ProgramContext& ctx) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = " Positionsverzeichnis POSITN fehlt oder ist zu kurz ";
  m.MsgLeft = 3;
  m.MsgTop = 12;
  m.MsgWidth = int16_t(m.MsgText[1].size() + 2);
  m.MsgLines = 1;
  screenui::show_message(ctx);
  // The wait must come before the clearing, or the box would vanish at once.
  screenui::wait_any_input(ctx);
  screenui::clear_message_area(ctx);
}

void show_position_limit(screenui::ProgramContext& ctx) {
  const int16_t to_page1 = 0, back = 1;
  // The screen is copied aside before the box covers it; the opposite copy at the end removes the
  // box, so no message area has to be cleared.
  devices::copy_video_page(ctx.gfx(), to_page1);
  ctx.machine.speaker().tone(800, 0.25);
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = std::string(28, ' ');
  // 0x94 is the o umlaut of the PC character set (code page 437); the g after it is no hex digit
  // and ends the escape. The text is 28 characters long like the blank lines around it, which fits
  // the width of 30.
  m.MsgText[2] = "max. 30 Positionen m\x94glich !";
  m.MsgText[3] = std::string(28, ' ');
  m.MsgLeft = 25;
  m.MsgTop = 18;
  m.MsgWidth = 30;
  m.MsgLines = 3;
  screenui::show_message(ctx);
  // 37 ticks at 18.2 per second are about 2.03 s.
  const int16_t two_seconds = 37;
  devices::wait_ticks(ctx.machine, two_seconds);
  devices::copy_video_page(ctx.gfx(), back);
}

void draw_double_outline(screenui::ProgramContext& ctx, const int16_t& col, const int16_t& row,
                         const int16_t& width, const int16_t& height) {
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, bx1 = 0, bx2 = 0, by1 = 0;
  // The first call supplies the left, right and top edges from the first row. The second, for the
  // last row, overwrites y2 with the bottom edge; its other results are not used. Row 5 with
  // height 3 gives last_row 7.
  screenui::cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  const int16_t last_row = int16_t(row + height - 1);
  screenui::cells_to_pixel_rect(ctx, col, width, bx1, bx2, last_row, by1, y2);
  const int16_t c = screenui::colour_entry(ctx, 1);
  outline(ctx, x1 - 3, y1 - 3, x2 + 2, y2 + 2, c);
  outline(ctx, x1 - 4, y1 - 4, x2 + 3, y2 + 3, c);
}

void open_window(screenui::ProgramContext& ctx, const int16_t& n, const int16_t& row,
                 const int16_t& col, const int16_t& height, const int16_t& width) {
  // Cells count from 1 and measure 8 by 14 pixels: col 10, row 5, width 20 and height 4 give x 72
  // to 232 and y 56 to 112.
  const int x1 = 8 * col - 8, x2 = x1 + 8 * width, y1 = 14 * row - 14, y2 = y1 + 14 * height;
  hide_pointer(ctx);
  // One row more than the window, because the lower shadow reaches down to y2 + 8, into the next
  // text row. close_window has to use the same count.
  const int16_t rows = int16_t(height + 1);
  devices::save_screen_file(ctx.gfx(), n, col, row, width, rows);
  for (int i = 0; i < height; ++i) {
    ctx.console.print(screenui::locate_text(ctx, float(row + i), float(col)));
    // A negative width would turn into a huge size_t, hence the limit at 0.
    ctx.console.print(std::string(size_t(width > 0 ? width : 0), ' '));
  }
  outline(ctx, x1, y1, x2, y2, screenui::colour_entry(ctx, 3));
  const int16_t shadow = screenui::colour_entry(ctx, 9);
  fill(ctx, x2 + 1, y1 + 8, x2 + 8, y2, shadow);
  fill(ctx, x1 + 8, y2 + 1, x2 + 8, y2 + 8, shadow);
  show_pointer(ctx);
}

void close_window(screenui::ProgramContext& ctx, const int16_t& n, const int16_t& row,
                  const int16_t& col, const int16_t& height, const int16_t& width) {
  hide_pointer(ctx);
  const int16_t rows = int16_t(height + 1);
  devices::load_screen_file(ctx.gfx(), n, col, row, width, rows);
  show_pointer(ctx);
}

void signal_tone(screenui::ProgramContext& ctx, const float& kind) {
  auto& speaker = ctx.machine.speaker();
  // 9.1 ticks are 0.5 s; the 4.55 ticks of the last tone are 0.25 s.
  const double half = 9.1 * kTickSeconds;
  if (kind == 1.0f) {
    speaker.tone(100, half);
  } else if (kind == 2.0f) {
    speaker.tone(200, half);
  } else if (kind == 3.0f) {
    speaker.tone(400, half);
  } else if (kind == 4.0f) {
    speaker.tone(800, half);
  } else {
    speaker.tone(800, half);
    speaker.tone(400, 4.55 * kTickSeconds);
  }
}

// Walks the words from the start of the text on every call. For "12  7.5 3" and n = 2 the first
// word ends at index 2, the second blank is skipped and "7.5" is read. value is zeroed first, so
// the early return leaves 0.
void nth_number(const std::string& text, const int16_t& n, float& value) {
  value = 0;
  size_t p = 0;
  std::string word;
  for (int k = 1; k <= n; ++k) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size()) return;  // fewer than n words
    const size_t end = text.find(' ', p);
    word = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
    p = end == std::string::npos ? text.size() : end + 1;
  }
  value = float(runtime::val(word));
}

void highlight_field_area(screenui::ProgramContext& ctx, FieldHighlight& state, const int16_t& x1,
                          const int16_t& y1, const int16_t& x2, const int16_t& y2,
                          const int16_t& outline_flag) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::PointerState& p = sc.pointer;
  if (sc.MK == 1) return;
  const int16_t lit_colour = screenui::colour_entry(ctx, 16);
  const int16_t normal = screenui::colour_entry(ctx, 15);
  if (outline_flag == 1) outline(ctx, x1, y1, x2, y2, lit_colour);
  // Without a pointer device the field counts as pointed at. For PtrEvent 1 the pointer must stand
  // on the field's row between the first '#' of FieldFormat and its end: FieldCol 10 with "ab ###"
  // gives columns 13 to 15. For other events InputSource decides.
  auto pointed_at = [&] {
    if (p.PtrDevice == 0) return true;
    if (p.PtrEvent == 1) {
      const std::string& f = sc.request.FieldFormat;
      const size_t hash = f.find('#');
      if (hash == std::string::npos) return false;
      const int first = int(sc.request.FieldCol) + int(hash);
      const int last = int(sc.request.FieldCol) + int(f.size()) - 1;
      return p.PtrRow == int(sc.request.FieldRow) && p.PtrCol >= first && p.PtrCol <= last;
    }
    return sc.InputSource < 2;
  };
  // Taken before PtrEvent may be cleared below, since that changes the branch pointed_at takes.
  // Lighting the new area uses this answer, putting back the old one asks again.
  const bool before = pointed_at();
  if (p.PtrEvent > 0 && p.PtrRow == p.TextRows) p.PtrEvent = 0;
  if (state.lit == 1 && pointed_at()) {
    // The old area goes back first: if it is the same rectangle as the new one, the reverse order
    // would leave it dark although state.lit is 1.
    devices::recolor_rect(ctx.gfx(), state.x1, state.y1, state.x2, state.y2, lit_colour, normal);
    state.lit = 0;
  }
  if (before) {
    state = {1, x1, y1, x2, y2};
    devices::recolor_rect(ctx.gfx(), x1, y1, x2, y2, normal, lit_colour);
  }
}

}  // namespace projshell
