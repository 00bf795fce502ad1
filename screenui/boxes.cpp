/*
 * Draws the windows' frames, message box and text on the graphics screen, and keeps the software
 * pointer from being damaged by that drawing. Cell positions count from 1 and become pixels at 8
 * by 14 per cell, either through cells_to_pixel_rect or by the same sums done in place. Most
 * routines that cover an area hold a PointerGuard while they draw, and it works through
 * pointer_in_rectangle, pointer_io and show_mouse. draw_rectangle_outline and draw_3d_box take no
 * guard themselves, so their callers must see to the pointer. The pointer's state is shared
 * through the context, above all PtrX, PtrY and PointerHidden.
 */
#include "screenui/boxes.h"

#include <algorithm>
#include <utility>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "devices/text.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace screenui {

namespace {

// Takes plain ints so that callers can pass sums such as x1 + 1 without casts; the narrowing to 16
// bits happens here.
void xor_line(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  const int16_t solid = 1, xor_on = 1;
  devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
}

void fill(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  devices::fill_rect(ctx.gfx(), ax, ay, bx, by, colour);
}

void colours(ProgramContext& ctx, int16_t fg, int16_t bg) {
  devices::set_colors(ctx.gfx(), fg, bg);
}

// Entries 1 on 2 are the colours text is left in between calls. A routine that sets other colours
// calls this before it returns, or later text would come out in its colours.
void text_colours_back(ProgramContext& ctx) {
  colours(ctx, colour_entry(ctx, 1), colour_entry(ctx, 2));
}

struct MessageBox {
  int16_t x1, y1, x2, y2;
};

// The box in pixels, reaching one pixel past its last cell on the right and below. With MsgLeft
// 10, MsgTop 5, MsgWidth 30 and MsgLines 3 it is (72, 56)-(313, 99). show_message and
// clear_message_area both use it, so the clearing covers exactly what was filled.
MessageBox message_box(const ProgramContext& ctx) {
  const MessageWindow& m = ctx.common.message;
  const int x1 = 8 * (m.MsgLeft - 1), y1 = 14 * (m.MsgTop - 1);
  return {int16_t(x1), int16_t(y1), int16_t(x1 + 8 * m.MsgWidth + 1),
          int16_t(y1 + 14 * m.MsgLines + 1)};
}

}  // namespace

namespace pointer_io {

void remove(ProgramContext& ctx) {
  // The pointer a field's draw pass hid is not on the screen: its saved bytes may since have
  // been drawn over (a key drawn in the draw pass), and putting them back would cut a piece
  // out of that drawing.
  if (ctx.field_engine.PointerHidden == 1) return;
  devices::restore_under_pointer(ctx.gfx(), ctx.soft_pointer);
}

void set_colours(ProgramContext& ctx, int16_t fill, int16_t outline) {
  devices::init_pointer(ctx.gfx(), ctx.soft_pointer, fill, outline);
}

void draw(ProgramContext& ctx, int16_t x, int16_t y) {
  devices::draw_pointer(ctx.gfx(), ctx.soft_pointer, x, y);
  // The pointer is on the screen again, whoever drew it (a key drawn with the pointer, a
  // guarded drawing, a move): the hiding of a field's draw pass is over, and the next field
  // must not show the pointer a second time over its own image.
  ctx.field_engine.PointerHidden = 0;
}

}  // namespace pointer_io

