#include "screenui/field_engine.h"

#include <algorithm>
#include <cmath>

#include "devices/keyboard.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/field_keys.h"
#include "screenui/field_lists.h"
#include "screenui/number_format.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace screenui {

namespace {

// One BIOS timer tick in seconds.
constexpr double kTick = 1.0 / 18.2;

void bell(ProgramContext& ctx) {
  ctx.machine.speaker().tone(800, 0.25);
}

// A refused key: the keys typed ahead are thrown away and the bell sounds.
void reject(ProgramContext& ctx) {
  devices::key_flush(ctx.machine);
  bell(ctx);
}

std::string fitted(const std::string& text, int width) {
  std::string shown = text.substr(0, size_t(std::max(0, width)));
  shown.resize(size_t(std::max(0, width)), ' ');
  return shown;
}

std::string right_trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string upper(std::string text) {
  for (char& c : text) {
    std::string one(1, c);
    upcase_char(one);
    c = one[0];
  }
  return text;
}

std::string field_mask(const ProgramContext& ctx) {
  const std::string& format = ctx.common.request.FieldFormat;
  const size_t at = format.find('#');
  return at == std::string::npos ? std::string() : format.substr(at);
}

// value formatted by the field's mask; false when it does not fit.
bool format_value(const ProgramContext& ctx, float value, std::string& text) {
  int16_t overflow = 0;
  format_number(field_mask(ctx), value, text, overflow);
  return overflow == 0;
}

bool is_extended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

bool valid_item(const ProgramContext& ctx, int i) {
  return i >= 1 && i <= ctx.common.request.ItemCount && i < PulldownKeyTable::kItems;
}

bool locked(const ProgramContext& ctx, int i) {
  return valid_item(ctx, i) && ctx.common.keys.KeyLocked[size_t(i)] != 0;
}

// The colours and frame of the next full redraw.
void field_colours(ProgramContext& ctx, int fg, int bg, int frame, int frame_entry) {
  FieldEngineStatics& f = ctx.field_engine;
  f.FieldFg = colour_entry(ctx, fg);
  f.FieldBg = colour_entry(ctx, bg);
  f.FieldFrame = int16_t(frame);
  f.FieldFrameColour = frame_entry ? colour_entry(ctx, frame_entry) : 0;
}

// Whether the field's row lies above the key line (the only rows whose fields are drawn).
bool drawable_row(const ProgramContext& ctx) {
  const int16_t line = ctx.common.engine.FieldLine;
  return line >= 1 && line < ctx.common.pointer.TextRows;
}

void draw_cursor_cell(ProgramContext& ctx) {
  const SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  if (sc.request.FieldWidth <= 1 || !drawable_row(ctx)) return;
  const int m = sc.request.ListMode;
  if (m != 0 && m != 1 && m != 5) return;
  const int at = e.CursorCol - e.FieldFirstCol;
  if (at < 0 || at >= int(e.FieldBuffer.size())) return;
  const int16_t one = 1;
  show_field_value_plain(ctx, e.CursorCol, e.FieldLine, one, colour_entry(ctx, 6),
                         colour_entry(ctx, 5), e.FieldBuffer.substr(size_t(at), 1));
}

// The cell at column col drawn as a typed character (entry 5 on entry 6).
void draw_plain_cell(ProgramContext& ctx, int16_t col) {
  const SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  const int m = sc.request.ListMode;
  if (!drawable_row(ctx) || (m != 0 && m != 1 && m != 5)) return;
  const int at = col - e.FieldFirstCol;
  if (at < 0 || at >= int(e.FieldBuffer.size())) return;
  const int16_t one = 1;
  show_field_value_plain(ctx, col, e.FieldLine, one, colour_entry(ctx, 5), colour_entry(ctx, 6),
                         e.FieldBuffer.substr(size_t(at), 1));
}

// The field's cells drawn in fg on bg. An outline asked for (frame 1) is the outline of the
// field being edited: drawn with exclusive-or, it is drawn by the first such draw of the field
// only and left alone by the redraws after it, which would otherwise switch it off and on.
void show_edited_field(ProgramContext& ctx, int16_t fg, int16_t bg, const std::string& text,
                       int16_t frame, int16_t frame_colour) {
  const SharedCommon& sc = ctx.common;
  FieldEngineStatics& f = ctx.field_engine;
  int16_t outline = frame;
  if (frame == 1 && sc.request.ListMode != 3) {
    if (f.EditOutline == 1) {
      outline = 0;
    } else {
      f.EditOutline = 1;
      f.EditOutlineColour = frame_colour;
    }
  }
  show_field_value(ctx, sc.engine.FieldFirstCol, sc.engine.FieldLine, sc.request.FieldWidth, fg,
                   bg, text, outline, frame_colour);
}

// Takes the outline of the edited field away (drawn again with exclusive-or).
void remove_edit_outline(ProgramContext& ctx) {
  FieldEngineStatics& f = ctx.field_engine;
  if (f.EditOutline != 1) return;
  f.EditOutline = 0;
  if (!drawable_row(ctx)) return;
  const SharedCommon& sc = ctx.common;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, sc.engine.FieldFirstCol, sc.request.FieldWidth, x1, x2,
                      sc.engine.FieldLine, y1, y2);
  const int16_t left = int16_t(x1 - 1), right = int16_t(x2 + 1);
  PointerGuard guard(ctx, left, y1, right, y2);
  draw_rectangle_outline(ctx, left, y1, right, y2, f.EditOutlineColour);
}

