/*
 * Draws the choice list of an entry field, follows the pointer over it, ties typed text to the
 * matching entry and turns a press or Enter into a pick or a toggled mark. All state lives in the
 * MaskContext: request holds the entries, numbered from 1, with selected as the chosen one and
 * current as the one under the pointer. show_choice_list must run first, since most other
 * functions do nothing until list_shown is set. Keyboard moves also work by moving the pointer's
 * cell, so both ways of input share one hit test. List kind 4 carries a mark for each entry; kind
 * 5 gets positions but is not drawn.
 */
#include "masklib/choice_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "devices/text.h"
#include "masklib/field_drawing.h"
#include "masklib/field_editor.h"
#include "masklib/input_events.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/list_scroll_bars.h"
#include "masklib/list_scrolling.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

// Number 0 stands for no entry and fails here, so this test must come before selected or current
// is used as an index.
bool valid_entry(const MaskContext& ctx, int32_t i) {
  return i >= 1 && i <= std::min(ctx.request.entry_count, MaskFieldRequest::kEntries);
}
// Keeps loops within the entry tables when the caller's count is negative or too large.
int32_t count_of(const MaskContext& ctx) {
  return std::clamp(ctx.request.entry_count, 0, MaskFieldRequest::kEntries);
}
// Does not check the number; callers pass one that is in range.
bool disabled(const MaskContext& ctx, int32_t i) {
  return ctx.request.entry_disabled[size_t(i)] == 1;
}

// The highlight code of an entry: the entry value in text fields, the mark in number fields.
int32_t highlight_code(const MaskContext& ctx, int32_t i) {
  return ctx.editor.text_field == 1 ? int32_t(ctx.request.entry_value[size_t(i)])
                                    : ctx.request.entry_mark[size_t(i)];
}

std::string entry_text(const MaskContext& ctx, int32_t i) {
  return padded(ctx.choices.entry[size_t(i)], ctx.request.entry_width);
}

// A pressed entry is drawn flat, a released one raised. The highlight comes last because the
// entry's text would cover it.
void draw_entry(MaskContext& ctx, int32_t i, bool pressed) {
  const MaskFieldRequest& r = ctx.request;
  const int32_t row = r.entry_row[size_t(i)], column = r.entry_column[size_t(i)];
  if (pressed)
    draw_field_flat(ctx, row, column, entry_text(ctx, i), r.entry_width);
  else
    draw_field_3d(ctx, row, column, entry_text(ctx, i), r.entry_width);
  draw_entry_highlight(ctx, i, pressed ? 0 : 1);
}

void outline_entry(MaskContext& ctx, int32_t i, int32_t colour) {
  const MaskFieldRequest& r = ctx.request;
  draw_edit_cursor(ctx, r.entry_row[size_t(i)], r.entry_column[size_t(i)], r.entry_width, colour,
                   1);
}

void set_snap(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  s.snap_flag = 1;
  s.snap_x = s.pointer_x;
  s.snap_y = s.pointer_y;
}

void point_at_entry(MaskContext& ctx, int32_t i) {
  const MaskFieldRequest& r = ctx.request;
  move_pointer_to_cell(ctx, r.entry_row[size_t(i)], r.entry_column[size_t(i)], false, true);
}

// The pointer back to the field's first cell after a typed text matched nothing.
void point_at_field(MaskContext& ctx) {
  move_pointer_to_cell(ctx, ctx.editor.row, ctx.editor.start_column, false, true);
}

// A disabled entry gets the pointer but selects nothing. Going from 3 to 5 draws 3 raised and 5
// pressed, and choosing the selected entry again just moves the pointer. Kinds 4 and 5 keep the
// number without a redraw, since there the look does not depend on it.
void select_entry(MaskContext& ctx, int32_t i) {
  MaskFieldRequest& r = ctx.request;
  const int32_t before = r.selected;
  const int32_t now = disabled(ctx, i) ? 0 : i;
  if (before == now) {
    point_at_entry(ctx, i);
    return;
  }
  hide_pointer(ctx);
  if (valid_entry(ctx, before) && r.list_kind != 4 && r.list_kind != 5)
    draw_entry(ctx, before, false);
  r.selected = now;
  if (now != 0 && r.list_kind != 4 && r.list_kind != 5) draw_entry(ctx, now, true);
  point_at_entry(ctx, i);
}

