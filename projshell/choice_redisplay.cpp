/*
 * Keeps what a choice needs before another window covers it, and afterwards puts the screen back
 * and draws the choice's keys again. Both halves work on the shared request, key table and engine
 * words, and rely on the kept video page, so a restore needs its save first. The restore copies
 * the page back, then redraw_choice keeps the page again and has pulldown_select draw the keys
 * over it. Which key ends up lit depends on the pointer, the field's value and the list mode.
 */
#include "projshell/choice_redisplay.h"

#include "devices/video.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/field_lists.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

bool has_device(const ProgramContext& ctx) { return ctx.common.pointer.PtrDevice != 0; }

// Like show, this does nothing without a pointer device, so callers need not test for one.
void hide(ProgramContext& ctx) {
  if (has_device(ctx)) screenui::pointer_io::remove(ctx);
}
void show(ProgramContext& ctx) {
  if (has_device(ctx)) screenui::show_mouse(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
}

// Keys count from 1, and the cap at the table's last index keeps the loops inside its arrays even
// with a larger ItemCount.
int16_t items(const ProgramContext& ctx) {
  return int16_t(std::min<int>(ctx.common.request.ItemCount, screenui::PulldownKeyTable::kItems - 1));
}

void raised(ProgramContext& ctx, int16_t i, int16_t mode) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  const size_t n = size_t(i);
  screenui::draw_key_raised(ctx, k.KeyHotkey[n], mode, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
}
void sunken(ProgramContext& ctx, int16_t i, int16_t mode) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  const size_t n = size_t(i);
  screenui::draw_key_sunken(ctx, k.KeyHotkey[n], mode, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
}

// The pixel box of the list's cells.
void list_box(ProgramContext& ctx, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  const screenui::FieldRequest& r = ctx.common.request;
  int16_t bx1 = 0, bx2 = 0, by1 = 0;
  // This call gives the left, right and top edges from the first row. The second is made for the
  // bottom edge y2 alone: a list of 4 items from row 5 ends on row 8.
  screenui::cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, x1, x2, r.ListRow, y1, y2);
  screenui::cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, bx1, bx2,
                                int16_t(r.ListRow + r.ItemCount - 1), by1, y2);
}

// One tracking step with MK 1, as the draw pass of the engine makes it.
void navigate_once(ProgramContext& ctx) {
  const int16_t mk = ctx.common.MK;
  ctx.common.MK = 1;
  screenui::track_pointer_over_keys(ctx, ctx.common.engine.CurrentItem,
                                    ctx.common.engine.PreviousItem, std::string());
  // MK belongs to the dialog under way and must come out of the step as it went in.
  ctx.common.MK = mk;
}

}  // namespace

// Without a list the screen is copied to the kept page. With one, just the marks and the top line
// are saved, as the page was already kept by redraw_choice or the opening of the list. The pointer
// stays hidden until restore_after_popup shows it.
void save_before_popup(ProgramContext& ctx, ListProviders& providers) {
  screenui::SharedCommon& sc = ctx.common;
  hide(ctx);
  if (sc.request.ListMode == 0) {
    devices::copy_video_page(ctx.gfx(), 0);
    return;
  }
  // The marks of the lines shown go to their store (a table list's or the provider's).
  int16_t top = sc.engine.TopLine;
  // A copy of the top line is handed over, so that the engine's own word stays as it is for the
  // next line.
  if (sc.request.SCROLL > 0) scroll_list_command(ctx, providers, top, "SAVE");
  // pulldown_select opens a scroll list at SelectedLine, so this brings it back to the place it
  // had.
  sc.request.SelectedLine = sc.engine.TopLine;
}