void finish_field(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const int m = r.ListMode;
  if (f.Finished != 1 && (m == 0 || m == 1 || m == 5)) {
    if (e.FieldKind == 2) {
      // The field shows its value as the mask formats it (the previous text when it does not
      // fit), and FieldText is that text.
      std::string shown;
      if (format_value(ctx, r.FieldValue, shown)) r.FieldText = shown;
      e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
    }
    const int16_t frame = e.FieldLine < sc.pointer.TextRows ? 1 : 0;
    remove_edit_outline(ctx);
    if (drawable_row(ctx))
      show_field_value(ctx, e.FieldFirstCol, e.FieldLine, r.FieldWidth, colour_entry(ctx, 6),
                       colour_entry(ctx, 5), e.FieldBuffer, frame, colour_entry(ctx, 2));
    f.Finished = 1;
  }
  f.EditOutline = 0;
  f.KeysRead = 0;
  e.ListOpen = 0;
  f.ListWanted = 0;
  switch_field_list(ctx);
}

void clear_list_cursor(ProgramContext& ctx) {
  FieldEngineState& e = ctx.common.engine;
  e.CurrentItem = e.PreviousItem = e.ChosenItem = 0;
  e.ItemLit = 0;
}

// Moves the list cursor to item i and lights it.
void move_list_cursor(ProgramContext& ctx, int16_t i) {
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
  for (int i = from; valid_item(ctx, i); ++i)
    if (!locked(ctx, i)) return int16_t(i);
  return int16_t(from);
}

bool inside_list(const ProgramContext& ctx) {
  const int m = ctx.common.request.ListMode;
  return m > 0 && m != 5 && ctx.common.InputSource == 1;
}

bool scroll_list(const ProgramContext& ctx) {
  return ctx.common.request.SCROLL > 0;
}

// Up: false when the field goes on.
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
    if (e.CurrentItem < r.ItemCount) {
      move_list_cursor(ctx, unlocked_at_or_above(ctx, e.CurrentItem + 1));
      return false;
    }
  }
  clear_list_cursor(ctx);
  sc.ExitKeyClass = ExitKeyClass::Down;
  return true;
}

// The multiple choice's mark of CurrentItem switched; then the cursor moves on.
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

// The key text of item i from its hotkey position on, in capitals.
std::string search_text_of(const ProgramContext& ctx, int i) {
  const PulldownKeyTable& k = ctx.common.keys;
  const std::string& text = k.KeyText[size_t(i)];
  const int p = std::max(1, k.KeyHotkey[size_t(i)] / 100);
  if (p > int(text.size())) return {};
  return upper(text.substr(size_t(p - 1)));
}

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