void deselect(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  if (valid_entry(ctx, r.selected) && r.list_kind != 4 && r.list_kind != 5) {
    hide_pointer(ctx);
    draw_entry(ctx, r.selected, false);
  }
  r.selected = 0;
  point_at_field(ctx);
}

// Changes a to z only; bytes above 0x7F, CP437 umlauts among them, stay as they are.
std::string upper(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return t;
}

// With geometry 0 the entries stand one below the other: list_row 5 puts entries 1, 2 and 3 on
// rows 5, 6 and 7. Otherwise the positions already in the request are kept.
void stack_entries(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  if (r.geometry != 0) return;
  for (int32_t i = 1; i <= count_of(ctx); ++i) {
    r.entry_column[size_t(i)] = r.list_column;
    r.entry_row[size_t(i)] = r.list_row + i - 1;
  }
}

void frame_stacked_list(MaskContext& ctx) {
  const MaskFieldRequest& r = ctx.request;
  int32_t l, rr, t, b, t2, b2;
  // The first call gives the top edge from the first row, the second the bottom edge from the
  // last. A scrolling list is two columns wider, 22 instead of 20, so scroll must be settled
  // before the frame is drawn.
  cell_to_pixel(ctx, r.list_column, r.entry_width + 2 * r.scroll, l, rr, r.list_row, t, b);
  cell_to_pixel(ctx, r.list_column, r.entry_width + 2 * r.scroll, l, rr,
                r.list_row + count_of(ctx) - 1, t2, b2);
  draw_frame_lines(ctx, l - 2, t - 2, rr + 1, b2 + 1, 2, 4);
  draw_frame_lines(ctx, l - 1, t - 2, l - 1, b2 + 1, 2, 1);
  draw_frame_lines(ctx, l, t - 1, rr, t - 1, 2, 1);
  draw_frame_lines(ctx, l - 3, t - 3, rr + 2, b2 + 2, 1, 4);
  draw_frame_lines(ctx, l - 4, t - 4, rr + 3, b2 + 3, 1, 4);
}

}  // namespace

// Marks are numbered from 1 and stored eight to a byte, highest bit first: mark 10 is bit 0x40 of
// the second byte. A number outside the string counts as not marked.
bool packed_mark(const std::string& marks, int32_t k) {
  const size_t at = size_t((k - 1) / 8);
  if (k < 1 || at >= marks.size()) return false;
  return (uint8_t(marks[at]) >> (7 - (k - 1) % 8)) & 1;
}

void move_pointer_to_cell(MaskContext& ctx, int32_t row, int32_t column, bool bottom_right,
                          bool snap) {
  // Pixel and cell position are set together because drawing uses the one and find_choice_entry_at
  // the other. They change even without a pointer device, which is how the keyboard moves through
  // a list; only the drawing and the drawn_ fields depend on a device.
  ScreenSettings& s = ctx.screen;
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, 1, left, right, row, top, bottom);
  s.pointer_x = bottom_right ? right : left;
  s.pointer_y = bottom_right ? bottom : top;
  s.pointer_row = row;
  s.pointer_column = column;
  if (snap) set_snap(ctx);
  if (s.pointer_device != PointerDevice::None) {
    draw_pointer_now(ctx);
    s.pointer_shown = 1;
    s.drawn_x = s.pointer_x;
    s.drawn_y = s.pointer_y;
    s.drawn_row = row;
    s.drawn_column = column;
  }
}

