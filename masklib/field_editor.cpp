/*
 * Runs the input of one mask field as a loop over steps: redraw, show the cursor, wait for an
 * event, act on the key, store a character, end. The key, cursor and exit class travel in
 * ctx.editor, the choice list in ctx.request, and pointer and hotkey events in ctx.screen, where
 * they outlive the field and steer the next ones. When a list action is pending, edit_mask_field
 * can return in the middle of an edit, and the next call continues from there. The helpers store
 * and check characters and redraw the field through draw_text_small.
 */
#include "masklib/field_editor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "masklib/choice_lists.h"
#include "masklib/edit_keys.h"
#include "masklib/field_drawing.h"
#include "masklib/input_events.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/text_routines.h"

namespace masklib {
namespace {

constexpr int32_t kTyped = exit_number(MaskExitClass::Typed);

// A field starting at column 76 of the last row; it ends with PageBack where others end with
// Forward.
bool on_key_line_field(const MaskContext& ctx, int32_t start_column, int32_t row) {
  return start_column == 76 && row == ctx.screen.rows;
}

// Where the editor goes next.
enum class Step { Redraw, Cursor, Wait, PickerAndChars, End, EarlyEnd, Finish };

// Calling this twice restores the colours, so the swap at the start of a one-character field needs
// exactly one more at its end.
void swap_edit_colours(MaskContext& ctx) {
  std::swap(ctx.screen.colour[5], ctx.screen.colour[6]);
}

}  // namespace

void draw_in_edit_colours(MaskContext& ctx, const std::string& text, int32_t count) {
  const ScreenSettings& s = ctx.screen;
  draw_text_small(ctx, ctx.editor.row, ctx.editor.start_column, text, count, s.colour[5],
                  s.colour[6]);
}

// Foreground and background are the reverse of the edit colours. Drawn over a single cell of the
// edited field, this is what shows the cursor.
void draw_in_rest_colours(MaskContext& ctx, int32_t row, int32_t column, const std::string& text,
                          int32_t count) {
  const ScreenSettings& s = ctx.screen;
  draw_text_small(ctx, row, column, text, count, s.colour[6], s.colour[5]);
}

void draw_edit_cursor(MaskContext& ctx, int32_t row, int32_t column, int32_t width, int32_t colour,
                      int32_t mode) {
  const MaskFieldRequest& r = ctx.request;
  // Mode 1 draws without conditions. The other modes keep quiet where draw_text_small does, except
  // that the list position counts only while the list is on the screen.
  if (mode != 1) {
    if (row == ctx.screen.rows) return;
    if (r.list_kind == 3 || r.list_kind == 4 || r.list_kind > 5) return;
    if (ctx.work.list_shown && r.list_column == column && r.list_row == row) return;
  }
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, column, width, left, right, row, top, bottom);
  // Modes 0 and 2 widen the outline by one pixel on the left and right; mode 1 keeps to the cells.
  const int32_t e = std::abs(mode - 1);
  draw_frame_lines(ctx, left - e, top, right + e, bottom, colour, 4);
}

// Text fields overwrite at the cursor and move right. Number fields do the same while the cursor
// is inside, but with the cursor at length + 1 digits enter from the right like on a calculator.
// Text is first brought to at least length characters so that the indexing holds.
void store_typed_char(MaskContext& ctx, std::string& text, int32_t length) {
  EditorState& e = ctx.editor;
  const char c = char(e.key & 0xFF);
  if (text.size() < size_t(length)) text.resize(size_t(length), ' ');
  // One-character fields and fields with a choice list stay silent, since reaching the end is
  // normal there.
  const bool may_beep = length > 1 && ctx.request.list_kind == 0;
  if (e.text_field == 1) {
    const int32_t pos = std::clamp(e.cursor, 1, length);
    draw_text_small(ctx, e.row, e.start_column + pos - 1, std::string(1, c), 1,
                    ctx.screen.colour[5], ctx.screen.colour[6]);
    text[size_t(pos - 1)] = c;
    e.cursor = pos + 1;
    // The cursor of a text field never stays behind the last cell. With length 5, a character
    // typed at 5 is stored, the cursor goes back to 5, and the next one replaces it.
    if (e.cursor > length) {
      if (may_beep) beep(ctx, 1);
      e.cursor = length;
    }
    return;
  }
  if (e.cursor >= 1 && e.cursor <= length) {
    text[size_t(e.cursor - 1)] = c;
    e.cursor += 1;
  } else if (text[0] != ' ') {
    // Entered from the right and full: the last digit is replaced.
    if (may_beep) beep(ctx, 1);
    text[size_t(length - 1)] = c;
  } else {
    // Shifts one place left to free the last cell: with length 4, "  12" becomes " 12 ", and
    // typing 3 then gives " 123". An already blank last cell needs no shift.
    if (text[size_t(length - 1)] != ' ') text = text.substr(1, size_t(length - 1)) + ' ';
    text[size_t(length - 1)] = c;
  }
  draw_in_edit_colours(ctx, text, length);
}

