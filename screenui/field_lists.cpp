/*
 * Opens, draws, tracks and closes the item list of the field being edited. switch_field_list
 * compares ListWanted with ListSaved: to open, it copies the screen page away and calls
 * draw_field_list; to close, it copies the page back or leaves the list standing. In between,
 * track_pointer_over_keys finds the key at the pointer cell, moves the sunken look from the old
 * item to the new one and refills the value texts. The steps share state through ctx.common, above
 * all CurrentItem, PreviousItem, ChosenItem and ListOpen. A tracking step does nothing until
 * ListOpen is above 0.
 */
#include "screenui/field_lists.h"

#include <algorithm>

#include "devices/video.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/number_format.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace screenui {

namespace {

// Items count from 1, so 0 can stand for "no item" and raised or sunken with 0 draws nothing. The
// kItems bound keeps the index inside the key table even when ItemCount is larger, and the loops
// below use this test as their end condition.
bool valid_item(const ProgramContext& ctx, int16_t i) {
  return i >= 1 && i <= ctx.common.request.ItemCount && i < PulldownKeyTable::kItems;
}

bool has_device(const ProgramContext& ctx) {
  return ctx.common.pointer.PtrDevice != 0;
}

void raised(ProgramContext& ctx, int16_t i, int16_t mode) {
  if (!valid_item(ctx, i)) return;
  PulldownKeyTable& k = ctx.common.keys;
  draw_key_raised_pointer(ctx, k.KeyHotkey[size_t(i)], mode, k.KeyRow[size_t(i)],
                          k.KeyCol[size_t(i)], k.KeyText[size_t(i)]);
}

void sunken(ProgramContext& ctx, int16_t i, int16_t mode) {
  if (!valid_item(ctx, i)) return;
  PulldownKeyTable& k = ctx.common.keys;
  draw_key_sunken_pointer(ctx, k.KeyHotkey[size_t(i)], mode, k.KeyRow[size_t(i)],
                          k.KeyCol[size_t(i)], k.KeyText[size_t(i)]);
}

// The part of FieldFormat from its first "#": the mask the item values are shown with.
std::string field_mask(const ProgramContext& ctx) {
  const std::string& format = ctx.common.request.FieldFormat;
  const size_t at = format.find('#');
  // A format without "#" gives an empty mask; passing npos to substr would throw.
  return at == std::string::npos ? std::string() : format.substr(at);
}

// ItemValueText (and in a text field ItemText) from item i.
void take_value_texts(ProgramContext& ctx, int16_t i) {
  FieldEngineState& e = ctx.common.engine;
  if (!valid_item(ctx, i)) {
    // Without a valid item only ItemValueText is emptied; ItemText keeps what it held.
    e.ItemValueText.clear();
    return;
  }
  float value = ctx.common.keys.KeyValue[size_t(i)];
  int16_t overflow = 0;
  format_number(field_mask(ctx), value, e.ItemValueText, overflow);
  if (e.FieldKind == 1) e.ItemText = ctx.common.keys.KeyValueText[size_t(i)];
}

// The first unlocked item that stands for the field's value (the value of a number field or a
// yes/no question, the value text of a text field); 0 when none does.
int16_t item_of_value(ProgramContext& ctx) {
  const SharedCommon& sc = ctx.common;
  for (int16_t i = 1; valid_item(ctx, i); ++i) {
    if (sc.keys.KeyLocked[size_t(i)] != 0) continue;
    const bool by_value = sc.engine.FieldKind == 2 || sc.request.YesNo == 1;
    // The match is exact, for numbers as for texts: a value that differs from the item's by a
    // rounding step does not select it. A yes/no question goes by value whatever its FieldKind.
    if (by_value ? sc.keys.KeyValue[size_t(i)] == sc.request.FieldValue
                 : sc.keys.KeyValueText[size_t(i)] == sc.request.FieldText)
      return i;
  }
  return 0;
}

void double_outline(ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, bx1 = 0, bx2 = 0, by1 = 0, by2 = 0;
  const int16_t last_row = int16_t(r.ListRow + r.ItemCount - 1);
  // The first call gives the left, top and right edges, the second the bottom edge by2 of the last
  // row; with ListRow 5 and 4 items that is row 8.
  cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, x1, x2, r.ListRow, y1, y2);
  cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, bx1, bx2, last_row, by1, by2);
  const int16_t colour = colour_entry(ctx, 1);
  draw_rectangle_outline(ctx, int16_t(x1 - 3), int16_t(y1 - 3), int16_t(x2 + 2), int16_t(by2 + 2),
                         colour);
  draw_rectangle_outline(ctx, int16_t(x1 - 4), int16_t(y1 - 4), int16_t(x2 + 3), int16_t(by2 + 3),
                         colour);
}