void draw_entry_highlight(MaskContext& ctx, int32_t entry, int32_t raised) {
  if (!valid_entry(ctx, entry)) return;
  const int32_t code = highlight_code(ctx, entry);
  // The code is start * 100 + length: 305 highlights 5 characters from the 3rd on, two columns
  // right of the entry's start. A code with start or length 0, such as 5 or 300, highlights
  // nothing.
  const int32_t start = code / 100, length = code % 100;
  if (start <= 0 || length <= 0) return;
  const MaskFieldRequest& r = ctx.request;
  const int32_t column = r.entry_column[size_t(entry)] + start - 1;
  const int32_t row = r.entry_row[size_t(entry)];
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, length, left, right, row, top, bottom);
  const std::string text = padded(ctx.choices.entry[size_t(entry)], 50);
  // The limit of 49 keeps substr inside the 50 padded characters, and the second padding fills the
  // part up when the highlight runs past their end.
  const std::string part = padded(text.substr(size_t(std::min(start - 1, 49))), length);
  const devices::GraphicsContext g = ctx.gfx();
  const ScreenSettings& s = ctx.screen;
  const bool tall = tall_screen(ctx);
  if (raised == 1) {
    devices::set_colors(g, int16_t(s.colour[19]), int16_t(s.colour[8]));
    devices::draw_text_bios8(g, int16_t(top + (tall ? 3 : 1)), int16_t(left), part, int16_t(length),
                             1);
    draw_frame_lines(ctx, left, top + 1, right, top + 1, 10, 1);
    draw_frame_lines(ctx, left, bottom - 2, right, bottom - 2, 9, 1);
  } else {
    devices::set_colors(g, int16_t(s.colour[19]), int16_t(s.colour[13]));
    devices::draw_text_bios8_at(g, int16_t(top + (tall ? 6 : 4)), int16_t(left + 3), part,
                                int16_t(length), 0);
    draw_frame_lines(ctx, left, top + 1, right, top + 1, 9, 1);
    if (!tall) draw_frame_lines(ctx, left, bottom - 1, right, bottom - 1, 9, 1);
  }
}

// Mode 0 or less takes the list away, 1 opens it at its first item, and a higher mode shows it
// again from the item where it stood.
void show_choice_list(MaskContext& ctx, int32_t mode) {
  MaskFieldRequest& r = ctx.request;
  EditorWork& w = ctx.work;
  ScreenSettings& s = ctx.screen;
  if (r.list_kind == 0) return;
  if (r.list_kind == 5) {
    if (mode >= 1) stack_entries(ctx);
    return;
  }
  if (mode <= 0) {
    // Keeps a second call from swapping the page again. A requested kind above 0 leaves by the
    // page swap, while kind -4 stays on the screen and just has its cursor frame redrawn in the
    // colour for an entry left behind.
    if (!w.list_shown) return;
    if (r.requested_list_kind > 0) {
      swap_screen_page(ctx, 1);
    } else if (r.requested_list_kind == -4 && valid_entry(ctx, r.current)) {
      outline_entry(ctx, r.current, 11);
    }
    w.list_shown = false;
    return;
  }
  // Taken before mode 1 resets the position, because a negative value asks below for a start
  // further down.
  const int32_t remembered_first = r.first_visible;
  if (mode == 1) r.first_visible = 1;
  stack_entries(ctx);
  swap_screen_page(ctx, 0);
  w.list_shown = true;
  r.current = 0;
  const int32_t count = count_of(ctx);
  if (r.total > r.entry_count) {
    r.scroll = 1;
  } else {
    // A list that stays on the screen keeps its marks packed for the caller.
    if (r.requested_list_kind == -4 && mode == 1) {
      EntryMarks marks{};
      for (int32_t i = 1; i <= count; ++i) marks[size_t(i)] = r.entry_mark[size_t(i)];
      pack_choice_marks(ctx, 1, 2, marks, count);
    }
  }
  hide_pointer(ctx);
  const bool device = s.pointer_device != PointerDevice::None;
  if (r.list_kind == 4) {
    for (int32_t i = 1; i <= count; ++i) draw_entry(ctx, i, r.entry_mark[size_t(i)] == 1);
    // Without a pointer device the cursor needs a place to start: the first entry, or the next
    // enabled one. If there is none, current becomes 0 and no frame is drawn.
    if (!device && count > 0) {
      r.current = 1;
      if (disabled(ctx, 1)) next_choice_entry(ctx, 1, 1, r.current);
      if (valid_entry(ctx, r.current)) {
        move_pointer_to_cell(ctx, r.entry_row[size_t(r.current)], r.entry_column[size_t(r.current)],
                             false, false);
        if (!disabled(ctx, r.current)) outline_entry(ctx, r.current, 13);
      }
    }
  } else {
    r.selected = 0;
    for (int32_t i = 1; i <= count; ++i) {
      // In a text field picked_value is the entry's number, in a number field its value, compared
      // with a tolerance because both are floats.
      const bool match = ctx.editor.text_field == 1
                             ? int32_t(w.picked_value) == i
                             : std::fabs(r.entry_value[size_t(i)] - w.picked_value) < 1.0E-4f;
      // The first match wins: with values 5, 7, 5 and 5 picked, entry 1 is taken. A disabled entry
      // of a number field, or any entry in picker mode, becomes current without being selected.
      if (match && r.current == 0) {
        r.current = i;
        if (!((ctx.editor.text_field == 0 && disabled(ctx, i)) || r.picker == 1)) r.selected = i;
      }
    }
    for (int32_t i = 1; i <= count; ++i) draw_entry(ctx, i, i == r.selected);
    if (!device && valid_entry(ctx, r.selected))
      move_pointer_to_cell(ctx, r.entry_row[size_t(r.selected)],
                           r.entry_column[size_t(r.selected)] + r.entry_width - 1, true, false);
    if (device && r.picker != 1) {
      int32_t hit = 0, index = 1;
      find_choice_entry_at(ctx, hit, index);
      // The pointer is moved to the cell left of the field, though not past column 1. Left on the
      // entry, it would make highlight_choice_entry press that entry although nobody chose it.
      if (hit == 1) {
        const int32_t column = std::max(1, ctx.editor.start_column - 1);
        move_pointer_to_cell(ctx, ctx.editor.row, column, true, true);
      }
    }
  }
  if (r.geometry == 0) frame_stacked_list(ctx);
  if (r.scroll == 1) {
    int32_t thumb = r.list_row + 1;
    poll_pointer_devices(ctx, -1, thumb, r.list_column + r.entry_width, r.list_row,
                         r.list_row + count - 1);
    draw_list_knob(ctx, mode - 1);
    // A remembered -7 makes item 7 the first visible one. list_action is set to 2 just for this
    // call of draw_list_knob and then put back, since other functions test it.
    if (remembered_first < 0) {
      r.first_visible = -remembered_first;
      const int32_t action = r.list_action;
      r.list_action = 2;
      draw_list_knob(ctx, 0);
      r.list_action = action;
    }
  }
  // Nothing counts as highlighted yet, so the next highlight_choice_entry treats the entry under
  // the pointer as newly reached.
  r.hover = 1;
  if (mode == 1 && r.requested_list_kind == -4) swap_screen_page(ctx, 0);
}