// The item the field's buffer stands for, lit with the list cursor on it.
void match_buffer(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  int16_t found = 0;
  if (e.FieldKind == 2 || f.YesNoActive == 1) {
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
    for (int i = 1; valid_item(ctx, i) && !found; ++i)
      if (!locked(ctx, i) && fitted(sc.keys.KeyValueText[size_t(i)], r.FieldWidth) == e.FieldBuffer)
        found = int16_t(i);
    const std::string typed = upper(right_trimmed(e.FieldBuffer));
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
      if (e.OnKey) {
        sc.pointer.PtrCol = e.FieldFirstCol;
        sc.pointer.PtrRow = e.FieldLine;
        sc.pointer.PtrX = int16_t(8 * e.FieldFirstCol - 4);
        sc.pointer.PtrY = int16_t(14 * e.FieldLine - 7);
      }
    }
  }
}

// Mode 3: the value or text equals an unlocked item's.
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

// Whether the number text has a misplaced sign or a second point.
bool malformed_number(const std::string& text) {
  bool seen_digit = false, seen_point = false;
  for (char c : text) {
    if (c == '.') {
      if (seen_point) return true;
      seen_point = true;
    }
    if (c == '-' && seen_digit) return true;
    if (c != ' ') seen_digit = true;
  }
  return false;
}

void redraw_with_input_colours(ProgramContext& ctx) {
  field_colours(ctx, 5, 6, 1, 1);
  redraw_field_text(ctx);
}

// Accept (Enter, "+" or Tab): true when the field has ended.
bool accept(ProgramContext& ctx, const std::string& key) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;
  const bool list_lit = e.ListOpen > 0 && e.ItemLit == 1;

  if (e.FieldKind == 2) {
    ctx.frame.SavedText = r.FieldText;
    const float saved_value = r.FieldValue;
    if (key == t.KeyPlus || key == t.KeyTab) {
      r.FieldValue = r.PreviousValue;
    } else {
      if (list_lit) e.FieldBuffer = fitted(e.ItemValueText, r.FieldWidth);
      if (malformed_number(e.FieldBuffer)) {
        e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
        redraw_with_input_colours(ctx);
        reject(ctx);
        return false;
      }
      r.FieldValue = float(runtime::val(e.FieldBuffer));
      r.FieldText = e.FieldBuffer;
    }
    e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
    std::string shown;
    if (!format_value(ctx, r.FieldValue, shown)) {
      r.FieldText = ctx.frame.SavedText;
      e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
      r.FieldValue = saved_value;
      redraw_with_input_colours(ctx);
      reject(ctx);
      return false;
    }
    r.FieldText = shown;
    r.PreviousValue = r.FieldValue;
    sc.ExitKeyClass = ExitKeyClass::None;
    finish_field(ctx);
    return true;
  }

  if (key == t.KeyTab) {
    e.FieldBuffer = fitted(r.DefaultText, r.FieldWidth);
  } else if (list_lit) {
    if (f.YesNoActive == 1) {
      const bool yes = valid_item(ctx, e.PreviousItem)
                           ? sc.keys.KeyValue[size_t(e.PreviousItem)] != 0
                           : e.ItemValueText.find('1') != std::string::npos;
      e.FieldBuffer = yes ? "J" : "N";
      r.FieldValue = yes ? 1 : 0;
    } else {
      e.FieldBuffer = fitted(e.ItemText, r.FieldWidth);
    }
  }
  r.FieldText = right_trimmed(e.FieldBuffer);
  r.DefaultText = r.FieldText;
  if (r.ListMode > 0) {
    find_key_under_pointer(ctx);
    if (e.OnKey == 1) {
      r.FieldValue = sc.keys.KeyValue[size_t(e.KeyUnderPointer)];
      if (f.YesNoActive == 1) sc.InputSource = 1;
    }
  }
  sc.ExitKeyClass = ExitKeyClass::None;
  finish_field(ctx);
  return true;
}

void show_help(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  if (sc.request.HelpFile.empty() || (sc.HelpNumber == 0 && sc.MetafileNumber == 0)) return;
  if (sc.HelpNumber == sc.MetafileNumber) sc.HelpNumber = int16_t(-std::abs(sc.HelpNumber));
  ctx.shell->help_viewer(ctx, 0);
}

// Editing keys; true when the key was one of them.
enum class Edit { NotEditing, Done, Ended };

