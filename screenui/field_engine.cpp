// The field engine of codes 8 and 9: the set-up of a text or number field and of a yes/no
// question, the key loop until the field is accepted or left, and the small text and item
// helpers the engine's files share.
#include "screenui/field_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/field_edit.h"
#include "screenui/field_keys.h"
#include "screenui/field_lists.h"
#include "screenui/number_format.h"
#include "screenui/pulldown_keys.h"

namespace screenui {
namespace field_edit {

// Cuts or pads to exactly width characters: "AB" with width 4 becomes "AB" and two blanks. A
// negative width counts as 0.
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

// For "Menge ##.#" the mask is "##.#". Anything after the first "#" belongs to it, and a format
// without "#" gives an empty mask.
std::string field_mask(const ProgramContext& ctx) {
  const std::string& format = ctx.common.request.FieldFormat;
  const size_t at = format.find('#');
  return at == std::string::npos ? std::string() : format.substr(at);
}

// False means that the value did not fit the mask, so the caller must look at the result before
// using text.
bool format_value(const ProgramContext& ctx, float value, std::string& text) {
  int16_t overflow = 0;
  format_number(field_mask(ctx), value, text, overflow);
  return overflow == 0;
}

// Both limits are needed: ItemCount ends the list, and kItems keeps the index inside the table's
// arrays. Loops over the items use this as their end test.
bool valid_item(const ProgramContext& ctx, int i) {
  return i >= 1 && i <= ctx.common.request.ItemCount && i < PulldownKeyTable::kItems;
}

bool locked(const ProgramContext& ctx, int i) {
  // A number outside the list counts as not locked, so a caller that goes on to index the table
  // must test valid_item as well.
  return valid_item(ctx, i) && ctx.common.keys.KeyLocked[size_t(i)] != 0;
}

int16_t column_of(float col) {
  return int16_t(std::clamp<int>(runtime::cint(col), 1, 80));
}

namespace {

// One BIOS timer tick in seconds.
constexpr double kTick = 1.0 / 18.2;

bool is_extended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

// Each turn reads one key and tries it in a fixed order: multiple choice, accepting keys, leaving
// keys, editing keys, then plain characters. A branch that has used up its key continues, which
// skips the matching and redrawing at the end of the loop.
void field_input_loop(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const KeyTexts& t = sc.key_texts;

  for (;;) {
    if (e.CursorCol > 80) e.CursorCol = 80;
    field_read_key(ctx);
    // f.Key keeps the key as it was read, while the local copy may be turned into Enter below.
    f.Key = f.ReadKey;
    f.KeyDrewItself = 0;
    std::string key = f.Key;
    // An empty key (nothing the field takes) changes nothing and is not drawn.
    if (key.empty()) continue;
    const bool number = e.FieldKind == 2;
    const bool multiple = r.ListMode == 4;

    if (number && (key == "L" || key == "l")) {
      // The L is left in DefaultText for the caller and the key becomes Enter, so the field ends
      // through accept. With both kinds at -1 there is nothing to ask for, and two tones answer.
      if (r.ValueKinds1 != -1 || r.ValueKinds2 != -1) {
        r.DefaultText = "L";
        key = t.KeyEnter;
      } else {
        ctx.machine.speaker().tone(800, 2 * kTick);
        ctx.machine.speaker().tone(600, 3 * kTick);
        continue;
      }
    }
    // match_buffer and equals_an_item compare the buffer with item texts padded to FieldWidth, so
    // a shorter buffer would not match.
    if (!number && !multiple && int(e.FieldBuffer.size()) < r.FieldWidth)
      e.FieldBuffer.resize(size_t(r.FieldWidth), ' ');

    if (multiple) {
      const bool toggle_key =
          (key == t.KeyEnter && sc.pointer.PtrEvent < 2) || key == t.KeyPlus || key == t.KeyTab;
      if (toggle_key) {
        find_key_under_pointer(ctx);
        // With a pointing device the toggle needs the pointer on an item. Without one it works on
        // the item under the list cursor.
        if (e.OnKey == 1 || sc.pointer.PtrDevice == 0) {
          toggle_mark(ctx);
          continue;
        }
      }
      find_key_under_pointer(ctx);
      // Esc without a pointer event is turned into Enter here, so in a multiple choice it saves
      // the marks and accepts instead of leaving.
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
      // Some scan codes of the first range belong to no letter; they are ignored.
      if (uint8_t(key[1]) <= 0x32 && alt_key_letter(key) == 0) continue;
      // An Alt key ends the field as Down would, with the key kept in PendingHotkey for whoever
      // handles it next.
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
      // The buffer goes back to the field's text before finish_field runs, so typed but unaccepted
      // characters are gone by then.
      e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
      finish_field(ctx);
    };
    if (ended) {
      end_field();
      return;
    }
    // A field on the key line takes no characters; just the accepting, help and leaving keys above
    // work there.
    if (e.FieldLine >= sc.pointer.TextRows) continue;

    // Empty keys were skipped at the top of the loop, so key[0] exists.
    const bool control = key.size() != 1 || uint8_t(key[0]) < 0x20;
    if (multiple) {
      if (control || key[0] == ' ') continue;
      search_by_letter(ctx, key[0]);
      track_pointer_over_keys(ctx);
      continue;
    }
    // These lists let the user type but not edit, so the cursor and deleting keys are dropped
    // before editing_key sees them.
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
        // A blank drops everything from the cursor on and moves the rest to the right edge. With
        // first column 10, width 6, "123456" and the cursor in column 13, cut is 3 and the buffer
        // becomes three blanks and "123".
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
      // Matching comes first, since it may move the pointer off the list before the keys under it
      // are tracked.
      match_buffer(ctx);
      track_pointer_over_keys(ctx);
    }
    if (f.KeyDrewItself == 0)
      redraw_field_text(ctx);
    else
      draw_cursor_cell(ctx);

    // In this mode a complete item text or value is taken at once, as if Enter had followed. If
    // accept refuses it, reading goes on.
    if (r.ListMode == 3 && equals_an_item(ctx)) {
      if (accept(ctx, t.KeyEnter)) return;
    }
  }
}

// Brings the request into a consistent state, shows the field, and then either returns (draw pass)
// or runs the key loop. The caller must have set FieldFirstCol, FieldLastCol, FieldWidth,
// FieldKind, CursorCol and FieldBuffer.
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
  // The sign is saved before the next line removes it; key_up and key_down read -1 as wrap-around.
  f.ListSign = int16_t(r.ListMode > 0 ? 1 : r.ListMode < 0 ? -1 : 0);
  r.ListMode = int16_t(std::abs(r.ListMode));
  if (r.ListMode == 0) r.SCROLL = 0;
  if (r.SCROLL > 0) {
    // All entries fit, so the scroll list becomes a plain one: 10 lines for 7 entries shrink to 7,
    // and the list gets two columns narrower. With SCROLL now 0, another pass over the same
    // request does not narrow it again.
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
  // With the hotkeys at 0, the letter search compares item texts from their first character.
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
  // Cells count from 1, so 0 means that the pointer is on no cell.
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
    // This runs before the set-up fills KeyRow and KeyCol from ListRow and ListCol, so the table's
    // places count only when the caller laid out the items.
    const bool at_field = r.OwnLayout ? sc.keys.KeyRow[1] == row && sc.keys.KeyCol[1] == col
                                      : r.ListRow == row && r.ListCol == col;
    if (at_field) f.DrawAtSetup = 0;
  }
  // The test above needs the caller's ListMode, so it is cleared last. It stays 0 after the draw
  // pass, and the caller must set it again for the input pass.
  if (sc.MK == 1) sc.request.ListMode = 0;
}

}  // namespace
}  // namespace field_edit