// Gives the next enabled entry in the direction of step, or 0 if there is none. With five entries
// and the first disabled, step 1 from entry 5 wraps around to entry 2, provided the list wraps at
// all.
void next_choice_entry(MaskContext& ctx, int32_t step, int32_t current, int32_t& result) {
  const MaskFieldRequest& r = ctx.request;
  const int32_t count = count_of(ctx);
  result = 0;
  if (count == 0 || (step != 1 && step != -1)) return;
  int32_t i = current;
  // The number of tries is bounded so that the loop ends even if all entries are disabled and
  // current is 0, which the test for coming back to current would not catch.
  for (int32_t tries = 0; tries <= count; ++tries) {
    i += step;
    if (i > count || i < 1) {
      // The ends differ by list: a fixed list with a requested kind above 0 gives 0, which lets
      // the cursor leave it; a scrolling list stays on its end entry; the others wrap around.
      if (r.requested_list_kind > 0 && r.scroll == 0) return;
      if (r.scroll == 1) {
        i = step > 0 ? count : 1;
        if (!disabled(ctx, i)) result = i;
        return;
      }
      i = step > 0 ? 1 : count;
    }
    if (i == current) return;
    if (!disabled(ctx, i)) {
      result = i;
      return;
    }
  }
}

// index is the entry to start from on the way in and the entry found, or 0, on the way out. An
// entry 10 wide at column 20 covers columns 20 to 29, and the first one that fits is taken.
void find_choice_entry_at(MaskContext& ctx, int32_t& hit, int32_t& index) {
  const MaskFieldRequest& r = ctx.request;
  const ScreenSettings& s = ctx.screen;
  for (int32_t i = std::max(1, index); i <= count_of(ctx); ++i) {
    const int32_t column = r.entry_column[size_t(i)];
    if (s.pointer_row == r.entry_row[size_t(i)] && column <= s.pointer_column &&
        s.pointer_column < column + r.entry_width) {
      hit = 1;
      index = i;
      return;
    }
  }
  hit = 0;
  index = 0;
}

