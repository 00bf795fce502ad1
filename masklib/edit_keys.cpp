#include "masklib/edit_keys.h"

#include <algorithm>

#include "devices/keyboard.h"
#include "masklib/choice_lists.h"
#include "masklib/field_drawing.h"
#include "masklib/field_editor.h"
#include "masklib/key_line.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
#include "platform/machine.h"

namespace masklib {
namespace {

enum Scan : int32_t {
  kF1 = 0x3B,
  kHome = 0x47,
  kUp = 0x48,
  kPgUp = 0x49,
  kLeft = 0x4B,
  kRight = 0x4D,
  kEnd = 0x4F,
  kDown = 0x50,
  kPgDn = 0x51,
  kIns = 0x52,
  kDel = 0x53,
  kCtrlRight = 0x74,
};

void set_exit(MaskContext& ctx, MaskExitClass c) {
  ctx.editor.exit_class = exit_number(c);
}

void help_key(MaskContext& ctx) {
  hide_pointer(ctx);
  const MaskFieldRequest& r = ctx.request;
  set_exit(ctx, MaskExitClass::Help);
  if (r.help_number[0] == 0 && r.help_number[1] == 0) return;
  const int32_t bottom = ctx.screen.rows;
  draw_field_flat(ctx, bottom, 1, " HILFE=F1 ", 10);
  draw_field_text(ctx, bottom, 8, "F1", 2, 1, 0);
  draw_screen_border(ctx);
  if (ctx.work.hooks.show_field_help) ctx.work.hooks.show_field_help(ctx);
  draw_field_3d(ctx, bottom, 1, " HILFE=F1 ", 10);
  draw_field_text(ctx, bottom, 8, "F1", 2, 0, 0);
  set_exit(ctx, MaskExitClass::Help);
}

// Up (step -1) or Down (step +1): in a field without a list, or with a list of drawn
// entries, the field is left; otherwise the list cursor moves and the field is left only
// when there is no entry to move to.
void arrow_key(MaskContext& ctx, int32_t step, std::string& text, int32_t length) {
  const int32_t m = ctx.editor.arrow_mode;
  const int32_t leave = step < 0 ? 4 * m + 2 : 3 * m + 4;
  const int32_t kind = ctx.request.list_kind;
  if (kind == 0 || kind == 5 || move_choice_cursor(ctx, step, text, length))
    ctx.editor.exit_class = leave;
}

// ESC ends the field, except that ESC from the keyboard (no button down) ends the marking
// of a multi-choice list with class 0; that is no ESC of the field, so the confirm dialog
// does not follow. When no input can come any more ESC always ends the field.
void escape_key(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  if (r.list_kind == 4 && ctx.screen.key_line_state == 0 && !ctx.machine.input_ended()) {
    set_exit(ctx, MaskExitClass::Accepted);
    if (r.current >= 1 && r.current <= r.entry_count)
      draw_edit_cursor(ctx, r.entry_row[size_t(r.current)], r.entry_column[size_t(r.current)],
                       r.entry_width, 11, 1);
    r.current = 0;
    ctx.work.confirm.esc_flag = 0;
    return;
  }
  set_exit(ctx, MaskExitClass::Esc);
}

}  // namespace

bool is_hotkey_scan(int32_t scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
         (scan >= 0x2C && scan <= 0x32) || (scan >= 0x78 && scan <= 0x82);
}

void handle_edit_key(MaskContext& ctx, std::string& text, int32_t length) {
  EditorState& e = ctx.editor;
  ScreenSettings& s = ctx.screen;
  const bool extended = (e.key & 0xFF) == 0;
  const int32_t value = extended ? s.last_scan : (e.key & 0xFF);
  if (extended) {
    s.hotkey = value;
    if (is_hotkey_scan(value)) return;
    s.hotkey = 1;
  } else {
    s.hotkey = 0;
  }
  set_exit(ctx, MaskExitClass::Unchanged);
  const int32_t kind = ctx.request.list_kind;
  if (extended) {
    switch (value) {
      case kRight:
        step_cursor(ctx, 1, length);
        return;
      case kLeft:
        step_cursor(ctx, 2, length);
        return;
      case kIns:
        edit_line_key(ctx, 1, text, length);
        return;
      case kDel:
        edit_line_key(ctx, 2, text, length);
        return;
      case kPgDn:
        set_exit(ctx, MaskExitClass::PageForward);
        return;
      case kPgUp:
        set_exit(ctx, MaskExitClass::PageBack);
        return;
      case kUp:
        arrow_key(ctx, -1, text, length);
        return;
      case kDown:
        arrow_key(ctx, +1, text, length);
        return;
      case kHome:
        e.cursor = 1;
        return;
      case kEnd:
        e.cursor = length;
        return;
      case kF1:
        help_key(ctx);
        return;
      case 0x1B:
        escape_key(ctx);
        return;
      case kCtrlRight:
        if (e.text_field == 1) {
          const std::string t = padded(text, length);
          const size_t last = t.find_last_not_of(' ');
          e.cursor = last == std::string::npos ? 1 : std::min(length, int32_t(last) + 2);
          return;
        }
        break;
      default:
        break;
    }
    beep(ctx, 1);
    return;
  }
  switch (value) {
    case 13:
      set_exit(ctx, MaskExitClass::Accepted);
      return;
    case 8:
      edit_line_key(ctx, 3, text, length);
      return;
    case 9:
      set_exit(ctx, MaskExitClass::TakeDefault);
      return;
    case 0x1B:
      escape_key(ctx);
      return;
    case '+':
      if (e.text_field == 0) {
        set_exit(ctx, MaskExitClass::TakeDefault);
        return;
      }
      break;
    default:
      break;
  }
  if (kind == 2)
    beep(ctx, 1);
  else
    set_exit(ctx, MaskExitClass::Typed);
}

void step_cursor(MaskContext& ctx, int32_t mode, int32_t length) {
  EditorState& e = ctx.editor;
  const bool multi = ctx.request.list_kind == 4;
  if (mode == 1) {
    if (e.cursor < length && !multi)
      e.cursor += 1;
    else
      set_exit(ctx, MaskExitClass::Forward);
    return;
  }
  if (e.cursor != 1 && !multi)
    e.cursor -= e.cursor > length ? 2 : 1;
  else
    set_exit(ctx, MaskExitClass::Back);
}

void edit_line_key(MaskContext& ctx, int32_t mode, std::string& text, int32_t length) {
  EditorState& e = ctx.editor;
  if (text.size() < size_t(length)) text.resize(size_t(length), ' ');
  const size_t n = size_t(length);
  if (mode == 1) {
    // Insert: only into a blank last position; a cursor behind the end inserts nothing.
    if (text[n - 1] != ' ' || e.cursor > length) {
      beep(ctx, 1);
    } else {
      const size_t at = size_t(std::max(1, e.cursor) - 1);
      text = text.substr(0, at) + ' ' + text.substr(at, n - 1 - at);
    }
  } else if (mode == 2) {
    if (e.cursor >= 1 && e.cursor <= length) {
      const size_t at = size_t(e.cursor - 1);
      text = text.substr(0, at) + text.substr(at + 1) + ' ';
    }
  } else {
    if (e.cursor <= 1) {
      beep(ctx, 1);
    } else {
      e.cursor = std::min(e.cursor, length);
      // The character before the cursor position goes; behind a right-justified number
      // that is the one left of the visible cursor.
      const size_t at = size_t(e.cursor - 1);
      text = text.substr(0, at - 1) + text.substr(at) + ' ';
      e.cursor -= 1;
      if (e.cursor == 1) devices::key_flush(ctx.machine);
    }
  }
  text.resize(n, ' ');
  draw_in_edit_colours(ctx, text, length);
  follow_field_text(ctx, text, length);
}

}  // namespace masklib