Edit editing_key(ProgramContext& ctx, const std::string& key) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;
  const int16_t first = e.FieldFirstCol, last = f.FieldLastCol;
  const bool text = e.FieldKind == 1;
  std::string& b = e.FieldBuffer;
  const size_t at = size_t(std::clamp(e.CursorCol - first, 0, std::max(0, r.FieldWidth - 1)));

  if (key == t.KeyLeft || key == t.KeyRight) {
    draw_plain_cell(ctx, e.CursorCol);
    if (key == t.KeyLeft) {
      if (e.CursorCol <= first) return key_up(ctx) ? Edit::Ended : Edit::Done;
      --e.CursorCol;
    } else {
      if (e.CursorCol >= last) return key_down(ctx) ? Edit::Ended : Edit::Done;
      ++e.CursorCol;
    }
    if (e.CursorCol != last) f.OverwriteLast = 1;
    return Edit::Done;
  }
  if (key == t.KeyBackspace) {
    if (e.CursorCol <= first) {
      reject(ctx);
    } else if (e.CursorCol >= last && b[at] != ' ') {
      b[at] = ' ';
    } else {
      b = b.substr(0, at - 1) + b.substr(at) + " ";
      --e.CursorCol;
    }
    f.OverwriteLast = 1;
    return Edit::Done;
  }
  if (key == t.KeyDel) {
    b = b.substr(0, at) + b.substr(at + 1) + " ";
    return Edit::Done;
  }
  if (key == t.KeyIns) {
    if (b.back() != ' ')
      reject(ctx);
    else
      b = b.substr(0, at) + " " + b.substr(at, b.size() - at - 1);
    return Edit::Done;
  }
  if (text && (key == t.KeyHome || key == t.KeyEnd)) {
    e.CursorCol = key == t.KeyHome ? first : last;
    f.OverwriteLast = 1;
    return Edit::Done;
  }
  if (text && key == t.KeyCtrlRight) {
    e.CursorCol = int16_t(std::min<int>(first + int(right_trimmed(b).size()), last));
    return Edit::Done;
  }
  return Edit::NotEditing;
}

// A typed character (not a control key): false when it is refused.
void type_character(ProgramContext& ctx, char c) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const int16_t first = e.FieldFirstCol, last = f.FieldLastCol;
  const int width = r.FieldWidth;
  std::string& b = e.FieldBuffer;
  const bool number = e.FieldKind == 2;

  if (f.KeysRead == 1) {
    b.assign(size_t(width), ' ');
    if (number) {
      b[size_t(width - 1)] = c;
      e.CursorCol = last;
      f.OverwriteLast = 0;
    } else {
      b[0] = c;
      // A one-column field keeps its cursor in its only column.
      e.CursorCol = int16_t(std::min<int>(first + 1, last));
    }
    return;
  }
  const size_t at = size_t(std::clamp(e.CursorCol - first, 0, width - 1));
  if (number && e.CursorCol >= last) {
    if (f.OverwriteLast == 0)
      b = b.substr(1) + c;
    else
      b[size_t(width - 1)] = c;
    f.OverwriteLast = 0;
    return;
  }
  if (!number && e.CursorCol >= last && width > 1) {
    bell(ctx);
    b[size_t(width - 1)] = c;
    return;
  }
  b[at] = c;
  draw_plain_cell(ctx, e.CursorCol);
  f.KeyDrewItself = 1;
  if (e.CursorCol < last) ++e.CursorCol;
}