void highlight_choice_entry(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  // hover 1 means that no entry is highlighted for the pointer, 2 that one is. Other values, such
  // as the -1 set after a pick, switch the highlight off.
  if ((r.hover != 1 && r.hover != 2) || r.list_kind == 0) return;
  if (!ctx.work.list_shown && r.list_kind != 5) return;
  int32_t hit = 0, under = 1;
  find_choice_entry_at(ctx, hit, under);
  const bool multi = r.list_kind == 4;
  // Moving from entry 3 to 4 first releases 3 and sets hover back to 1, and the block below then
  // presses 4 in the same call. If the pointer has left all entries, the selected one is shown
  // pressed again instead.
  if (r.hover == 2 && under != r.current) {
    r.hover = 1;
    if (valid_entry(ctx, r.current) && r.list_kind != 5) {
      hide_pointer(ctx);
      // These entries were not drawn pressed by the pointer: a marked list shows its cursor as a
      // frame, so only the frame is redrawn and the mark's look stays.
      if (multi || disabled(ctx, r.current))
        outline_entry(ctx, r.current, 11);
      else if (r.current != r.selected)
        draw_entry(ctx, r.current, false);
    }
    if (under == 0 && valid_entry(ctx, r.selected) && !multi && r.list_kind != 5)
      draw_entry(ctx, r.selected, true);
    r.current = r.selected;
  }
  if (r.hover == 1 && under != 0) {
    hide_pointer(ctx);
    if (r.list_kind != 5) {
      if (!multi && valid_entry(ctx, r.current) &&
          (r.current == r.selected || ctx.screen.last_scan != 0)) {
        draw_entry(ctx, r.current, false);
        ctx.screen.last_scan = 0;
      }
      if (!disabled(ctx, under)) {
        if (multi)
          outline_entry(ctx, under, 13);
        else
          draw_entry(ctx, under, true);
      }
    }
    r.hover = 2;
  }
  // Stored even when it is 0, so the next call can tell whether the pointer has moved to another
  // entry.
  r.current = under;
}

void match_number_in_list(MaskContext& ctx, const std::string& text, int32_t length) {
  const MaskFieldRequest& r = ctx.request;
  if (r.list_kind == 0 || r.list_kind == 5 || !ctx.work.list_shown) return;
  const std::string field = padded(text, length);
  double number = 0;
  try {
    const size_t point = field.find('.');
    if (point == std::string::npos)
      number = runtime::read_integer(field);
    else
      number = runtime::read_real(field, int(field.size() - point - 1));
  } catch (const runtime::FormatError&) {
    // Text that is no number leaves the selection alone, while a number that is not in the list
    // clears it.
    return;
  }
  for (int32_t i = 1; i <= count_of(ctx); ++i) {
    // The entries are floats and the typed number is a double: 0.1 differs between them by about
    // 1.5E-9, so a plain comparison would miss it.
    if (std::fabs(r.entry_value[size_t(i)] - number) < 1.0E-4) {
      select_entry(ctx, i);
      return;
    }
  }
  deselect(ctx);
}