// Whether the pointer lies within 4 pixels of the list's rectangle.
bool pointer_near_list(ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, bx1 = 0, bx2 = 0, by1 = 0, by2 = 0;
  cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, x1, x2, r.ListRow, y1, y2);
  cells_to_pixel_rect(ctx, r.ListCol, r.ListWidth, bx1, bx2, int16_t(r.ListRow + r.ItemCount - 1),
                      by1, by2);
  int16_t ax1 = int16_t(x1 - 4), ay1 = int16_t(y1 - 4), ax2 = int16_t(x2 + 4),
          ay2 = int16_t(by2 + 4), mode = 1;
  // mode goes in as 1 and is read back as the answer, so it has to be set before the call.
  pointer_in_rectangle(ctx, ax1, ay1, ax2, ay2, mode);
  return mode == 1;
}

// Runs one tracking step with MK at 1 for the drawing calls that receive ctx. The old value must
// come back afterwards, because switch_field_list returns at once while MK is 1 and the list could
// then not be closed.
void with_draw_pass(ProgramContext& ctx, int16_t& current, int16_t& lit) {
  const int16_t mk = ctx.common.MK;
  ctx.common.MK = 1;
  track_pointer_over_keys(ctx, current, lit, std::string());
  ctx.common.MK = mk;
}

}  // namespace

void field_list_command(ProgramContext& ctx, const std::string& command) {
  if (ctx.common.request.SCROLL > 0)
    ctx.shell->scroll_list(ctx, ctx.common.request.SCROLL, command);
}

void point_at_item(ProgramContext& ctx, int16_t item) {
  PointerState& p = ctx.common.pointer;
  if (!valid_item(ctx, item)) return;
  const PulldownKeyTable& k = ctx.common.keys;
  p.PtrRow = k.KeyRow[size_t(item)];
  p.PtrCol = k.KeyCol[size_t(item)];
  const int length = std::max<int>(1, int(k.KeyText[size_t(item)].size()));
  // The pixel place is the lower right corner of the key, while PtrCol stays at its first cell. A
  // key of 5 characters at row 3, column 10 gives PtrX 8 * 9 + 40 - 1 = 111 and PtrY 14 * 3 - 1 =
  // 41. An empty text counts as one cell.
  p.PtrX = int16_t(8 * (p.PtrCol - 1) + 8 * length - 1);
  p.PtrY = int16_t(14 * p.PtrRow - 1);
}

void find_key_under_pointer(ProgramContext& ctx) {
  FieldEngineState& e = ctx.common.engine;
  const PointerState& p = ctx.common.pointer;
  const PulldownKeyTable& k = ctx.common.keys;
  // Each call shifts the last result into OnKeyBefore, so an extra call loses the change between
  // two reads. On a miss KeyUnderPointer keeps its old item and means something only together with
  // OnKey 1.
  e.OnKeyBefore = e.OnKey;
  e.OnKey = 0;
  for (int16_t i = 1; valid_item(ctx, i); ++i) {
    const int col = k.KeyCol[size_t(i)], len = int(k.KeyText[size_t(i)].size());
    // A key of 5 characters at column 10 covers columns 10 to 14. A key with an empty text covers
    // no cell and is never hit.
    if (k.KeyRow[size_t(i)] == p.PtrRow && col <= p.PtrCol && p.PtrCol <= col + len - 1) {
      e.OnKey = 1;
      e.KeyUnderPointer = i;
      return;
    }
  }
}