// Keeps the characters before position, pushes them to the right edge and blanks the rest. With
// length 6 and position 4, "123456" becomes "   123"; position 1 empties the field. The cursor
// ends at length + 1, so store_typed_char takes the next digits from the right.
void right_justify_number(MaskContext& ctx, std::string& text, int32_t length, int32_t position) {
  if (text.size() < size_t(length)) text.resize(size_t(length), ' ');
  const int32_t k = std::max(0, std::min(length, position) - 1);
  text = std::string(size_t(length - k), ' ') + text.substr(0, size_t(k));
  draw_in_edit_colours(ctx, text, length);
  ctx.editor.cursor = length + 1;
}

// Judges one character, not the number it forms. A comma counts as a decimal point, and J and N of
// a yes/no field become 1 and 0. A rejected key is left unchanged.
void check_number_char(MaskContext& ctx, int32_t& rejected) {
  EditorState& e = ctx.editor;
  char c = char(e.key & 0xFF);
  rejected = 0;
  if (c == ',') c = '.';
  bool ok;
  if (ctx.request.yes_no == 1) {
    if (c == 'J' || c == 'j') c = '1';
    if (c == 'N' || c == 'n') c = '0';
    ok = c == '0' || c == '1';
  } else {
    ok = std::string_view("0123456789+-eE").find(c) != std::string_view::npos ||
         (c == '.' && e.integer_field == 0);
  }
  if (!ok) {
    beep(ctx, 1);
    rejected = 1;
    return;
  }
  // Only the low byte is replaced; the other bits of the key code stay.
  e.key = (e.key & ~0xFF) | uint8_t(c);
}

void reset_field_request(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  // This test and the one for kind 4 read list_kind, so it must not be cleared before them.
  if (r.list_kind != 0) {
    r.list_action = 0;
    r.first_visible = 0;
    r.drag_mode = 0;
    r.hover = 0;
    r.selected = 0;
    r.total = 0;
    r.scroll = 0;
    for (int32_t i = 1; i <= MaskFieldRequest::kEntries; ++i) {
      r.entry_disabled[size_t(i)] = 0;
      ctx.choices.second[size_t(i)] = std::string(50, ' ');
      // The marks of a text field are spared here and are still there to be packed below.
      if (ctx.editor.text_field == 0) r.entry_mark[size_t(i)] = 0;
    }
    // A multi-choice list leaves its marks packed for the caller.
    if (r.list_kind == 4) {
      EntryMarks marks{};
      const int32_t count = std::clamp(r.entry_count, 0, MaskFieldRequest::kEntries);
      for (int32_t i = 1; i <= count; ++i) marks[size_t(i)] = r.entry_mark[size_t(i)];
      pack_choice_marks(ctx, 1, 2, marks, count);
    }
    r.current = 1;
  }
  r.list_kind = 0;
  r.yes_no = 0;
  r.geometry = 0;
  r.help_number = {0, 0};
  r.picker = 0;
  r.picker_state = {0, 0};
  ctx.choices.key_letters = "   ";
  ctx.screen.reserved_53_56.fill(255);
  ctx.work.list_shown = false;
}