// Must be a named local that lives until the drawing is done, as a temporary would put the pointer
// back at once. The corners are copies, so the swapping in pointer_in_rectangle does not reach the
// caller. inside_ is set by the position alone: a pointer that was already hidden by a field's
// draw pass is not removed again, but the destructor still shows it.
PointerGuard::PointerGuard(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : ctx_(ctx) {
  if (ctx.common.pointer.PtrDevice == 0) return;
  int16_t mode = 0;
  pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
  inside_ = mode == 1;
  if (inside_) pointer_io::remove(ctx);
}

// Reads the position at the end of the drawing, not the one tested at the start. Without a
// pointing device inside_ stays false and nothing is drawn.
PointerGuard::~PointerGuard() {
  if (inside_) show_mouse(ctx_, ctx_.common.pointer.PtrX, ctx_.common.pointer.PtrY);
}

void draw_rectangle_outline(ProgramContext& ctx, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2, const int16_t& colour) {
  xor_line(ctx, x1, y1, x2, y1, colour);
  xor_line(ctx, x2, y1, x2, y2, colour);
  xor_line(ctx, x2, y2, x1, y2, colour);
  xor_line(ctx, x1, y2, x1, y1, colour);
}

void draw_3d_box(ProgramContext& ctx, const int16_t& x1, const int16_t& y2, const int16_t& x2,
                 const int16_t& y1, const int16_t& outline, const int16_t& light,
                 const int16_t& dark) {
  if (outline >= 0) draw_rectangle_outline(ctx, x1, y2, x2, y1, outline);
  // These six lines share no pixel in a box of ordinary size, which matters because a pixel drawn
  // twice by exclusive or returns to its old colour. That is why the ends are staggered: the left
  // edge stops at y2 - 2, above the dark line at y2 - 1, and the inner right edge stops at y2 - 3,
  // above the one at y2 - 2.
  xor_line(ctx, x1 + 1, y2 - 2, x1 + 1, y1 + 1, light);
  xor_line(ctx, x1 + 2, y1 + 1, x2 - 2, y1 + 1, light);
  xor_line(ctx, x1 + 1, y2 - 1, x2 - 1, y2 - 1, dark);
  xor_line(ctx, x1 + 2, y2 - 2, x2 - 2, y2 - 2, dark);
  xor_line(ctx, x2 - 1, y2 - 2, x2 - 1, y1 + 1, dark);
  xor_line(ctx, x2 - 2, y2 - 3, x2 - 2, y1 + 2, dark);
}

void show_message(ProgramContext& ctx) {
  const MessageBox b = message_box(ctx);
  PointerGuard guard(ctx, b.x1, b.y1, b.x2, b.y2);
  // The fill has to come first: the frame is combined with what is on the screen, so a fresh
  // ground gives the same frame each time the message is shown, where a second frame over the
  // first would erase it.
  fill(ctx, b.x1, b.y1, b.x2, b.y2, colour_entry(ctx, 18));
  MessageWindow& m = ctx.common.message;
  // MsgLines above 24 would reach past the shared lines: only lines 1..24 are shown.
  const int lines = std::min<int>(m.MsgLines, 24);
  for (int i = 1; i <= lines; ++i) {
    std::string& line = m.MsgText[size_t(i)];
    if (line.empty()) continue;
    // Plain text at the normal place: mode -4, set anew for every line (draw_key_sunken turns
    // its mode into 4, which would draw the following lines 9 pixels lower).
    int16_t mode = -4;
    const int16_t hotkey = 0, row = int16_t(m.MsgTop + i - 1), col = int16_t(m.MsgLeft + 1);
    draw_key_sunken(ctx, hotkey, mode, row, col, line);
  }
  draw_3d_box(ctx, b.x1, b.y2, b.x2, b.y1, colour_entry(ctx, 2), colour_entry(ctx, 10),
              colour_entry(ctx, 9));
}

void clear_message_area(ProgramContext& ctx) {
  const MessageBox b = message_box(ctx);
  PointerGuard guard(ctx, b.x1, b.y1, b.x2, b.y2);
  fill(ctx, b.x1, b.y1, b.x2, b.y2, colour_entry(ctx, 2));
}

void draw_coloured_text(ProgramContext& ctx, const int16_t& row, const int16_t& col,
                        const std::string& text, const int16_t& mode, const int16_t& fg,
                        const int16_t& bg) {
  if (text.empty()) return;
  // Held to 32767 so that the length fits the 16-bit width.
  const int16_t width = int16_t(std::min<size_t>(text.size(), 32767));
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  PointerGuard guard(ctx, int16_t(x1 - 1), y1, int16_t(x2 + 1), y2);
  if (mode == 0) {
    ctx.console.locate(row, col);
    ctx.console.print(text);
  } else if (mode == 1) {
    colours(ctx, fg, bg);
    const int16_t y = int16_t(y1 + 1), x = int16_t(x1 + 1), opaque = 1;
    devices::draw_text_bios8(ctx.gfx(), y, x, text, opaque);
    text_colours_back(ctx);
  }
}

void clear_text_area(ProgramContext& ctx, const int16_t& col1, const int16_t& row1,
                     const int16_t& col2, const int16_t& row2) {
  const int16_t w = int16_t(col2 - col1 + 1);
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, bx1 = 0, bx2 = 0, by1 = 0;
  // Two conversions make one rectangle: the first gives the columns and the top of row1, the
  // second replaces y2 with the bottom of row2. bx1, bx2 and by1 only take the values that are not
  // needed.
  cells_to_pixel_rect(ctx, col1, w, x1, x2, row1, y1, y2);
  cells_to_pixel_rect(ctx, col1, w, bx1, bx2, row2, by1, y2);
  PointerGuard guard(ctx, x1, y1, x2, y2);
  if (w <= 0) return;
  const std::string blanks(size_t(w), ' ');
  for (int r = row1; r <= row2; ++r) {
    ctx.console.locate(r, col1);
    ctx.console.print(blanks);
  }
}

void draw_labelled_field(ProgramContext& ctx, const int16_t& row, const int16_t& col,
                         const std::string& text) {
  std::string key = "  ";
  const int16_t hotkey = 101, mode = 1;
  draw_key_raised(ctx, hotkey, mode, row, col, key);
  // For two characters at row 3, column 10 the frame is (72, 28)-(87, 41), the same two cells as
  // the blank key, and the text starts at (76, 31). The frame follows the length of the text,
  // while the key under it stays two cells wide.
  const int x1 = 8 * (col - 1), x2 = x1 + 8 * int(text.size()) - 1, y1 = 14 * (row - 1),
            y2 = y1 + 13;
  colours(ctx, colour_entry(ctx, 7), colour_entry(ctx, 8));
  const int16_t ty = int16_t(y1 + 3), tx = int16_t(x1 + 4), transparent = 0;
  devices::draw_text_bios8_at(ctx.gfx(), ty, tx, text, transparent);
  const int16_t ax1 = int16_t(x1), ay2 = int16_t(y2), ax2 = int16_t(x2), ay1 = int16_t(y1);
  draw_3d_box(ctx, ax1, ay2, ax2, ay1, -1, colour_entry(ctx, 10), colour_entry(ctx, 9));
  draw_rectangle_outline(ctx, ax1, ay2, ax2, ay1, colour_entry(ctx, 11));
  text_colours_back(ctx);
}

void outline_cell_span(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                       const int16_t& width, const int16_t& colour) {
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  PointerGuard guard(ctx, int16_t(x1 - 1), y1, int16_t(x2 + 1), y2);
  draw_rectangle_outline(ctx, int16_t(x1 - 1), y1, int16_t(x2 + 1), y2, colour);
}

// mode carries the kind of test in and the answer out, so a caller that tests again must set it
// again. Without a pointing device the corners are left unsorted. In the widened test a rectangle
// from x 100 to 200 with its top at 50 accepts PtrX from 77 to 211 and PtrY from 35 down to y2.
void pointer_in_rectangle(ProgramContext& ctx, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
                          int16_t& mode) {
  const PointerState& p = ctx.common.pointer;
  if (p.PtrDevice == 0) {
    mode = 0;
    return;
  }
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  bool in;
  if (mode == 1)
    in = x1 <= p.PtrX && p.PtrX <= x2 && y1 <= p.PtrY && p.PtrY <= y2;
  else
    in = x1 - 23 <= p.PtrX && p.PtrX <= x2 + 11 && y1 - 15 <= p.PtrY && p.PtrY <= y2;
  mode = in ? 1 : 0;
}

void hide_mouse(ProgramContext& ctx) {
  if (ctx.common.MK == 2) pointer_io::remove(ctx);
}

// The colours are set first because that also forgets the pointer's previous place. Otherwise the
// draw would put the bytes saved there back over whatever has been drawn since. blink_pointer
// leaves this out, so it suits a pointer whose saved bytes still hold.
void show_mouse(ProgramContext& ctx, const int16_t& x, const int16_t& y) {
  pointer_io::set_colours(ctx, colour_entry(ctx, 14), ctx.common.SavedBackground);
  pointer_io::draw(ctx, x, y);
}

void blink_pointer(ProgramContext& ctx, const int16_t& x, const int16_t& y) {
  if (ctx.common.pointer.PtrDevice != 0) pointer_io::draw(ctx, x, y);
}

void draw_screen_border(ProgramContext& ctx) {
  const PointerState& p = ctx.common.pointer;
  const int16_t colour = colour_entry(ctx, 3), solid = 1, over = 0;
  const auto outline = [&](int x1, int y1, int x2, int y2) {
    const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
    devices::draw_line(ctx.gfx(), ax, ay, bx, ay, colour, solid, over);
    devices::draw_line(ctx.gfx(), bx, ay, bx, by, colour, solid, over);
    devices::draw_line(ctx.gfx(), bx, by, ax, by, colour, solid, over);
    devices::draw_line(ctx.gfx(), ax, by, ax, ay, colour, solid, over);
  };
  // Both outlines have their lower edge at PtrYMax, so the border is two pixels thick on the other
  // three sides and one at the bottom. Drawn by exclusive or, the shared edge would cancel itself.
  outline(0, 0, p.PtrXMax, p.PtrYMax);
  outline(1, 1, p.PtrXMax - 1, p.PtrYMax);
}

}  // namespace screenui