void restore_after_popup(ProgramContext& ctx, ListProviders& providers) {
  screenui::SharedCommon& sc = ctx.common;
  hide(ctx);
  devices::copy_video_page(ctx.gfx(), 1);
  // Without a list, redraw_choice gets 0 and returns at once; the copied page is then all that is
  // needed.
  const int16_t open = sc.request.ListMode == 0 ? 0 : 1;
  show(ctx);
  redraw_choice(ctx, providers, open, sc.engine.TopLine);
  const int16_t mode = int16_t(std::abs(sc.request.ListMode));
  // Modes 1 and 5, of either sign, go on to have their entry field drawn again; for the others the
  // work is done.
  if (mode != 1 && mode != 5) return;
  const screenui::FieldEngineState& e = sc.engine;
  screenui::show_field_value(ctx, e.FieldFirstCol, e.FieldLine, sc.request.FieldWidth,
                             screenui::colour_entry(ctx, 6), screenui::colour_entry(ctx, 5),
                             e.FieldBuffer, 1, screenui::colour_entry(ctx, 1));
  // The cursor's place in the text: column 24 in a field that starts at column 20 is offset 4, the
  // fifth character. That character is then drawn with the field's two colours swapped.
  const size_t at = size_t(std::max(0, e.CursorCol - e.FieldFirstCol));
  // There is no single character to set off in a yes/no field, in a text of one character, or with
  // the cursor behind the text.
  if (sc.request.YesNo == 1 || e.FieldBuffer.size() == 1 || at >= e.FieldBuffer.size()) return;
  screenui::show_field_value_plain(ctx, e.CursorCol, e.FieldLine, 1, screenui::colour_entry(ctx, 5),
                                   screenui::colour_entry(ctx, 6), e.FieldBuffer.substr(at, 1));
}

void redraw_choice(ProgramContext& ctx, ListProviders& providers, int16_t open, int16_t line) {
  screenui::SharedCommon& sc = ctx.common;
  if (open != 1) return;
  ctx.field_engine.LastClock.clear();  // the clock key is drawn anew
  // The pointer is taken off before the page is kept; otherwise its picture would come back with
  // every later restore.
  hide(ctx);
  devices::copy_video_page(ctx.gfx(), 0);
  show(ctx);
  const screenui::PointerState& p = sc.pointer;
  // A pointer event 1 on the yes/no field itself leaves the keys undrawn and ListOpen as it was.
  if (sc.request.YesNo == 1 && p.PtrRow == int16_t(sc.request.FieldRow) &&
      p.PtrCol == int16_t(sc.request.FieldCol) && p.PtrEvent == 1)
    return;
  int16_t hidden = 0;
  pulldown_select(ctx, providers, hidden, line);
  if (sc.request.OwnLayout == 0 && sc.request.ListMode == 5) {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    list_box(ctx, x1, y1, x2, y2);
    const int16_t colour = screenui::colour_entry(ctx, 1);
    // Two outlines, 3 and 4 pixels outside the cells. The outer one is the rectangle that
    // pulldown_select tests for the pointer, so the two must change together.
    screenui::draw_rectangle_outline(ctx, int16_t(x1 - 3), int16_t(y1 - 3), int16_t(x2 + 2),
                                     int16_t(y2 + 2), colour);
    screenui::draw_rectangle_outline(ctx, int16_t(x1 - 4), int16_t(y1 - 4), int16_t(x2 + 3),
                                     int16_t(y2 + 3), colour);
  }
  if (hidden == 1) show(ctx);
  sc.engine.ListOpen = 1;
}

