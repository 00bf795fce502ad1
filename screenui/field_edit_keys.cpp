// The field engine's keys: accepting the field (Enter, "+", Tab), the help key, the editing
// keys and the typed characters, and the bell of a refused key.
#include <algorithm>
#include <cmath>
#include <string>

#include "devices/keyboard.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/field_edit.h"
#include "screenui/field_engine.h"
#include "screenui/field_lists.h"
#include "screenui/shell_hooks.h"

namespace screenui::field_edit {
namespace {

// Whether the number text has a misplaced sign or a second point.
bool malformed_number(const std::string& text) {
  // Despite its name, seen_digit is set by any non-blank, a point or a sign included. The minus is
  // tested before it is set, so "-5" passes with or without leading blanks, while "5-", "--5" and
  // ".-5" are malformed.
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
  // The colours are stored first because the redraw reads them from the engine's statics.
  field_colours(ctx, 5, 6, 1, 1);
  redraw_field_text(ctx);
}

}  // namespace

void bell(ProgramContext& ctx) {
  ctx.machine.speaker().tone(800, 0.25);
}

void reject(ProgramContext& ctx) {
  devices::key_flush(ctx.machine);
  bell(ctx);
}

// A number field can refuse the key: it then returns false with the earlier text and value back in
// place and the field still open. A text field always ends. finish_field clears ListOpen, so
// everything that depends on the open list is read before it is called.
bool accept(ProgramContext& ctx, const std::string& key) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;
  const bool list_lit = e.ListOpen > 0 && e.ItemLit == 1;

  if (e.FieldKind == 2) {
    // Text and value are kept because a value that does not fit the mask is found out only after
    // both may have been replaced.
    ctx.frame.SavedText = r.FieldText;
    const float saved_value = r.FieldValue;
    if (key == t.KeyPlus || key == t.KeyTab) {
      // The typed buffer is ignored here; FieldText is rebuilt from the previous value by the
      // formatting below.
      r.FieldValue = r.PreviousValue;
    } else {
      if (list_lit) e.FieldBuffer = fitted(e.ItemValueText, r.FieldWidth);
      // Tested before FieldValue or FieldText change, so putting the buffer back is enough to undo
      // the entry.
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
    // The accepted value is what a later "+" or Tab brings back.
    r.PreviousValue = r.FieldValue;
    sc.ExitKeyClass = ExitKeyClass::None;
    finish_field(ctx);
    return true;
  }

  // Tab takes the default text even when a list item is lit.
  if (key == t.KeyTab) {
    e.FieldBuffer = fitted(r.DefaultText, r.FieldWidth);
  } else if (list_lit) {
    if (f.YesNoActive == 1) {
      // Without a valid PreviousItem the answer comes from the item's value text, where a "1"
      // means yes.
      const bool yes = valid_item(ctx, e.PreviousItem)
                           ? sc.keys.KeyValue[size_t(e.PreviousItem)] != 0
                           : e.ItemValueText.find('1') != std::string::npos;
      e.FieldBuffer = yes ? "J" : "N";
      r.FieldValue = yes ? 1 : 0;
    } else {
      e.FieldBuffer = fitted(e.ItemText, r.FieldWidth);
    }
  }
  if (f.YesNoActive == 1) {
    // The answer is the one shown, or the question's own key the pointer rests on while its
    // keys are on the screen; the value always goes with the letter.
    find_key_under_pointer(ctx);
    bool yes = right_trimmed(e.FieldBuffer) == "J";
    // A key under the pointer overrules both the lit item and the typed letter.
    if (e.ListOpen > 0 && e.OnKey == 1) {
      yes = sc.keys.KeyValue[size_t(e.KeyUnderPointer)] != 0;
      sc.InputSource = 1;
    }
    e.FieldBuffer = yes ? "J" : "N";
    r.FieldValue = yes ? 1.0f : 0.0f;
  }
  r.FieldText = right_trimmed(e.FieldBuffer);
  // The accepted text becomes the default, so a later Tab gives it again.
  r.DefaultText = r.FieldText;
  if (r.ListMode > 0 && f.YesNoActive != 1) {
    find_key_under_pointer(ctx);
    if (e.OnKey == 1) r.FieldValue = sc.keys.KeyValue[size_t(e.KeyUnderPointer)];
  }
  sc.ExitKeyClass = ExitKeyClass::None;
  finish_field(ctx);
  return true;
}

void show_help(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  if (sc.request.HelpFile.empty() || (sc.HelpNumber == 0 && sc.MetafileNumber == 0)) return;
  // The negative absolute value keeps a repeated call from flipping the sign: 12 with metafile 12
  // becomes -12, and the next call finds them different and leaves -12.
  if (sc.HelpNumber == sc.MetafileNumber) sc.HelpNumber = int16_t(-std::abs(sc.HelpNumber));
  ctx.shell->help_viewer(ctx, 0);
}

// Deleting and inserting keep the buffer's length: what leaves at one place is made up by a blank,
// or the other way round. The arrows can leave the field through key_up and key_down, whose result
// decides between Ended and Done.
Edit editing_key(ProgramContext& ctx, const std::string& key) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;
  const int16_t first = e.FieldFirstCol, last = f.FieldLastCol;
  const bool text = e.FieldKind == 1;
  std::string& b = e.FieldBuffer;
  // The cursor's offset in the buffer, held within the field width so that indexing cannot run
  // past a buffer of that width.
  const size_t at = size_t(std::clamp(e.CursorCol - first, 0, std::max(0, r.FieldWidth - 1)));