void field_input_loop(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;

  for (;;) {
    if (e.CursorCol > 80) e.CursorCol = 80;
    field_read_key(ctx);
    f.Key = f.ReadKey;
    f.KeyDrewItself = 0;
    std::string key = f.Key;
    // An empty key (nothing the field takes) changes nothing and is not drawn.
    if (key.empty()) continue;
    const bool number = e.FieldKind == 2;
    const bool multiple = r.ListMode == 4;

    if (number && (key == "L" || key == "l")) {
      if (r.ValueKinds1 != -1 || r.ValueKinds2 != -1) {
        r.DefaultText = "L";
        key = t.KeyEnter;
      } else {
        ctx.machine.speaker().tone(800, 2 * kTick);
        ctx.machine.speaker().tone(600, 3 * kTick);
        continue;
      }
    }
    if (!number && !multiple && int(e.FieldBuffer.size()) < r.FieldWidth)
      e.FieldBuffer.resize(size_t(r.FieldWidth), ' ');

    if (multiple) {
      const bool toggle_key =
          (key == t.KeyEnter && sc.pointer.PtrEvent < 2) || key == t.KeyPlus || key == t.KeyTab;
      if (toggle_key) {
        find_key_under_pointer(ctx);
        if (e.OnKey == 1 || sc.pointer.PtrDevice == 0) {
          toggle_mark(ctx);
          continue;
        }
      }
      find_key_under_pointer(ctx);
      if ((key == t.KeyEsc && sc.pointer.PtrEvent <= 0) || key == t.KeyEnter ||
          (sc.pointer.PtrEvent == 3 && e.OnKey == 1)) {
        field_list_command(ctx, "SAVE");
        key = t.KeyEnter;
      }
    }

    if (key == t.KeyEnter || key == t.KeyTab || (number && key == t.KeyPlus)) {
      if (accept(ctx, key)) return;
      continue;
    }
    if (key == t.KeyF1) {
      show_help(ctx);
      continue;
    }
    bool ended = false;
    if (key == t.KeyPgDn) {
      sc.ExitKeyClass = ExitKeyClass::PgDn;
      ended = true;
    } else if (key == t.KeyPgUp) {
      sc.ExitKeyClass = ExitKeyClass::PgUp;
      ended = true;
    } else if (key == t.KeyEsc) {
      sc.ExitKeyClass = ExitKeyClass::Esc;
      ended = true;
    } else if (key == t.KeyUp) {
      ended = key_up(ctx);
      if (!ended) continue;
    } else if (key == t.KeyDown) {
      ended = key_down(ctx);
      if (!ended) continue;
    } else if (is_extended(key) && ((uint8_t(key[1]) >= 0x10 && uint8_t(key[1]) <= 0x32) ||
                                    (uint8_t(key[1]) >= 0x78 && uint8_t(key[1]) <= 0x82))) {
      if (uint8_t(key[1]) <= 0x32 && alt_key_letter(key) == 0) continue;
      sc.ExitKeyClass = ExitKeyClass::Down;
      sc.InputSource = 2;
      sc.pointer.PtrEvent = 0;
      ctx.frame.PendingHotkey = key;
      clear_list_cursor(ctx);
      sc.pointer.ClickCol = e.FieldFirstCol;
      sc.pointer.ClickRow = r.FieldRow;
      ended = true;
    }

    auto end_field = [&] {
      // Leaving a field keeps what it had: the edit is discarded.
      if (number)
        r.PreviousValue = r.FieldValue;
      else
        r.DefaultText = r.FieldText;
      e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
      finish_field(ctx);
    };
    if (ended) {
      end_field();
      return;
    }
    if (e.FieldLine >= sc.pointer.TextRows) continue;

    const bool control = key.size() != 1 || uint8_t(key[0]) < 0x20;
    if (multiple) {
      if (control || key[0] == ' ') continue;
      search_by_letter(ctx, key[0]);
      track_pointer_over_keys(ctx);
      continue;
    }
    if (r.ListMode == 2 || r.ListMode == 3) {
      if (key == t.KeyLeft || key == t.KeyRight || key == t.KeyBackspace || key == t.KeyDel ||
          key == t.KeyIns || key == t.KeyHome || key == t.KeyEnd || key == t.KeyCtrlRight ||
          key == t.KeyCtrlLeft)
        continue;
    }

    const Edit edit = editing_key(ctx, key);
    if (edit == Edit::Ended) {
      end_field();
      return;
    }
    if (edit == Edit::NotEditing && !control) {
      const char c = key[0];
      if (number && c == ' ') {
        const int cut = std::clamp(e.CursorCol - e.FieldFirstCol, 0, int(r.FieldWidth));
        const std::string left = e.CursorCol <= e.FieldFirstCol
                                     ? std::string()
                                     : right_trimmed(e.FieldBuffer.substr(0, size_t(cut)));
        std::string aligned(size_t(r.FieldWidth) - std::min(left.size(), size_t(r.FieldWidth)),
                            ' ');
        e.FieldBuffer = aligned + left;
        e.CursorCol = f.FieldLastCol;
      } else if (number &&
                 !(c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) {
        reject(ctx);
        continue;
      } else {
        type_character(ctx, c);
      }
    }

    if (r.ListMode > 0) {
      match_buffer(ctx);
      track_pointer_over_keys(ctx);
    }
    if (f.KeyDrewItself == 0)
      redraw_field_text(ctx);
    else
      draw_cursor_cell(ctx);

    if (r.ListMode == 3 && equals_an_item(ctx)) {
      if (accept(ctx, t.KeyEnter)) return;
    }
  }
}

void field_input_setup(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  PulldownKeyTable& k = sc.keys;

  f.Key.clear();
  f.EditOutline = 0;
  e.FieldLine = int16_t(runtime::cint(r.FieldRow));
  sc.ExitKeyClass = ExitKeyClass::None;
  set_key_texts(ctx);

  // The table holds 60 list items.
  if (r.ItemCount > PulldownKeyTable::kItems - 1) r.ItemCount = PulldownKeyTable::kItems - 1;
  if (r.ItemCount <= 0) r.ListMode = 0;
  f.ListSign = int16_t(r.ListMode > 0 ? 1 : r.ListMode < 0 ? -1 : 0);
  r.ListMode = int16_t(std::abs(r.ListMode));
  if (r.ListMode == 0) r.SCROLL = 0;
  if (r.SCROLL > 0) {
    if (r.ItemCount >= r.EntryCount) {
      r.ItemCount = r.EntryCount;
      r.SCROLL = 0;
      r.ListWidth = int16_t(r.ListWidth - 2);
      if (r.ItemCount <= 0) r.ListMode = 0;
    } else {
      e.TopLine = 1;
    }
  }
  if (r.ListMode > 0 && r.OwnLayout == 0) {
    for (int i = 1; i <= r.ItemCount; ++i) {
      k.KeyRow[size_t(i)] = int16_t(r.ListRow + i - 1);
      k.KeyCol[size_t(i)] = r.ListCol;
    }
  } else if (r.ListMode == 0) {
    k.KeyRow[1] = k.KeyCol[1] = 0;
  }
  if (r.HotkeyHighlight == 0)
    for (int i = 1; i <= r.ItemCount; ++i) k.KeyHotkey[size_t(i)] = 0;

  const bool device = sc.pointer.PtrDevice != 0;
  // The pointer the draw pass hid comes back before the field is drawn: the drawing keeps a
  // pointer on the screen out of its way, but shown again over its own image the pointer
  // would leave that image behind once it moves.
  if (sc.MK != 1 && f.PointerHidden == 1) {
    f.PointerHidden = 0;
    if (device) show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  }
  show_field_at_setup(ctx);
  if (sc.MK == 1) {
    // The draw pass leaves the pointer hidden for the input pass to show.
    if (device) pointer_io::remove(ctx);
    f.PointerHidden = 1;
    return;
  }
  e.CurrentItem = e.PreviousItem = 0;
  if (!device) sc.pointer.PtrRow = sc.pointer.PtrCol = 0;
  field_input_loop(ctx);
}

// DrawAtSetup: 0 when in the draw pass the field lies under its own list.
void decide_draw_at_setup(ProgramContext& ctx, int16_t row, int16_t col) {
  SharedCommon& sc = ctx.common;
  const FieldRequest& r = sc.request;
  FieldEngineStatics& f = ctx.field_engine;
  f.DrawAtSetup = 1;
  if (sc.MK == 1 && r.ListMode != 0 && r.ItemCount > 0) {
    const bool at_field = r.OwnLayout ? sc.keys.KeyRow[1] == row && sc.keys.KeyCol[1] == col
                                      : r.ListRow == row && r.ListCol == col;
    if (at_field) f.DrawAtSetup = 0;
  }
  if (sc.MK == 1) sc.request.ListMode = 0;
}

int16_t column_of(float col) {
  return int16_t(std::clamp<int>(runtime::cint(col), 1, 80));
}

}  // namespace