// edit_text receives the edited value; the result is in ctx.editor.exit_class. If list_action is
// above 0 on return, the edit is not over: call again with the same edit_text and position.
void edit_mask_field(MaskContext& ctx, int32_t cursor_column, int32_t start_column,
                     std::string& edit_text, const std::string& field_text, int32_t length,
                     int32_t row) {
  EditorState& e = ctx.editor;
  ScreenSettings& s = ctx.screen;
  MaskFieldRequest& r = ctx.request;
  EditorWork& w = ctx.work;
  if (length < 1) throw RunStop("*F*EDIT: NCH<1");
  if (edit_text.size() < size_t(length)) edit_text.resize(size_t(length), ' ');
  const std::string field = padded(field_text, length);
  auto field_exit = [&] {
    return exit_number(on_key_line_field(ctx, start_column, row) ? MaskExitClass::PageBack
                                                                 : MaskExitClass::Forward);
  };
  auto in_field = [&](int32_t column, int32_t at_row) {
    return at_row == row && column >= start_column && column <= start_column + length - 1;
  };

  Step step = Step::Redraw;
  // A pending list action means an earlier call left in mid-edit. The set-up is skipped, so
  // cursor, freshness and swapped colours carry on; running it again would lose the typed text.
  if (r.list_action == 1 || r.list_action == 2) {
    step = Step::Cursor;
  } else if (r.list_action > 2) {
    step = Step::Wait;
  } else {
    // 2: a fresh edit.
    w.waited = false;
    ctx.choices.key_letters = "   ";
    e.start_column = start_column;
    e.end_column = start_column + length - 1;
    e.row = row;
    // The cursor counts from 1 inside the field: start column 10 and cursor column 12 give 3.
    e.cursor = cursor_column - start_column + 1;
    // 1 lets the first typed character replace the old value, 2 keeps the value. A negative number
    // left by a paste starts at 2.
    e.fresh = e.fresh < 0 ? 2 : 1;
    if (length == 1) swap_edit_colours(ctx);
    // 3: after a pointer event the fields end at once until the one the pointer is on.
    // A title click ends one field only: its hotkey code stays, the next field waits.
    if (w.title_click_spent) {
      w.title_click_spent = false;
      s.input_mode = 1;
    }
    bool go_on = true;
    // input_mode 2 and above is an event still on its way. The field where it happened goes on;
    // another field goes on only if the pointer is in it and no hotkey waits, otherwise it ends at
    // once and passes the event along.
    if (s.input_mode >= 2 && !in_field(s.edit_column, s.edit_row))
      go_on = in_field(s.pointer_column, s.pointer_row) && s.hotkey <= 1;
    if (!go_on) {
      e.exit_class = field_exit();
      r.picker = 0;
      step = Step::EarlyEnd;
    } else {
      bool pasted = false;
      if (s.input_mode == 3) {
        // 4: the copy gesture's field comes back: copy again, the paste is pending.
        if (s.copy_length > 0)
          draw_in_rest_colours(ctx, s.edit_row, s.edit_column, w.copy.text, s.copy_length);
        s.edit_column = s.pointer_column;
        s.edit_row = s.pointer_row;
        w.copy.copied_kind = e.text_field;
        w.copy.text = padded(padded(field, length), 80);
        s.copy_length = std::min(length, 80);
        s.input_mode = 4;
      } else if (s.input_mode == 4) {
        // 5: the paste target.
        e.fresh = -1;
        s.input_mode = 1;
        // Text goes only into text fields and numbers only into number fields. After the beep the
        // field is edited normally with its own value.
        if (e.text_field != w.copy.copied_kind) {
          beep(ctx, 1);
        } else {
          // A longer copy is cut to the field.
          const int32_t n = std::min(s.copy_length, length);
          edit_text = padded(w.copy.text.substr(0, size_t(n)), length);
          draw_in_rest_colours(ctx, s.edit_row, s.edit_column, w.copy.text, s.copy_length);
          show_choice_list(ctx, 1);
          draw_in_edit_colours(ctx, edit_text, length);
          follow_field_text(ctx, edit_text, length);
          // Keeps the block below from putting the old value back over the pasted text.
          pasted = true;
          step = Step::Cursor;
        }
      }
      if (!pasted) {
        // 6, 7.
        edit_text = field;
        // A click coming from another field onto a yes/no field flips it without waiting: '1'
        // gives |1 - 1| = 0 and '0' gives |0 - 1| = 1. Setting input_mode to 1 makes the following
        // fields wait again.
        if (r.yes_no == 1 && s.input_mode == 2 && !in_field(s.edit_column, s.edit_row)) {
          s.input_mode = 1;
          const int32_t pos = std::clamp(e.cursor, 1, length);
          char& c = edit_text[size_t(pos - 1)];
          c = char('0' + std::abs(c - '1'));
          e.exit_class = 0;
          step = Step::EarlyEnd;
        }
      }
    }
  }

  for (;;) {
    switch (step) {
      case Step::Redraw: {
        // 8: the whole field in edit colours with its outline, and the list.
        hide_pointer(ctx);
        // After the help key the exit class is still Help, and the list is left as it is.
        if (e.exit_class != exit_number(MaskExitClass::Help))
          show_choice_list(ctx, w.pending_list_mode);
        // A special list mode holds for one redraw only.
        w.pending_list_mode = 1;
        const int32_t kind = r.list_kind;
        const bool foreign_multi =
            kind == 4 && !(r.list_column == start_column && r.list_row == row);
        // Kind 4 stops the field's drawing routines. If that list belongs to another position, the
        // kind is set to 0 while this field is drawn, then restored.
        if (foreign_multi) r.list_kind = 0;
        draw_in_edit_colours(ctx, edit_text, length);
        draw_edit_cursor(ctx, row, start_column, length, 1, 0);
        if (foreign_multi) r.list_kind = kind;
        step = Step::Cursor;
        break;
      }
      case Step::Cursor: {
        // 9, 10.
        e.exit_class = 0;
        // A number field's cursor may stand at length + 1; it is shown in the last cell.
        const int32_t pos = std::clamp(e.cursor, 1, length);
        if (r.list_kind != 2)
          draw_in_rest_colours(ctx, row, start_column + pos - 1,
                               std::string(1, edit_text[size_t(pos - 1)]), 1);
        draw_frame_lines(ctx, s.x_min, s.y_min, s.x_max, s.y_max, 3, 4);
        draw_frame_lines(ctx, s.x_min + 1, s.y_min + 1, s.x_max - 1, s.y_max, 3, 4);
        step = Step::Wait;
        break;
      }
      case Step::Wait: {
        // 11, 12.
        wait_edit_event(ctx, e.key, edit_text, length);
        w.waited = true;
        if (r.list_action > 0) {
          if (r.picker == 1) {
            step = Step::PickerAndChars;
            break;
          }
          // Leaves without the closing steps, so a one-character field keeps its colours swapped
          // until a later call finishes it.
          return;
        }
        // Cleared before the key is handled, so a code of 2 or more below comes from this key.
        s.hotkey = 0;
        if (s.input_mode >= 2) {
          step = Step::End;
          break;
        }
        const int32_t pos = std::clamp(e.cursor, 1, length);
        // The cursor cell goes back to edit colours before the key acts, since the key may move
        // the cursor and leave a reversed cell behind.
        draw_text_small(ctx, row, start_column + pos - 1,
                        std::string(1, edit_text[size_t(pos - 1)]), 1, s.colour[5], s.colour[6]);
        draw_edit_cursor(ctx, row, start_column, length, 1, 0);
        if (e.text_field == 0 && (e.key & 0xFF) == ',') e.key = (e.key & ~0xFF) | '.';
        handle_edit_key(ctx, edit_text, length);
        if (r.list_action > 0) {
          if (r.picker == 1) {
            step = Step::PickerAndChars;
            break;
          }
          return;
        }
        // The hotkey is turned into an event like a click from this field. The following fields
        // then end at once until a button takes the code.
        if (s.hotkey >= 2) {
          s.edit_column = start_column;
          s.edit_row = row;
          s.input_mode = 2;
          e.exit_class = field_exit();
          step = Step::End;
          break;
        }
        if (e.exit_class < 0) {
          const bool help = e.exit_class == exit_number(MaskExitClass::Help);
          // A key that ends nothing, such as a cursor move, counts as editing the old value, so
          // the next character no longer wipes it. Help leaves this open.
          if (!help) e.fresh = 2;
          step = help ? Step::Redraw : Step::Cursor;
          break;
        }
        step = Step::PickerAndChars;
        break;
      }
      case Step::PickerAndChars: {
        // 13.
        if (r.picker == 1) {
          int32_t result = 0;
          auto pick = [&] {
            if (w.hooks.pick_takeover_value)
              w.hooks.pick_takeover_value(ctx, edit_text, length, result);
            else
              beep(ctx, 1);
          };
          // With a list action pending the picker runs and the field waits again, whatever the
          // result.
          if (r.list_action > 0) {
            pick();
            step = Step::Wait;
            break;
          }
          // Accepting a picker field opens the picker first. A result above 0 redraws and goes on
          // editing; with 0 the field ends as accepted.
          if (e.exit_class == 0) {
            if (ctx.choices.key_letters == "LL ") ctx.choices.key_letters = "   ";
            pick();
            if (result == 2) w.pending_list_mode = 2;
            if (result > 0) {
              step = Step::Redraw;
              break;
            }
          }
        }
        // Typed is the largest class, so every class below it, TakeDefault included, ends the
        // field.
        if (e.exit_class < kTyped) {
          hide_pointer(ctx);
          step = Step::End;
          break;
        }
        const char c = char(e.key & 0xFF);
        if (e.text_field == 0) {
          if (c == ' ') {
            right_justify_number(ctx, edit_text, length, e.cursor);
            step = Step::Cursor;
            break;
          }
          // Picker fields skip the character check, which lets the letter L reach the test further
          // down.
          if (r.picker != 1) {
            int32_t rejected = 0;
            check_number_char(ctx, rejected);
            if (rejected == 1) {
              step = Step::Cursor;
              break;
            }
          }
          // The digit must equal the whole part of an enabled entry's value: '3' matches 3.0.
          // Otherwise the key is dropped without a beep.
          if (r.list_kind == 3) {
            const int32_t d = (e.key & 0xFF) - '0';
            bool found = false;
            for (int32_t i = 1; i <= r.entry_count && !found; ++i)
              found = int32_t(r.entry_value[size_t(i)]) == d && r.entry_disabled[size_t(i)] == 0;
            if (!found) {
              step = Step::Cursor;
              break;
            }
          }
        }
        // The first character replaces the old value. A number field is emptied and filled from
        // the right. A text field keeps its first character until the new one is stored: with the
        // cursor at 1, "HELLO" and A give "H    ", then "A    ".
        if (e.fresh == 1) {
          if (e.text_field == 1) {
            edit_text = padded(edit_text.substr(0, 1), length);
            draw_in_edit_colours(ctx, edit_text, length);
          } else {
            right_justify_number(ctx, edit_text, length, 1);
          }
          e.fresh = 2;
        }
        store_typed_char(ctx, edit_text, length);
        follow_field_text(ctx, edit_text, length);
        highlight_choice_entry(ctx);
        const char typed = char(e.key & 0xFF);
        // The step stays PickerAndChars, so the loop comes straight back here and class 0 opens
        // the picker.
        if (r.picker == 1 && (typed == 'L' || typed == 'l')) {
          e.exit_class = 0;
          break;  // back to the picker with class 0
        }
        // One valid digit is a complete choice for this list kind, so the field ends as accepted
        // without Enter.
        if (r.list_kind == 3) {
          e.exit_class = 0;
          hide_pointer(ctx);
          step = Step::End;
          break;
        }
        step = Step::Cursor;
        break;
      }
      case Step::End:
        // 14.
        show_choice_list(ctx, 0);
        if (e.exit_class == exit_number(MaskExitClass::Forward)) {
          hide_pointer(ctx);
          draw_in_rest_colours(ctx, row, start_column, field, length);
          draw_edit_cursor(ctx, row, start_column, length, 2, 0);
        }
        if (s.input_mode == 3) {
          // field is the text passed in at the call, padded or cut to the buffer's 80 characters.
          w.copy.text = padded(field, 80);
          w.copy.copied_kind = e.text_field;
          s.copy_length = std::min(length, 80);
        }
        step = Step::Finish;
        break;
      // For fields that end without waiting for an event: the redraw and the copy of a normal end
      // are left out.
      case Step::EarlyEnd:
        // 15.
        show_choice_list(ctx, 0);
        step = Step::Finish;
        break;
      case Step::Finish:
        // 16.
        if (r.requested_list_kind < 0 && r.list_kind == 4 && e.exit_class != 0 && w.waited)
          swap_screen_page(ctx, 1);
        draw_edit_cursor(ctx, row, start_column, length, 2, 0);
        // Undoes the swap made at the start; both kinds of end pass through here.
        if (length == 1) swap_edit_colours(ctx);
        // With an event still on its way the freshness stays for the next field to read.
        if (s.input_mode == 1) e.fresh = 0;
        return;
    }
  }
}

}  // namespace masklib