  if (key == t.KeyLeft || key == t.KeyRight) {
    // Must come before the cursor moves, since it repaints the cell being left without the cursor
    // colours.
    draw_plain_cell(ctx, e.CursorCol);
    if (key == t.KeyLeft) {
      if (e.CursorCol <= first) return key_up(ctx) ? Edit::Ended : Edit::Done;
      --e.CursorCol;
    } else {
      if (e.CursorCol >= last) return key_down(ctx) ? Edit::Ended : Edit::Done;
      ++e.CursorCol;
    }
    // Makes the next character typed in a number's last column replace the one there instead of
    // shifting the digits.
    if (e.CursorCol != last) f.OverwriteLast = 1;
    return Edit::Done;
  }
  if (key == t.KeyBackspace) {
    if (e.CursorCol <= first) {
      // In a filled last column only that character is blanked and the cursor stays. Elsewhere the
      // character before the cursor goes: "abcde" at offset 2 becomes "acde" and a blank, with the
      // cursor at offset 1.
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
    // Inserting pushes the last character out, so it is refused unless that character is a blank.
    // "abcd" and a blank, at offset 1, becomes "a bcd".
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
    // Just behind the last non-blank, or the last column when the text fills the field.
    e.CursorCol = int16_t(std::min<int>(first + int(right_trimmed(b).size()), last));
    return Edit::Done;
  }
  return Edit::NotEditing;
}

void type_character(ProgramContext& ctx, char c) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const int16_t first = e.FieldFirstCol, last = f.FieldLastCol;
  const int width = r.FieldWidth;
  std::string& b = e.FieldBuffer;
  const bool number = e.FieldKind == 2;

  // The first key replaces the whole old content. A number starts in the last column and grows to
  // the left, a text starts in the first.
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
    // Digits shift left as on a calculator: in width 4, two blanks and "12" followed by 3 give one
    // blank and "123". In a full field the first character drops out.
    if (f.OverwriteLast == 0)
      b = b.substr(1) + c;
    else
      b[size_t(width - 1)] = c;
    f.OverwriteLast = 0;
    return;
  }
  // At the end of a text the bell warns, yet the character still replaces the last one and the
  // cursor stays.
  if (!number && e.CursorCol >= last && width > 1) {
    bell(ctx);
    b[size_t(width - 1)] = c;
    return;
  }
  // The buffer is changed before the drawing, which takes the character from it, and the cursor
  // moves only after its old cell is drawn. Only this path sets KeyDrewItself.
  b[at] = c;
  draw_plain_cell(ctx, e.CursorCol);
  f.KeyDrewItself = 1;
  if (e.CursorCol < last) ++e.CursorCol;
}

}  // namespace screenui::field_edit