void redraw_field_text(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  const FieldEngineStatics& f = ctx.field_engine;
  const int m = sc.request.ListMode;
  if ((m != 0 && m != 1 && m != 5) || !drawable_row(ctx)) return;
  show_edited_field(ctx, f.FieldFg, f.FieldBg, e.FieldBuffer, f.FieldFrame, f.FieldFrameColour);
  draw_cursor_cell(ctx);
}

void show_field_at_setup(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  if (sc.InputSource != 1 || !drawable_row(ctx)) return;
  const KeyTexts& t = sc.key_texts;
  if (sc.MK != 1 && f.Key.empty()) {
    field_colours(ctx, 5, 6, 1, 1);
    redraw_field_text(ctx);
    f.Finished = 0;
    return;
  }
  if (e.FieldKind == 2 && f.DrawAtSetup == 1) {
    const size_t at = r.FieldFormat.find('#');
    const std::string prompt = r.FieldFormat.substr(0, at == std::string::npos ? 0 : at);
    const int16_t row = e.FieldLine, col = column_of(r.FieldCol), mode = 0, none = 0;
    draw_coloured_text(ctx, row, col, prompt + r.FieldText, mode, none, none);
  }
  const bool taken =
      f.Key == t.KeyEnter || f.Key == t.KeyTab || (e.FieldKind == 2 && f.Key == t.KeyPlus);
  const int16_t fg = colour_entry(ctx, taken ? 6 : 4), bg = colour_entry(ctx, 5);
  const int16_t frame = sc.MK == 1 ? 0 : 1;
  if (f.DrawAtSetup == 1) show_edited_field(ctx, fg, bg, r.FieldText, frame, colour_entry(ctx, 1));
}