using namespace field_edit;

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
  // The width follows the clamped columns, not FieldLength: a field of 10 from column 75 ends in
  // column 80 and has width 6.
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
  // Positions count from 1. "Menge ###" has its first "#" at 7 and length 9, so with FieldCol 20
  // the field covers columns 26 to 28.
  const int first = hash == std::string::npos ? length : int(hash) + 1;
  e.FieldFirstCol = column_of(r.FieldCol + float(first - 1));
  f.FieldLastCol = int16_t(
      std::clamp<int>(runtime::cint(r.FieldCol + float(length - 1)), int(e.FieldFirstCol), 80));
  r.FieldWidth = int16_t(f.FieldLastCol - e.FieldFirstCol + 1);
  e.FieldKind = 2;

  // The question is run as a one-character text field with a list of two items, whose values 1 and
  // 0 are what match_buffer looks for after translating J and N.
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
    // The two keys stand beside the field whatever layout the previous field's keys had.
    r.OwnLayout = 0;
    r.FieldLength = 1;
    f.YesNoActive = 1;
    r.FieldText = r.FieldValue == 0 ? "N" : "J";
    if (sc.InputSource == 1) {
      const int16_t row = int16_t(runtime::cint(r.FieldRow)), col = column_of(r.FieldCol), mode = 0,
                    none = 0;
      draw_coloured_text(ctx, row, col, r.FieldFormat, mode, none, none);
    }
    // edit_field must see just the answer's cell, not the whole format. FieldCol and FieldLength
    // keep these values after the return.
    r.FieldCol = float(f.FieldLastCol);
    // In the draw pass the question shows no list.
    if (sc.MK == 1) r.ListMode = 0;
    edit_field(ctx);
    // The answer is yes or no: a proposal other than 0 stands for yes.
    r.FieldValue = r.FieldValue != 0 ? 1.0f : 0.0f;
    // Cleared after edit_field, whose key loop depends on it. Left at 1, it would make the next
    // text field match its list as a yes/no question.
    f.YesNoActive = 0;
    r.YesNo = 0;
    r.ListMode = 0;
    return;
  }

  float value = r.FieldValue;
  int16_t overflow = 0;
  format_number(field_mask(ctx), value, r.FieldText, overflow);
  e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
  // Numbers are entered from the right, so the cursor starts in the last column, whereas
  // edit_field starts it in the first.
  e.CursorCol = f.FieldLastCol;
  field_input_setup(ctx);
}

}  // namespace screenui