// With entry 0 the whole list is searched and the selection follows, or is cleared when nothing
// fits; found then stays 0. With an entry number just that one is tested, found tells the outcome,
// and a miss leaves the selection alone.
void match_text_in_list(MaskContext& ctx, const std::string& text, int32_t length, int32_t entry,
                        int32_t& found) {
  const MaskFieldRequest& r = ctx.request;
  found = 0;
  if (r.list_kind == 0 || r.list_kind == 5) return;
  const int32_t m = std::min(length, 50);
  const std::string typed = upper(padded(text, m));
  const int32_t n = len_trim(m, typed);
  const int32_t first = entry > 0 ? entry : 1, last = entry > 0 ? entry : count_of(ctx);
  for (int32_t i = first; i <= last && valid_entry(ctx, i); ++i) {
    const std::string shown = upper(padded(ctx.choices.entry[size_t(i)], 50));
    const std::string second = upper(padded(ctx.choices.second[size_t(i)], 50));
    const int32_t s = int32_t(r.entry_value[size_t(i)]) / 100;
    // Case is ignored and blanks count: in a field of 10, "SA" does not match the entry "SAVE",
    // because all 10 characters must agree with the entry's text or its second text.
    bool match = typed == shown.substr(0, size_t(m)) || typed == second.substr(0, size_t(m));
    // The typed characters may also match from the highlight's start on, and here a beginning is
    // enough. For "F3 Save" with code 404 both "save" and "sa" fit, compared from the 4th
    // character.
    if (!match && s > 0 && s <= 50)
      match = padded(shown.substr(size_t(s - 1)), n) == typed.substr(0, size_t(n));
    if (match) {
      if (ctx.work.list_shown) select_entry(ctx, i);
      if (entry > 0) found = 1;
      return;
    }
  }
  if (entry == 0 && ctx.work.list_shown) deselect(ctx);
}

void follow_field_text(MaskContext& ctx, const std::string& text, int32_t length) {
  if (ctx.editor.text_field == 1) {
    int32_t found = 0;
    match_text_in_list(ctx, text, length, 0, found);
  } else {
    match_number_in_list(ctx, text, length);
  }
}

// Mode 1 packs the marks into the string, any other mode unpacks them. It does nothing unless kind
// is 2 and list_action is 0.
void pack_choice_marks(MaskContext& ctx, int32_t mode, int32_t kind, EntryMarks& marks,
                       int32_t count) {
  if (kind != 2 || ctx.request.list_action != 0) return;
  std::string& packed = ctx.choices.marks;
  count = std::clamp(count, 0, MaskFieldRequest::kEntries);
  if (mode == 1) {
    // The bytes are cleared first because the loop below only sets bits. Ten marks need two bytes,
    // which the string must already have, and the unused bits of the last byte become 0 as well.
    for (size_t i = 0; i < size_t((count + 7) / 8); ++i) packed[i] = '\0';
    for (int32_t k = 1; k <= count; ++k) {
      if (marks[size_t(k)] != 1) continue;
      char& c = packed[size_t((k - 1) / 8)];
      c = char(uint8_t(c) | (0x80 >> ((k - 1) % 8)));
    }
    return;
  }
  for (int32_t k = 1; k <= count; ++k) marks[size_t(k)] = packed_mark(packed, k) ? 1 : 0;
}

// Copies the marks of the visible entries to or from their places in the whole list. With first 9,
// entry 1 is item 9, bit 0x80 of the second byte. Bits outside that window keep their value,
// unlike in pack_choice_marks, and items beyond the string are skipped.
void copy_choice_marks(MaskContext& ctx, int32_t mode, int32_t first, EntryMarks& marks,
                       int32_t count) {
  if (ctx.request.list_kind != 4) return;
  std::string& packed = ctx.choices.marks;
  for (int32_t i = 1; i <= std::min(count, MaskFieldRequest::kEntries); ++i) {
    const int32_t k = first + i - 1;
    const size_t at = size_t((k - 1) / 8);
    if (k < 1 || at >= packed.size()) continue;
    const uint8_t bit = uint8_t(0x80 >> ((k - 1) % 8));
    if (mode == 1) {
      if (marks[size_t(i)] == 1)
        packed[at] = char(uint8_t(packed[at]) | bit);
      else
        packed[at] = char(uint8_t(packed[at]) & ~bit);
    } else {
      marks[size_t(i)] = (uint8_t(packed[at]) & bit) ? 1 : 0;
    }
  }
}