void edit_field(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  decide_draw_at_setup(ctx, int16_t(runtime::cint(r.FieldRow)), int16_t(runtime::cint(r.FieldCol)));
  e.FieldFirstCol = column_of(r.FieldCol);
  // A field has at least one column and ends in column 80 at the latest.
  f.FieldLastCol = int16_t(
      std::clamp<int>(runtime::cint(r.FieldCol + r.FieldLength - 1), int(e.FieldFirstCol), 80));
  r.FieldWidth = int16_t(f.FieldLastCol - e.FieldFirstCol + 1);
  e.CursorCol = e.FieldFirstCol;
  e.FieldKind = 1;
  e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
  field_input_setup(ctx);
}

void choose_item(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  decide_draw_at_setup(ctx, int16_t(runtime::cint(r.FieldRow)), int16_t(runtime::cint(r.FieldCol)));
  // A format without "#" has its field on its last character.
  const size_t hash = r.FieldFormat.find('#');
  const int length = std::max<int>(1, int(r.FieldFormat.size()));
  const int first = hash == std::string::npos ? length : int(hash) + 1;
  e.FieldFirstCol = column_of(r.FieldCol + float(first - 1));
  f.FieldLastCol = int16_t(
      std::clamp<int>(runtime::cint(r.FieldCol + float(length - 1)), int(e.FieldFirstCol), 80));
  r.FieldWidth = int16_t(f.FieldLastCol - e.FieldFirstCol + 1);
  e.FieldKind = 2;

  if (r.YesNo == 1) {
    PulldownKeyTable& k = sc.keys;
    r.ListMode = 1;
    r.ItemCount = 2;
    r.ListWidth = 6;
    r.ListRow = int16_t(runtime::cint(r.FieldRow));
    r.ListCol = int16_t(f.FieldLastCol + 3);
    k.KeyText[1] = "  JA  ";
    k.KeyValue[1] = 1;
    k.KeyValueText[1] = "J";
    k.KeyText[2] = " NEIN ";
    k.KeyValue[2] = 0;
    k.KeyValueText[2] = "N";
    k.KeyLocked[1] = k.KeyLocked[2] = 0;
    r.FieldLength = 1;
    f.YesNoActive = 1;
    r.FieldText = r.FieldValue == 0 ? "N" : "J";
    if (sc.InputSource == 1) {
      const int16_t row = int16_t(runtime::cint(r.FieldRow)), col = column_of(r.FieldCol), mode = 0,
                    none = 0;
      draw_coloured_text(ctx, row, col, r.FieldFormat, mode, none, none);
    }
    r.FieldCol = float(f.FieldLastCol);
    // In the draw pass the question shows no list.
    if (sc.MK == 1) r.ListMode = 0;
    edit_field(ctx);
    f.YesNoActive = 0;
    r.YesNo = 0;
    r.ListMode = 0;
    return;
  }

  float value = r.FieldValue;
  int16_t overflow = 0;
  format_number(field_mask(ctx), value, r.FieldText, overflow);
  e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
  e.CursorCol = f.FieldLastCol;
  field_input_setup(ctx);
}

}  // namespace screenui
