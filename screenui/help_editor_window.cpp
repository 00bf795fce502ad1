// The help editor's work on the screen: the prompt line, the window's outline and the picking
// of its corners with the pointer.
#include "devices/keyboard.h"
#include "platform/machine.h"
#include "screenui/boxes.h"
#include "screenui/help_editor_state.h"
#include "screenui/key_line.h"
#include "screenui/scroll_bars.h"

namespace screenui::help_editor {

namespace {

constexpr int16_t kOutlineEntry = 3;
constexpr int16_t kEnter = 13;

// The double border around the whole screen, the sign that a corner is asked for. It stands
// over the screen (every key read redraws it), so it is drawn, not combined by exclusive or:
// combined, it would switch off the border the pause has just drawn.
void show_double_border(ProgramContext& ctx) {
  const PointerState& p = ctx.common.pointer;
  PointerGuard guard(ctx, 0, 0, p.PtrXMax, p.PtrYMax);
  draw_screen_border(ctx);
}

// Waits until the pointer's buttons are released, then empties the key buffer.
void wait_for_release(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  if (p.PtrDevice != 0) {
    poll_pointer(ctx);
    while (p.PtrEvent != 0 && !ctx.machine.input_ended()) {
      ctx.machine.idle();
      poll_pointer(ctx);
    }
  }
  devices::key_flush(ctx.machine);
}

// Reads until Enter (false) or a first-button click on a cell of rows 1-24 (true, the cell in
// col and row); the pointer follows the device meanwhile. Input that has ended counts as Enter.
bool read_cell(ProgramContext& ctx, int16_t& col, int16_t& row) {
  PointerState& p = ctx.common.pointer;
  platform::Machine& m = ctx.machine;
  for (;;) {
    int16_t flag = 0;
    devices::key_available(m, flag);
    if (flag != 0) {
      int16_t scan = 0, ch = 0;
      devices::key_read_bios(m, scan, ch);
      if ((ch & 0xFF) == kEnter) return false;
    }
    if (p.PtrDevice != 0) {
      const int16_t last_row = p.PtrRow, last_col = p.PtrCol;
      poll_pointer(ctx);
      pointer_to_cell(ctx);
      if (p.PtrRow != last_row || p.PtrCol != last_col) track_pointer(ctx);
      if (p.PtrEvent == 1 && p.PtrCol >= 1 && p.PtrCol <= 80 && p.PtrRow >= 1 && p.PtrRow <= 24) {
        col = p.PtrCol;
        row = p.PtrRow;
        return true;
      }
    }
    if (m.input_ended() && flag == 0) return false;
  }
}

// The outline of the window's cell rectangle in entry 3, by exclusive or.
void draw_outline(ProgramContext& ctx, const CellWindow& w) {
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, top_end = 0, bottom_start = 0;
  const int16_t bottom = int16_t(w.row + w.height - 1);
  cells_to_pixel_rect(ctx, w.column, w.width, x1, x2, w.row, y1, top_end);
  cells_to_pixel_rect(ctx, w.column, w.width, x1, x2, bottom, bottom_start, y2);
  PointerGuard guard(ctx, x1, y1, x2, y2);
  draw_rectangle_outline(ctx, x1, y1, x2, y2, colour_entry(ctx, kOutlineEntry));
}

}  // namespace

void clear_line(ProgramContext& ctx, int16_t row) {
  prompt(ctx, row, 2, std::string(79, ' '));
}

void prompt(ProgramContext& ctx, int16_t row, int16_t col, const std::string& text) {
  const int16_t mode = 0, none = 0;
  draw_coloured_text(ctx, row, col, text, mode, none, none);
}

Corners pick_corners(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  Corners c;
  clear_line(ctx, 1);
  prompt(ctx, 1, 2, "1. Eckpunkt des Fensters antippen oder weiter mit RETURN!");
  show_double_border(ctx);
  // Drawn from where it stands (the fields may have left it on the screen).
  blink_pointer(ctx, p.PtrX, p.PtrY);
  wait_for_release(ctx);
  // Enter here keeps the stored window; the border stays drawn.
  if (!read_cell(ctx, c.col1, c.row1)) return c;
  c.first = true;
  clear_line(ctx, 1);
  prompt(ctx, 1, 2, "Diagonalpunkt des Fensters antippen ");
  show_double_border(ctx);
  wait_for_release(ctx);
  if (read_cell(ctx, c.col2, c.row2)) {
    c.diagonal = true;
    wait_for_release(ctx);
  }
  return c;
}

void show_outline(ProgramContext& ctx, EditorState& st) {
  remove_outline(ctx, st);
  if (st.width < 1 || st.height < 1) return;
  st.outline = {st.column, st.row, st.width, st.height};
  draw_outline(ctx, st.outline);
  st.outline_shown = true;
}

void remove_outline(ProgramContext& ctx, EditorState& st) {
  if (!st.outline_shown) return;
  draw_outline(ctx, st.outline);
  st.outline_shown = false;
}

}  // namespace screenui::help_editor
