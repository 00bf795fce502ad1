/*
 * Moves the cursor and the visible window of a scrolling table, while the caller supplies the
 * content of the rows. table_dialog runs each call as a state machine: mode picks the first step,
 * steps hand over to one another, and Exit returns the screen row. Offset, scroll phase, pending
 * line and repeat direction outlast a call in ctx.table_dialog_state, so a start call (mode 0 with
 * row 0, or -1) has to come first. The governing relation is line = offset + r, where offset
 * counts the lines above the window and r is the row inside it. The input_mode argument is 1
 * during a pass down the rows and 2 during input.
 */
#include "masklib/table_dialog.h"

#include <cmath>
#include <string>

#include "devices/keyboard.h"
#include "devices/ticks.h"
#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/list_scroll_bars.h"
#include "masklib/list_scrolling.h"
#include "masklib/run_stop.h"
#include "masklib/table_window.h"
#include "masklib/windows.h"

namespace masklib {
namespace {

// The steps of the dialog; each call runs from one of them to the common exit.
enum class Step {
  PageOn,
  ToFirstLine,
  LineUp,
  TopArrow,
  LineDown,
  BottomArrow,
  Refresh,
  CountChanged,
  LineAppended,
  ThumbDragged,
  PointerPageUp,
  PointerPageDown,
  Exit,
};

const std::string kPromptMark = std::string(" [") + '\x19' + "] ";

}  // namespace

void set_table_thumb(MaskContext& ctx, int32_t offset) {
  TableState& t = ctx.table;
  if (!ctx.table_dialog_state.has_bar) return;
  // A table that fits the window keeps its thumb at the top; the test also keeps the divisor below
  // above zero.
  if (t.line_count <= t.visible_rows) {
    t.thumb_row = t.bar_top + 1;
  } else {
    const float span = float(t.bar_bottom - t.bar_top) - 2.0f;
    // The 1.5 is one row to get past the top arrow plus a half for rounding. With the bar in rows
    // 5 to 15, 30 lines, 10 visible and offset 10, the result is int(8 * 10 / 20 + 5 + 1.5) = 10.
    t.thumb_row = int32_t(span * float(offset) / float(t.line_count - t.visible_rows) +
                          float(t.bar_top) + 1.5f);
  }
  t.thumb_row = std::min(t.thumb_row, t.bar_bottom - 1);
  poll_pointer_devices(ctx, -2, t.thumb_row, t.bar_column, t.bar_top, t.bar_bottom);
}

// Codes: 2 and 4 are the bar's two ends, 5 and 1 the stretches above and below the thumb, -1 the
// thumb itself, 0 a miss. offset is written for -1 and otherwise left alone.
void table_bar_hit(MaskContext& ctx, int32_t& code, int32_t& offset) {
  TableState& t = ctx.table;
  ScreenSettings& s = ctx.screen;
  code = 0;
  if (!ctx.table_dialog_state.has_bar) return;
  if (s.pointer_column != t.bar_column && s.pointer_column != t.bar_column + 1) return;
  const int32_t y = s.pointer_row;
  // Marks the pointer input as used up. BottomArrow can fall back to LineDown, which would
  // otherwise find the same hit again and bounce between the two steps.
  if (y >= t.bar_top && y <= t.bar_bottom) s.input_mode = 1;
  if (y == t.bar_top) {
    code = 2;
  } else if (y == t.bar_bottom) {
    code = 4;
  } else if (y > t.bar_top && y < t.thumb_row) {
    code = 5;
  } else if (y > t.thumb_row && y < t.bar_bottom) {
    code = 1;
  } else if (y == t.thumb_row) {
    poll_pointer_devices(ctx, 1, t.thumb_row, t.bar_column, t.bar_top, t.bar_bottom);
    const float span = float(t.bar_bottom - t.bar_top) - 2.0f;
    const float moved = float(t.thumb_row - t.bar_top) - 1.0f;
    // The inverse of set_table_thumb, worked from thumb_row after the poll: thumb row 10 on a bar
    // from 5 to 15 with 30 lines and 10 visible gives offset 10 again. The lower limit of 0 covers
    // tables shorter than the window.
    offset = std::max(0, int32_t(moved * float(t.line_count - t.visible_rows) / span + 0.5f));
    code = -1;
  }
}

void scroll_table_rows(MaskContext& ctx, int32_t direction) {
  const TableState& t = ctx.table;
  // Moving up starts at the second visible row, moving down at the first. Either way one row fewer
  // than the window moves, which leaves one edge row for the new line.
  const int32_t first = direction < 0 ? t.base_row + 2 : t.base_row + 1;
  move_cell_block(ctx, 2, first, t.text_column, t.visible_rows - 1, t.text_width, direction, 0);
}

// Ends a pass down the rows without prompting (input_mode 1 becomes 2), or takes input at the
// prompt in the bottom screen row. A pointer input can settle the class before the prompt is
// drawn.
void table_row_input(MaskContext& ctx, int32_t& input_mode, int32_t& exit_class) {
  ScreenSettings& s = ctx.screen;
  if (input_mode == 1) {
    input_mode = 2;
    exit_class = 5;
    s.input_mode = 1;
    s.edit_row = 0;
    return;
  }
  const int32_t last = s.rows;
  if (s.input_mode > 1) {
    if (s.pointer_row > last && s.edit_row > last) {
      exit_class = 5;
      return;
    }
    if (s.hotkey >= 2 && s.edit_row > last) {
      exit_class = 5;
      return;
    }
    s.input_mode = 1;
    if (s.edit_row != last) {
      exit_class = 0;
      return;
    }
  }
  // The five characters fill columns 76 to 80, which puts the mark inside the brackets at column
  // 78.
  draw_field_flat(ctx, last, 76, kPromptMark, 5);
  draw_field_text(ctx, last, 78, "\x19", 1, 1, 0);
  std::string answer;
  ALFEIN(ctx, 76, last, 1, " ", " ", exit_class, input_mode, answer);
  if (exit_class == 1) s.input_mode = 1;
  draw_field_3d(ctx, last, 76, kPromptMark, 5);
  draw_field_text(ctx, last, 78, "\x19", 1, 0, 0);
  draw_screen_border(ctx);
}

void table_dialog(MaskContext& ctx, int32_t& mode, int32_t& line, int32_t& row,
                  int32_t& input_mode, int32_t& cls) {
  TableState& t = ctx.table;
  TableDialogState& d = ctx.table_dialog_state;
  ScreenSettings& s = ctx.screen;
  // Mode 0 starts a table while row is still 0; once row is set, the same mode means line down.
  if (mode == 0 && row != 0) mode = 4;
  int32_t r = row - t.base_row;

  auto common_start = [&] {
    d.pending_row_offset = 0;
    cls = 4;
    d.saved_class = 0;
    d.scroll_phase = 0.0f;
    d.repeat_direction = 0;
    d.pending_line = 0;
  };

  Step step = Step::Exit;
  switch (mode) {
    case -1:
      show_table_rows(ctx, -1);
      d.has_bar = ctx.mask.value[8] == 0;
      // In this mode line arrives holding the line count and input_mode the cursor line, so the
      // count must be saved before line is overwritten.
      t.line_count = line;
      line = input_mode;
      // After pointer input the cursor goes to the first visible line. line and r drop by the same
      // amount, so the offset computed below is unaffected.
      if (s.input_mode > 1) {
        line = line - r + 1;
        r = 1;
      }
      input_mode = 2;
      d.offset = line - r;
      row = r + t.base_row;
      common_start();
      return;
    case 0:
      show_table_rows(ctx, 0);
      d.has_bar = ctx.mask.value[8] == 0;
      t.line_count = line;
      t.thumb_row = t.bar_top + 1;
      input_mode = 1;
      line = 1;
      d.offset = 0;
      common_start();
      return;
    case 1: step = Step::PageOn; break;
    case 2: step = Step::LineUp; break;
    case 3: step = Step::Refresh; break;
    case 4: step = Step::LineDown; break;
    case 5: step = Step::ToFirstLine; break;
    case 10:
    case 11:
      // Written back to the caller as 0 or 1, so the next call does not repeat the count change.
      mode -= 10;
      step = mode == 1 ? Step::LineAppended : Step::CountChanged;
      break;
    default:
      throw RunStop("*F*TABELLE: MODUS " + std::to_string(mode));
  }

  const int32_t v = t.visible_rows;
  for (;;) {
    switch (step) {
      case Step::Refresh:
        if (d.pending_line != 0) {
          line = d.pending_line;
          d.pending_line = 0;
        }
        // Applied once the pass down the rows is over: line is then the first visible one, and
        // adding the saved r - 1 puts the cursor back on its old row.
        if (d.pending_row_offset != 0 && input_mode == 2) {
          line += d.pending_row_offset;
          d.pending_row_offset = 0;
        }
        if (line > t.line_count && t.line_count >= 1) line = t.line_count;
        // A scroll has freed a row, so one pass step is requested to fill it; the LineDown call
        // that follows clears the phase.
        if (d.scroll_phase != 0.0f) {
          input_mode = 1;
          cls = 4;
        }
        // Steps such as LineUp change line but not r, so r is derived afresh here.
        r = line - d.offset;
        if (input_mode == 2 || std::fabs(d.scroll_phase) == 2.0f) set_table_thumb(ctx, d.offset);
        step = Step::Exit;
        break;

      case Step::PageOn: {
        if (input_mode == 1) {
          table_row_input(ctx, input_mode, cls);
          line = d.offset + 1;
          cls = 4;
          step = Step::Exit;
          break;
        }
        if (d.pending_line == 1) {
          d.pending_line = 0;
          input_mode = 2;
        }
        table_row_input(ctx, input_mode, cls);
        d.input_source = s.input_mode;
        if (d.input_source < 2) {
          if (cls == 0) cls = 1;
          // Any value other than 1 will do: ToFirstLine does nothing when line is already 1.
          if (cls == 5) line = 2;
          // Class 4 asks again at the prompt. Once the input has ended it must leave instead, or
          // the loop would not finish.
          if (cls == 4 && !ctx.machine.input_ended()) {
            step = Step::PageOn;
          } else if (cls == 5) {
            step = Step::ToFirstLine;
          } else {
            step = Step::Exit;
          }
        } else if (d.input_source == 2) {
          cls = 4;
          table_bar_hit(ctx, d.saved_class, d.offset);
          if (d.saved_class == -1) {
            step = Step::ThumbDragged;
            break;
          }
          // The scrolling itself is left to Exit, which goes on to TopArrow if the button is still
          // held.
          if (d.saved_class == 2) d.repeat_direction = 1;
          if (d.saved_class == 1 || d.saved_class == 4) {
            step = Step::PageOn;
          } else if (d.saved_class == 2 || d.saved_class == 3) {
            step = Step::Exit;
          } else {
            line = d.offset + 1;
            cls = 4;
            step = Step::Exit;
          }
        } else {
          line = d.offset + 1;
          cls = 4;
          step = Step::Exit;
        }
        break;
      }

      case Step::ToFirstLine:
        if (line != 1) {
          line = 1;
          cls = 4;
          // The window content changes, so its rows need a new pass; with offset 0 they are
          // already right.
          if (d.offset != 0) input_mode = 1;
          d.offset = 0;
        }
        step = Step::Exit;
        break;

      case Step::LineUp:
        if (line <= 1) {
          d.repeat_direction = 0;
          cls = 4;
        } else {
          --line;
          // On the top row the window moves instead of the cursor: line and offset both drop by
          // one and r stays 1.
          if (r == 1) {
            scroll_table_rows(ctx, +1);
            --d.offset;
            d.scroll_phase = -1.0f;
          }
        }
        step = Step::Exit;
        break;

      case Step::TopArrow:
        d.repeat_direction = 1;
        cls = 4;
        if (d.offset < 1) {
          step = Step::LineUp;
          break;
        }
        line = d.offset;
        d.saved_row = r;
        --d.offset;
        d.scroll_phase = 2.0f;
        scroll_table_rows(ctx, +1);
        step = Step::Exit;
        break;

      case Step::LineDown: {
        // The single row freed by a scroll has been passed, so input resumes on it instead of
        // moving down.
        if (std::fabs(d.scroll_phase) == 1.0f) {
          if (d.scroll_phase == -1.0f) cls = 2;
          d.scroll_phase = 0.0f;
          input_mode = 2;
          step = Step::Exit;
          break;
        }
        // Same for an arrow scroll, but the cursor returns to the row it had before the scroll.
        if (d.scroll_phase == 2.0f) {
          r = d.saved_row;
          line = d.saved_row + d.offset;
          d.scroll_phase = 0.0f;
          input_mode = 2;
          step = Step::Exit;
          break;
        }
        d.input_source = s.input_mode;
        if (d.input_source == 2) {
          // The bar test overwrites cls, so a miss has to restore it.
          d.saved_class = cls;
          table_bar_hit(ctx, cls, d.offset);
          bool handled = true;
          switch (cls) {
            case -1: step = Step::ThumbDragged; break;
            case 1: step = Step::PointerPageDown; break;
            case 2: step = Step::TopArrow; break;
            case 3: step = Step::Exit; break;
            case 4: step = Step::BottomArrow; break;
            case 5: step = Step::PointerPageUp; break;
            default:
              cls = d.saved_class;
              handled = false;
          }
          if (handled) break;
        }
        // The pass has reached the last visible row; PageOn switches to input at the first visible
        // line.
        if (input_mode == 1 && r >= v) {
          step = Step::PageOn;
        } else if (line < t.line_count) {
          if (r == v && d.input_source >= 2) {
            step = Step::PageOn;
            break;
          }
          if (r == v) {
            scroll_table_rows(ctx, -1);
            ++d.offset;
            d.scroll_phase = 1.0f;
          }
          ++line;
          step = Step::Exit;
        } else {
          d.repeat_direction = 0;
          step = Step::PageOn;
        }
        break;
      }

      case Step::BottomArrow:
        d.repeat_direction = 2;
        // Holds the line, not a row, until it is known whether anything lies below the window.
        d.saved_row = line;
        line = line - r + v + 1;
        if (line <= t.line_count) {
          d.saved_row = r;
          ++d.offset;
          d.scroll_phase = 2.0f;
          scroll_table_rows(ctx, -1);
          step = Step::Exit;
        } else {
          line = d.saved_row;
          step = Step::LineDown;
        }
        break;

      case Step::CountChanged:
        s.input_mode = 1;
        step = Step::Exit;
        // line carries the new count. Fewer lines close the gap at the cursor row, more lines open
        // one there.
        if (line < t.line_count) {
          t.line_count = line;
          line = d.offset + 1;
          if (line > t.line_count && r == 1 && d.offset > 0) --d.offset;
          if (r < v)
            move_cell_block(ctx, 2, r + t.base_row + 1, t.text_column, v - r, t.text_width, -1, 0);
          if (d.offset + v <= t.line_count) {
            d.pending_line = d.offset + v;
            input_mode = 1;
            d.pending_row_offset = r - 1;
          } else {
            line = r + d.offset;
            if (r == 1 && line == t.line_count) input_mode = 1;
            fill_cells(ctx, t.base_row + v, t.text_column, 1, t.text_width, 2);
          }
        } else if (line > t.line_count) {
          t.line_count = line;
          line = r + d.offset;
          if (r < v)
            move_cell_block(ctx, 2, r + t.base_row, t.text_column, v - r, t.text_width, +1, 0);
          d.scroll_phase = 1.0f;
        }
        break;

      // The cursor goes to the row after the current one, scrolling if that lies below the window;
      // Refresh later picks up pending_line.
      case Step::LineAppended:
        t.line_count = line;
        ++r;
        if (r > v) {
          scroll_table_rows(ctx, -1);
          fill_cells(ctx, t.base_row + v, t.text_column, 1, t.text_width, 2);
          --r;
          ++d.offset;
        }
        d.pending_line = r + d.offset;
        step = Step::Exit;
        break;

      // table_bar_hit has already set the new offset; what remains is a pass over the rows and the
      // way back to the old cursor row.
      case Step::ThumbDragged:
        line = d.offset + 1;
        input_mode = 1;
        d.pending_row_offset = r - 1;
        cls = 4;
        step = Step::Exit;
        break;

      case Step::PointerPageUp:
        step = Step::Exit;
        if (line == 1) break;
        if (d.offset == 0) {
          line = 1;
          cls = 4;
          break;
        }
        for (int32_t i = 0; i < r + v - 2 && line > 1; ++i) {
          --line;
          --d.offset;
        }
        d.offset = r + d.offset - 1;
        input_mode = 1;
        cls = 4;
        d.pending_row_offset = r - 1;
        break;

      case Step::PointerPageDown:
        if (t.line_count - d.offset <= v) {
          step = Step::PageOn;
          break;
        }
        cls = 4;
        for (int32_t i = 0; i < 2 * v - r - 1 && line < t.line_count; ++i) {
          ++line;
          ++d.offset;
        }
        if (v >= 2) {
          d.offset -= v - 1;
          line -= v - 1;
        }
        d.offset = r + d.offset - 1;
        input_mode = 1;
        d.pending_row_offset = r - 1;
        step = Step::Exit;
        break;

      case Step::Exit:
        // In phase 2 the call must return first so that the freed row can be filled; the repeat
        // goes on once LineDown has cleared the phase.
        if (d.repeat_direction != 0 && std::fabs(d.scroll_phase) != 2.0f) {
          r = line - d.offset;
          int32_t button = 0;
          poll_pointer_buttons(ctx, button);
          if (button != 0 && !ctx.machine.input_ended()) {
            // One line per timer tick while the button is held: without a pause a fast
            // machine would run to the end of the table at once.
            const int16_t pause = 1;
            devices::wait_ticks(ctx.machine, pause);
            step = d.repeat_direction == 1 ? Step::TopArrow : Step::BottomArrow;
            break;
          }
          d.repeat_direction = 0;
        }
        row = r + t.base_row;
        devices::key_flush(ctx.machine);
        return;
    }
  }
}

}  // namespace masklib
