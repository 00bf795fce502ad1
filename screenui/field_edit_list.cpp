// The field engine's list: the list cursor, Up and Down inside the list and out of the field,
// the marks of a multiple choice, the search by typed letters and the item the field's text
// stands for.
#include <algorithm>
#include <string>

#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_edit.h"
#include "screenui/field_lists.h"
#include "screenui/pulldown_keys.h"

namespace screenui::field_edit {
namespace {

// Moves the list cursor to item i and lights it.
void move_list_cursor(ProgramContext& ctx, int16_t i) {
  // A locked item can arrive here, because the two searches below return their start when they
  // find no unlocked item. It is then lit, but ChosenItem keeps its earlier value.
  FieldEngineState& e = ctx.common.engine;
  e.CurrentItem = i;
  if (!locked(ctx, i)) e.ChosenItem = i;
  point_at_item(ctx, i);
  track_pointer_over_keys(ctx);
}

// The highest unlocked item from `from` down to 1, else `from`.
int16_t unlocked_at_or_below(const ProgramContext& ctx, int from) {
  for (int i = from; i >= 1; --i)
    if (valid_item(ctx, i) && !locked(ctx, i)) return int16_t(i);
  return int16_t(from);
}
int16_t unlocked_at_or_above(const ProgramContext& ctx, int from) {
  // With items 3 and 4 of 5 locked, a start at 3 gives 5. If all the rest are locked, the start
  // itself comes back, so the result may be a locked item.
  for (int i = from; valid_item(ctx, i); ++i)
    if (!locked(ctx, i)) return int16_t(i);
  return int16_t(from);
}

bool inside_list(const ProgramContext& ctx) {
  // ListMode carries no sign here: the set-up stored the caller's sign in ListSign and kept the
  // absolute value.
  const int m = ctx.common.request.ListMode;
  return m > 0 && m != 5 && ctx.common.InputSource == 1;
}

bool scroll_list(const ProgramContext& ctx) {
  return ctx.common.request.SCROLL > 0;
}

// The key text of item i from its hotkey position on, in capitals.
std::string search_text_of(const ProgramContext& ctx, int i) {
  const PulldownKeyTable& k = ctx.common.keys;
  const std::string& text = k.KeyText[size_t(i)];
  // The hundreds of KeyHotkey are a position counted from 1: 312 gives 3, so the search text
  // starts at the third character. Values below 200 give the whole text.
  const int p = std::max(1, k.KeyHotkey[size_t(i)] / 100);
  if (p > int(text.size())) return {};
  return upper(text.substr(size_t(p - 1)));
}

}  // namespace

void clear_list_cursor(ProgramContext& ctx) {
  FieldEngineState& e = ctx.common.engine;
  e.CurrentItem = e.PreviousItem = e.ChosenItem = 0;
  e.ItemLit = 0;
}

// Returns true when the field is to end and false when the list used the key. The order of the
// tests matters: scrolling comes before wrapping, and wrapping before the single step.
bool key_up(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldEngineState& e = sc.engine;
  const bool wrap = ctx.field_engine.ListSign < 0;
  if (inside_list(ctx) && sc.pointer.PtrEvent == 0) {
    if (scroll_list(ctx) && e.CurrentItem == 1) {
      if (e.TopLine > 1) {
        field_list_command(ctx, "SCRU1");
        track_pointer_over_keys(ctx);
        return false;
      }
      // The items are just the visible lines of a scroll list, so wrapping to the last item would
      // not reach the last entry. At the very top the key is refused instead.
      if (wrap) {
        reject(ctx);
        return false;
      }
    }
    if (wrap && e.CurrentItem == 1) {
      move_list_cursor(ctx, unlocked_at_or_below(ctx, sc.request.ItemCount));
      return false;
    }
    if (e.CurrentItem > 1) {
      move_list_cursor(ctx, unlocked_at_or_below(ctx, e.CurrentItem - 1));
      return false;
    }
  }
  clear_list_cursor(ctx);
  sc.ExitKeyClass = ExitKeyClass::Up;
  return true;
}

bool key_down(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  const FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  const bool wrap = ctx.field_engine.ListSign < 0;
  if (inside_list(ctx)) {
    if (scroll_list(ctx) && e.CurrentItem == r.ItemCount) {
      // TopLine + ItemCount - 1 is the last visible entry: with TopLine 3 and 10 lines it is 12,
      // so a list of 15 entries scrolls and one of 12 does not.
      if (e.TopLine + r.ItemCount - 1 < r.EntryCount) {
        field_list_command(ctx, "SCRD1");
        track_pointer_over_keys(ctx);
        return false;
      }
      if (wrap) {
        reject(ctx);
        return false;
      }
    }
    if (wrap && e.CurrentItem == r.ItemCount) {
      move_list_cursor(ctx, unlocked_at_or_above(ctx, 1));
      return false;
    }
    // CurrentItem 0 passes this test too, so the first Down enters the list at its first unlocked
    // item.
    if (e.CurrentItem < r.ItemCount) {
      move_list_cursor(ctx, unlocked_at_or_above(ctx, e.CurrentItem + 1));
      return false;
    }
  }
  clear_list_cursor(ctx);
  sc.ExitKeyClass = ExitKeyClass::Down;
  return true;
}

void toggle_mark(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  PulldownKeyTable& k = sc.keys;
  const int16_t i = e.CurrentItem;
  // CurrentItem 0 (no item under the cursor) marks nothing; item 0 is not a list item.
  if (valid_item(ctx, i) && !locked(ctx, i)) {
    const size_t n = size_t(i);
    const bool device = sc.pointer.PtrDevice != 0;
    if (device) pointer_io::remove(ctx);
    if (k.KeyMark[n] == 0) {
      // The new mark state is drawn first and the cursor's look over it, because the item is still
      // under the list cursor.
      int16_t marked = 3, cursor = 2;
      draw_key_sunken(ctx, k.KeyHotkey[n], marked, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
      draw_key_sunken(ctx, k.KeyHotkey[n], cursor, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
      k.KeyMark[n] = 1;
    } else {
      int16_t cursor = 2;
      k.KeyMark[n] = 0;
      draw_key_raised(ctx, k.KeyHotkey[n], 1, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
      draw_key_sunken(ctx, k.KeyHotkey[n], cursor, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
    }
    if (device) show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  }
  // From the keyboard the cursor moves on after each toggle, so repeated presses work down the
  // list. A pointer action leaves it where it is.
  if (e.CurrentItem < r.ItemCount && sc.pointer.PtrEvent == 0) {
    move_list_cursor(ctx, unlocked_at_or_above(ctx, e.CurrentItem + 1));
  } else if (scroll_list(ctx)) {
    if (e.CurrentItem == r.ItemCount && e.TopLine + r.ItemCount - 1 < r.EntryCount) {
      field_list_command(ctx, "SCRD1");
    } else if (e.CurrentItem == 1 && e.TopLine > 1) {
      field_list_command(ctx, "SCRU0");
      field_list_command(ctx, "SCRU1");
    }
  }
}

// Letters add up to a prefix. With ADAM, BERG, BERLIN and the cursor on ADAM, typing B, E, R stays
// on BERG and L moves to BERLIN. A following A matches nothing as BERLA, so the search restarts
// with A alone and finds ADAM. Without a match the cursor stays.
void search_by_letter(ProgramContext& ctx, char letter) {
  FieldEngineStatics& f = ctx.field_engine;
  FieldEngineState& e = ctx.common.engine;
  std::string typed(1, letter);
  typed = upper(typed);
  f.SearchText += typed;
  const auto find_from = [&](int from) -> int16_t {
    for (int i = std::max(1, from); valid_item(ctx, i); ++i)
      if (!locked(ctx, i) && search_text_of(ctx, i).rfind(f.SearchText, 0) == 0) return int16_t(i);
    return 0;
  };
  int16_t found = find_from(e.CurrentItem);
  if (found == 0) {
    f.SearchText = typed;
    found = find_from(1);
  }
  if (found != 0) {
    e.CurrentItem = found;
    point_at_item(ctx, found);
  }
}

void match_buffer(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  int16_t found = 0;
  if (e.FieldKind == 2 || f.YesNoActive == 1) {
    // The J or N is translated in a copy, so the field still shows the letter. YesNoActive is
    // tested as well as FieldKind because edit_field runs the question as kind 1.
    std::string buffer = e.FieldBuffer;
    if (f.YesNoActive == 1) {
      const std::string trimmed = right_trimmed(buffer);
      if (trimmed == "N") buffer = "0";
      if (trimmed == "J") buffer = "1";
    }
    const float value = float(runtime::val(buffer));
    for (int i = 1; valid_item(ctx, i) && !found; ++i)
      if (!locked(ctx, i) && sc.keys.KeyValue[size_t(i)] == value) found = int16_t(i);
  } else {
    // A full match of the item's text, padded or cut to the field width, wins over the prefix
    // match below.
    for (int i = 1; valid_item(ctx, i) && !found; ++i)
      if (!locked(ctx, i) && fitted(sc.keys.KeyValueText[size_t(i)], r.FieldWidth) == e.FieldBuffer)
        found = int16_t(i);
    const std::string typed = upper(right_trimmed(e.FieldBuffer));
    // An empty prefix would match the first unlocked item, so a blank field skips this search.
    for (int i = 1; valid_item(ctx, i) && !found && !typed.empty(); ++i)
      if (!locked(ctx, i) && search_text_of(ctx, i).rfind(typed, 0) == 0) found = int16_t(i);
  }
  if (found != 0) {
    e.ChosenItem = e.CurrentItem = found;
    point_at_item(ctx, found);
  } else if (r.ListMode != 3) {
    const bool device = sc.pointer.PtrDevice != 0;
    e.ChosenItem = e.CurrentItem = 0;
    if (!device) {
      sc.pointer.PtrRow = sc.pointer.PtrCol = 0;
    } else {
      find_key_under_pointer(ctx);
      // A pointer resting on a key would let the caller's track_pointer_over_keys light that item
      // again, so it is moved to the field's first cell.
      if (e.OnKey) {
        sc.pointer.PtrCol = e.FieldFirstCol;
        sc.pointer.PtrRow = e.FieldLine;
        sc.pointer.PtrX = int16_t(8 * e.FieldFirstCol - 4);
        sc.pointer.PtrY = int16_t(14 * e.FieldLine - 7);
      }
    }
  }
}

// Tells the key loop when a ListMode 3 field can be accepted without Enter. Unlike match_buffer it
// takes no prefix: the number must be equal, or the whole padded text.
bool equals_an_item(ProgramContext& ctx) {
  const SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  const float value = float(runtime::val(e.FieldBuffer));
  for (int i = 1; valid_item(ctx, i); ++i) {
    if (locked(ctx, i)) continue;
    if (e.FieldKind == 2
            ? sc.keys.KeyValue[size_t(i)] == value
            : fitted(sc.keys.KeyValueText[size_t(i)], sc.request.FieldWidth) == e.FieldBuffer)
      return true;
  }
  return false;
}

}  // namespace screenui::field_edit