// Returns true when the cursor should leave the list, false when the step was dealt with here, be
// it by a move, by scrolling or by a beep.
bool move_choice_cursor(MaskContext& ctx, int32_t step, std::string& text, int32_t length) {
  MaskFieldRequest& r = ctx.request;
  const int32_t count = count_of(ctx);
  const bool multi = r.list_kind == 4;
  if (!valid_entry(ctx, r.current)) {
    if (r.requested_list_kind >= 0 && r.scroll == 0 && step < 0) return true;
  }
  // The ends of the shown part of a scrolling list move the list while items remain.
  if (r.scroll == 1 && valid_entry(ctx, r.current)) {
    const bool at_top = r.current == 1 && step < 0 && r.first_visible > 1;
    // With 30 items, 10 shown and item 11 on top, the last one shown is 11 + 10 - 1 = 20, so a
    // step down from entry 10 moves the list. With item 21 on top the end is reached and the step
    // goes on below.
    const bool at_bottom = r.current == count && step > 0 && r.first_visible + count - 1 < r.total;
    if (at_top || at_bottom) {
      choose_from_list(ctx, 1, text, length);
      return false;
    }
  }
  int32_t next = 0;
  next_choice_entry(ctx, step, r.current, next);
  // A scrolling list reports its end by giving the same entry again, so that counts as no move
  // too.
  if (next == 0 || (r.scroll == 1 && next == r.current)) {
    if (r.requested_list_kind > 0) return true;
    beep(ctx, 1);
    if (multi && valid_entry(ctx, r.current)) outline_entry(ctx, r.current, 13);
    return false;
  }
  hide_pointer(ctx);
  // The pointer must move first, because highlight_choice_entry finds the entry from the pointer's
  // cell.
  point_at_entry(ctx, next);
  highlight_choice_entry(ctx);
  return false;
}

ListEvent list_pointer_event(MaskContext& ctx, int32_t button, bool new_press, bool enter) {
  MaskFieldRequest& r = ctx.request;
  const int32_t kind = r.list_kind;
  if (kind == 0 || (!ctx.work.list_shown && kind != 5)) return ListEvent::None;
  // A list with marks also reacts to a button that is merely held, so that it can claim the event
  // below; the others want a new press. Enter counts for all kinds but 5.
  const bool tests = (new_press && kind != 4) || (button == 1 && kind == 4) || enter;
  if (!tests || (enter && kind == 5)) return ListEvent::None;
  int32_t hit = 0, index = 1;
  find_choice_entry_at(ctx, hit, index);
  if (hit == 0) return ListEvent::None;
  if (kind == 4) {
    if (!enter && !new_press) return ListEvent::GoOn;  // a button still held on the list
    hide_pointer(ctx);
    if (!disabled(ctx, index)) {
      int32_t& mark = r.entry_mark[size_t(index)];
      // Relies on the mark being 0 or 1. A disabled entry keeps its mark, yet the event still
      // counts as used by the list.
      mark = 1 - mark;
      draw_entry(ctx, index, mark == 1);
      outline_entry(ctx, index, 13);
    }
    ctx.editor.cursor = 1;
    const int32_t count = count_of(ctx);
    // A toggle on the first or last visible entry also scrolls while there are items beyond it, so
    // marking can go on without a separate move.
    if (r.scroll == 1 && ((index == 1 && r.first_visible > 1) ||
                          (index == count && r.first_visible + count - 1 < r.total))) {
      std::string none(1, ' ');
      choose_from_list(ctx, 1, none, 1);
      if (r.list_action != 0) return ListEvent::EndWait;
    }
    // Enter goes on to the next enabled entry below, so repeated Enter marks one after the other.
    // It does not wrap: on the last enabled entry the cursor stays.
    if (enter) {
      int32_t below = 0;
      for (int32_t i = index + 1; i <= count && below == 0; ++i)
        if (!disabled(ctx, i)) below = i;
      if (below != 0) {
        point_at_entry(ctx, below);
        r.current = below;
        outline_entry(ctx, index, 11);
        outline_entry(ctx, below, 13);
      }
    }
    if (r.requested_list_kind == 4 || r.requested_list_kind == -4) return ListEvent::GoOn;
    return ListEvent::EndWait;
  }
  if (!enter && !new_press) return ListEvent::GoOn;
  // A press on a disabled entry is used up here without picking anything.
  if (disabled(ctx, index)) return ListEvent::GoOn;
  // Stops highlight_choice_entry from redrawing entries until show_choice_list sets hover to 1
  // again.
  r.hover = -1;
  // Stored in the form in which show_choice_list looks it up: the entry's number for a text field,
  // its value for a number field.
  ctx.work.picked_value = ctx.editor.text_field == 1 ? float(index) : r.entry_value[size_t(index)];
  return ListEvent::Picked;
}

}  // namespace masklib