void track_pointer_over_keys(ProgramContext& ctx, int16_t& current, int16_t& lit,
                             const std::string& /*key*/) {
  SharedCommon& sc = ctx.common;
  FieldEngineState& e = sc.engine;
  const int16_t mode = sc.request.ListMode;
  if (e.ListOpen <= 0 || mode <= 0) return;
  const bool multiple = mode == 4, box = mode == 5;
  const int16_t style = multiple ? 2 : 1;
  find_key_under_pointer(ctx);
  // Off the keys the cursor falls back to the chosen item, so a list with one choice keeps showing
  // it. A cursor of 0 stays 0, and a multiple list has no chosen item to return to.
  if (!e.OnKey && !multiple && current != 0) current = e.ChosenItem;
  e.ListOpen = 1;
  e.DragText.clear();

  if (!e.OnKey) {
    if (multiple) {
      if (lit != 0) raised(ctx, lit, style);
      // Without a device a multiple list needs a cursor at all times, so it goes back to item 1;
      // with a device nothing stays lit while the pointer is off the keys.
      if (!has_device(ctx)) {
        current = lit = 1;
        sunken(ctx, 1, style);
        e.ItemLit = 1;
      } else {
        current = lit = 0;
        e.ItemLit = 0;
      }
      return;
    }
    // Nothing moved since the last step, so neither the keys nor the value texts are touched.
    if (current == lit) return;
    if (lit != 0 && !box) raised(ctx, lit, style);
    if (current != 0) {
      if (!box) sunken(ctx, current, style);
      take_value_texts(ctx, current);
      lit = current;
      e.ItemLit = 1;
    } else {
      lit = 0;
      e.ItemLit = 0;
      e.ItemValueText.clear();
      if (!has_device(ctx)) sc.pointer.PtrRow = sc.pointer.PtrCol = 0;
    }
    return;
  }

  const int16_t k = e.KeyUnderPointer;
  if (sc.keys.KeyLocked[size_t(k)] == 0) {
    // ListOpen 2 marks an open list with the pointer on an unlocked key; off the keys or on a
    // locked one it is 1.
    e.ListOpen = 2;
    // Drawing happens only when the item changes. In mode 5 the same state is kept but no key is
    // drawn, and a multiple list takes no value texts because pointing there does not choose a
    // value.
    if (lit != k) {
      if (lit != 0 && !box) raised(ctx, lit, style);
      if (!box) sunken(ctx, k, style);
      if (!multiple) take_value_texts(ctx, k);
      e.ItemLit = 1;
    }
  } else {
    // A locked key is never lit: the value stays the chosen item's.
    take_value_texts(ctx, e.ChosenItem);
    if (lit != 0 && lit != k && !box) raised(ctx, lit, style);
  }
  // Both words follow the pointer even onto a locked key, although this step does not sink it. The
  // next move therefore raises that key as if it had been lit.
  current = k;
  lit = current;
}

void track_pointer_over_keys(ProgramContext& ctx) {
  FieldEngineState& e = ctx.common.engine;
  track_pointer_over_keys(ctx, e.CurrentItem, e.PreviousItem, ctx.field_engine.Key);
}

void draw_field_list(ProgramContext& ctx, int16_t& hidden, int16_t& line) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  const int16_t mode = r.ListMode;

  if (r.SCROLL > 0) {
    e.TopLine = r.SelectedLine != 0 ? r.SelectedLine : 1;
    line = e.TopLine;
    field_list_command(ctx, "INIT");
  }
  hidden = 0;
  if (has_device(ctx)) {
    // The pointer is removed while keys are drawn beneath it. Mode 5 draws no items here, so
    // nearness does not matter to it. The caller has to show the pointer again when hidden comes
    // back 1.
    if (r.OwnLayout == 1)
      hidden = 1;
    else if (mode != 5)
      hidden = pointer_near_list(ctx) ? 1 : 0;
    if (hidden) hide_mouse(ctx);
  }

  if (mode == 4) {
    for (int16_t i = 1; valid_item(ctx, i); ++i) {
      PulldownKeyTable& k = sc.keys;
      if (k.KeyMark[size_t(i)] == 1) {
        int16_t marked = 3;
        draw_key_sunken(ctx, k.KeyHotkey[size_t(i)], marked, k.KeyRow[size_t(i)],
                        k.KeyCol[size_t(i)], k.KeyText[size_t(i)]);
      } else {
        draw_key_raised(ctx, k.KeyHotkey[size_t(i)], 1, k.KeyRow[size_t(i)], k.KeyCol[size_t(i)],
                        k.KeyText[size_t(i)]);
      }
    }
    e.ItemLit = 1;
    e.CurrentItem = e.PreviousItem = 0;
    if (!has_device(ctx)) {
      e.CurrentItem = e.PreviousItem = 1;
      point_at_item(ctx, 1);
      sunken(ctx, 1, 2);
    } else {
      find_key_under_pointer(ctx);
      if (e.OnKey) {
        e.CurrentItem = e.PreviousItem = e.KeyUnderPointer;
        sunken(ctx, e.CurrentItem, 2);
      }
    }
    // ListOpen must be 1 before the tracking step, which returns at once on 0.
    e.ListOpen = 1;
    with_draw_pass(ctx, e.CurrentItem, e.PreviousItem);
  } else {
    e.ChosenItem = e.CurrentItem = e.PreviousItem = e.ItemLit = e.KeyUnderPointer = 0;
    for (int16_t i = 1; valid_item(ctx, i) && mode != 5; ++i) {
      PulldownKeyTable& k = sc.keys;
      draw_key_raised(ctx, k.KeyHotkey[size_t(i)], 1, k.KeyRow[size_t(i)], k.KeyCol[size_t(i)],
                      k.KeyText[size_t(i)]);
    }
    // The first item that stands for the value is chosen, and its value texts are taken at
    // once so that Enter as the very first key accepts the value shown.
    const int16_t chosen = item_of_value(ctx);
    if (chosen != 0) {
      e.ChosenItem = e.CurrentItem = e.PreviousItem = chosen;
      e.ItemLit = 1;
      take_value_texts(ctx, chosen);
      if (!has_device(ctx)) point_at_item(ctx, chosen);
    }
    bool tracked = false;
    if (has_device(ctx)) {
      find_key_under_pointer(ctx);
      if (e.OnKey && (mode == 2 || mode == 3)) {
        // With 0 here the tracking step sees a change even when the pointer rests on the chosen
        // item. If both were item 3, it would find lit equal to the key and never draw it sunken.
        e.PreviousItem = 0;
        e.ListOpen = 1;
        with_draw_pass(ctx, e.CurrentItem, e.PreviousItem);
        tracked = true;
      } else if (e.OnKey) {
        PointerState& p = sc.pointer;
        p.PtrCol = e.FieldFirstCol;
        p.PtrRow = e.FieldLine;
        p.PtrX = int16_t(8 * e.FieldFirstCol - 4);
        p.PtrY = int16_t(14 * e.FieldLine - 7);
      }
    }
    if (!tracked && e.ChosenItem != 0 && mode != 5) {
      int16_t style = 1;
      PulldownKeyTable& k = sc.keys;
      const size_t c = size_t(e.ChosenItem);
      draw_key_sunken(ctx, k.KeyHotkey[c], style, k.KeyRow[c], k.KeyCol[c], k.KeyText[c]);
    }
  }

  if (r.SCROLL > 0) {
    // The arrow texts are two characters wide and end at the list's right edge: ListCol 20 and
    // ListWidth 30 give column 48, covering 48 and 49. The bar starts one row lower, below the
    // upper arrow.
    const int16_t col = int16_t(r.ListCol + r.ListWidth - 2);
    draw_labelled_field(ctx, r.ListRow, col, std::string("\x18 "));
    draw_labelled_field(ctx, int16_t(r.ListRow + r.ItemCount - 1), col, std::string("\x19 "));
    int16_t first = line, delta = 0, bar_mode = 0;
    draw_list_window(ctx, col, int16_t(r.ListRow + 1), r.EntryCount, r.ItemCount, first, delta,
                     bar_mode);
  }
}