// Draws the keys from the table and settles which one is current. Mode 4 shows the marks of
// several choices; the other modes look for the key that matches the field's value, and a pointer
// on a key goes before that match.
void pulldown_select(ProgramContext& ctx, ListProviders& providers, int16_t& hidden,
                     int16_t& line) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  screenui::FieldEngineState& e = sc.engine;
  screenui::PulldownKeyTable& k = sc.keys;
  if (r.SCROLL > 0) {
    // For a scroll list the caller's line is replaced by SelectedLine, or by 1 when none is set.
    line = r.SelectedLine != 0 ? r.SelectedLine : 1;
    e.TopLine = line;
    scroll_list_command(ctx, providers, e.TopLine, "INIT");
  }
  r.HotkeyHighlight = 1;
  if (r.OwnLayout == 0 && r.ListMode == 5) {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, mode = 0;
    list_box(ctx, x1, y1, x2, y2);
    x1 = int16_t(x1 - 4), y1 = int16_t(y1 - 4), x2 = int16_t(x2 + 3), y2 = int16_t(y2 + 3);
    screenui::pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
    // The pointer is taken off just when it stands in or on the frame, so that it does not flicker
    // over a list it does not touch.
    hidden = mode == 1 ? 1 : 0;
  } else {
    hidden = r.ListMode == 5 ? 0 : 1;
  }
  if (hidden == 1) hide(ctx);

  if (r.ListMode == 4) {
    for (int16_t i = 1; i <= items(ctx); ++i) {
      if (k.KeyMark[size_t(i)] == 1) sunken(ctx, i, 3);
      else raised(ctx, i, 1);
    }
    e.ItemLit = 1;
    e.CurrentItem = e.PreviousItem = 0;
    // Without a pointer device the first key is lit, so that there is a current key to move from;
    // with one, the key under the pointer is lit, if there is one.
    if (!has_device(ctx)) {
      e.CurrentItem = e.PreviousItem = 1;
      screenui::point_at_item(ctx, 1);
      sunken(ctx, 1, 2);
    } else {
      screenui::find_key_under_pointer(ctx);
      if (e.OnKey) {
        e.CurrentItem = e.PreviousItem = e.KeyUnderPointer;
        sunken(ctx, e.CurrentItem, 2);
      }
    }
    e.ListOpen = 1;
    navigate_once(ctx);
  } else {
    e.ChosenItem = e.CurrentItem = e.PreviousItem = e.ItemLit = e.KeyUnderPointer = 0;
    for (int16_t i = 1; i <= items(ctx); ++i) {
      // Numbers and yes/no fields compare KeyValue, text fields of kind 1 compare KeyValueText; a
      // locked key matches neither way.
      const bool by_value = e.FieldKind == 2 || r.YesNo == 1;
      const bool match = k.KeyLocked[size_t(i)] == 0 &&
                         (by_value ? k.KeyValue[size_t(i)] == r.FieldValue
                                   : e.FieldKind == 1 && k.KeyValueText[size_t(i)] == r.FieldText);
      if (match) {  // the last matching key wins
        e.ChosenItem = e.CurrentItem = e.PreviousItem = i;
        e.ItemLit = 1;
        if (!has_device(ctx)) screenui::point_at_item(ctx, i);
      }
      if (r.ListMode != 5) raised(ctx, i, 1);
    }
    bool tracked = false;
    if (has_device(ctx)) {
      screenui::find_key_under_pointer(ctx);
      // The tracking step lights the key under the pointer, so the key matching the field's value
      // is not sunken as well.
      if (e.OnKey && r.ListMode >= 1 && r.ListMode <= 3) {
        e.PreviousItem = 0;
        e.ListOpen = 1;
        navigate_once(ctx);
        tracked = true;
      }
    }
    if (!tracked && e.ChosenItem != 0 && r.ListMode != 5) sunken(ctx, e.ChosenItem, 1);
  }

  if (r.SCROLL > 0) {
    // The arrows are two characters wide and fill the last two columns: a list from column 10 with
    // width 30 has them in columns 38 and 39.
    const int16_t col = int16_t(r.ListCol + r.ListWidth - 2);
    screenui::draw_labelled_field(ctx, r.ListRow, col, std::string("\x18 "));
    screenui::draw_labelled_field(ctx, int16_t(r.ListRow + r.ItemCount - 1), col,
                                  std::string("\x19 "));
    int16_t first = line, delta = 0, mode = 0;
    screenui::draw_list_window(ctx, col, int16_t(r.ListRow + 1), r.EntryCount, r.ItemCount, first,
                               delta, mode);
  }
}

}  // namespace projshell