void switch_field_list(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  if (sc.MK == 1 || r.ListMode <= 0) return;

  // ListSaved keeps the page from being saved a second time, which would overwrite it with a
  // screen that already shows the list.
  if (f.ListWanted == 1 && f.ListSaved == 0) {
    f.LastClock.clear();  // the clock key is drawn again at the next read
    f.ListSaved = 1;
    const bool device = has_device(ctx);
    // The pointer is taken off during the copy so that its image does not become part of the saved
    // page.
    if (device) pointer_io::remove(ctx);
    devices::copy_video_page(ctx.gfx(), 0);
    if (device) show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
    const PointerState& p = sc.pointer;
    // A yes/no question with pointer event 1 on the field's own cell gets no list drawn. ListSaved
    // is already 1, so the closing branch still runs later.
    if (f.YesNoActive == 1 && p.PtrRow == e.FieldLine && p.PtrCol == e.FieldFirstCol &&
        p.PtrEvent == 1)
      return;
    int16_t hidden = 0, line = r.SelectedLine;
    draw_field_list(ctx, hidden, line);
    if (r.OwnLayout == 0 && r.ListMode != 5) double_outline(ctx);
    // p refers to the live pointer state, so the pointer reappears where draw_field_list may have
    // moved it.
    if (hidden == 1 && device) show_mouse(ctx, p.PtrX, p.PtrY);
    e.ListOpen = 1;
    return;
  }

  if (f.ListWanted == 0 && f.ListSaved == 1) {
    f.ListSaved = 0;
    // The sign the caller gave decides: a list of a negative mode stays on the screen.
    if (f.ListSign >= 0) {
      const bool device = has_device(ctx);
      if (device) pointer_io::remove(ctx);
      devices::copy_video_page(ctx.gfx(), 1);
      if (device) show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
      f.LastClock.clear();
    } else if (r.ListMode == 4 && e.CurrentItem != 0) {
      raised(ctx, e.CurrentItem, 2);
    }
    // The restored page shows the field as it was at opening, so the current FieldBuffer is drawn
    // over it. The frame is left out on the last text row.
    if (r.ListMode == 1 || r.ListMode == 5) {
      const int16_t frame = e.FieldLine < sc.pointer.TextRows ? 1 : 0;
      show_field_value(ctx, e.FieldFirstCol, e.FieldLine, r.FieldWidth, colour_entry(ctx, 6),
                       colour_entry(ctx, 5), e.FieldBuffer, frame, colour_entry(ctx, 2));
    }
    e.ListOpen = 0;
    sc.PointerTaken = 0;
    e.ItemValueText.clear();
    r.HotkeyHighlight = 0;
  }
}

}  // namespace screenui
