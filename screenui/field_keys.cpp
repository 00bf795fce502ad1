#include "screenui/field_keys.h"

#include <cmath>

#include "devices/keyboard.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/field_engine.h"
#include "screenui/field_lists.h"
#include "screenui/key_line.h"
#include "screenui/number_format.h"
#include "screenui/pointer_events.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"
#include "screenui/start_screen.h"

namespace screenui {

namespace {

std::string extended(char scan) {
  return std::string{'\0', scan};
}

bool is_extended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

int scan_of(const std::string& key) {
  return static_cast<unsigned char>(key[1]);
}

bool is_alt_key(const std::string& key) {
  if (!is_extended(key)) return false;
  const int s = scan_of(key);
  return (s >= 0x10 && s <= 0x32) || (s >= 0x78 && s <= 0x82);
}

// The next key of the keyboard buffer as the programs' key texts have it; empty when none is
// waiting (the machine's front end works meanwhile).
std::string next_key(ProgramContext& ctx) {
  int16_t flag = 0;
  devices::key_available(ctx.machine, flag);
  if ((flag & 0xFF) == 0) return {};
  int16_t scan = 0, ch = 0;
  devices::key_read_bios(ctx.machine, scan, ch);
  const char c = char(ch & 0xFF);
  if (c == '\0' || c == '\xE0') return extended(char(scan & 0xFF));
  return std::string(1, c);
}

bool yes_no_field(const ProgramContext& ctx) {
  return ctx.field_engine.YesNoActive == 1;
}

// Whether the pointer lies exactly inside the field's cells.
bool pointer_on_field(ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  const int16_t width = ctx.common.engine.FieldKind == 2 ? int16_t(r.FieldFormat.size())
                                                         : int16_t(runtime::cint(r.FieldLength));
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const int16_t col = int16_t(runtime::cint(r.FieldCol)), row = int16_t(runtime::cint(r.FieldRow));
  cells_to_pixel_rect(ctx, col, width, x1, x2, row, y1, y2);
  int16_t mode = 1;
  pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
  return mode == 1;
}

// Whether ClickRow, ClickCol lie on the field.
bool click_on_field(const ProgramContext& ctx) {
  const SharedCommon& sc = ctx.common;
  const int row = int(std::lround(sc.pointer.ClickRow)),
            col = int(std::lround(sc.pointer.ClickCol));
  return row == sc.engine.FieldLine && col >= sc.engine.FieldFirstCol &&
         col <= ctx.field_engine.FieldLastCol;
}

// The key that leaves a field for the next one: Down, or PgUp for the wait field of code 10.
std::string leave_key(const ProgramContext& ctx) {
  return ctx.field_engine.WaitField == 1 ? extended('\x49') : extended('\x50');
}

void redraw_for_input(ProgramContext& ctx) {
  FieldEngineStatics& f = ctx.field_engine;
  f.FieldFg = colour_entry(ctx, 5);
  f.FieldBg = colour_entry(ctx, 6);
  f.FieldFrame = 1;
  f.FieldFrameColour = colour_entry(ctx, 1);
  redraw_field_text(ctx);
}

enum class Transfer { Continue, Return };

// Values picked up and dropped between fields (InputSource above 1).
Transfer pointer_transfer(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  PointerState& p = sc.pointer;
  const bool number = e.FieldKind == 2;

  if (p.PtrEvent == 30) {
    if (yes_no_field(ctx)) {
      // The question takes no part; the event is used up so that the next read does not meet
      // it again, and reading goes on once the button is released.
      e.DragKind = 35;
      sc.InputSource = 4;
      p.PtrEvent = 0;
      f.ReadKey.clear();
      return Transfer::Return;
    }
    if (pointer_on_field(ctx)) {
      p.ClickCol = e.FieldFirstCol;
      p.ClickRow = r.FieldRow;
      e.DragKind = number ? 2 : 1;
      if (number) f.DraggedValue = r.FieldValue;
      f.DraggedText = e.DragText = r.FieldText;
      sc.InputSource = 4;
    }
  } else if (p.PtrEvent == 31 && pointer_on_field(ctx)) {
    if ((number && e.DragKind == 2) || (!number && e.DragKind == 1)) {
      std::string text;
      if (number) {
        const std::string& format = r.FieldFormat;
        const size_t at = format.find('#');
        float value = f.DraggedValue;
        int16_t overflow = 0;
        format_number(at == std::string::npos ? std::string() : format.substr(at), value, text,
                      overflow);
      } else {
        text = f.DraggedText;
        text.resize(size_t(std::max<int>(0, runtime::cint(r.FieldLength))), ' ');
      }
      e.FieldBuffer = r.FieldText = r.DefaultText = e.DragText = text;
      f.Finished = 0;
      f.ReadKey = sc.key_texts.KeyEnter;
      sc.InputSource = 1;
      redraw_for_input(ctx);
      return Transfer::Return;
    }
    // A value of the other kind is refused: the field ends with Down as it stood. The drop is
    // used up here; left in place it would be refused again by every later read.
    p.PtrEvent = 0;
    e.DragKind = 0;
    sc.InputSource = 2;
    f.ReadKey = sc.key_texts.KeyDown;
    return Transfer::Return;
  }
  if ((p.PtrEvent == 30 || p.PtrEvent == 31) && !click_on_field(ctx) && !pointer_on_field(ctx)) {
    f.ReadKey = leave_key(ctx);
    return Transfer::Return;
  }
  if (sc.InputSource == 3) {
    f.LeaveAfterDrop = 1;
    sc.InputSource = 4;
    if (yes_no_field(ctx)) e.DragKind = 35;
    f.ReadKey = leave_key(ctx);
    return Transfer::Return;
  }
  // Input went on from the pointer: a continue key the last wait left sunken is raised again.
  if (e.FieldLine >= 1 && e.FieldLine < p.TextRows) raise_continue_key_left_sunken(ctx);
  return Transfer::Continue;
}

// Typed keys; false when the key is dropped and reading goes on.
bool typed_key(ProgramContext& ctx, std::string& key) {
  SharedCommon& sc = ctx.common;
  const KeyTexts& t = sc.key_texts;
  FieldEngineStatics& f = ctx.field_engine;
  if (key == t.KeyPgUp || key == t.KeyUp || key == t.KeyEsc) f.ContinueState = 0;
  if (sc.request.ListMode == 2 && is_extended(key)) {
    const int s = scan_of(key);
    const bool passes = s == 0x1C || s == 0x51 || s == 0x48 || s == 0x50 || s == 0x49 ||
                        s == 0x01 || is_alt_key(key);
    if (!passes) return false;
  }
  if (yes_no_field(ctx)) {
    upcase_char(key);
    const bool passes = key == t.KeyEnter || key == t.KeyPgDn || key == t.KeyUp ||
                        key == t.KeyDown || key == t.KeyPgUp || key == t.KeyEsc || key == t.KeyF1;
    if (!passes) {
      if (key == "0" || key == "N") {
        key = "N";
        sc.request.FieldValue = 0;
      } else if (key == "1" || key == "J") {
        key = "J";
        sc.request.FieldValue = 1;
      } else if (is_alt_key(key)) {
        if (scan_of(key) <= 0x32 && alt_key_letter(key) == 0) return false;
        sc.ExitKeyClass = ExitKeyClass::Down;
        sc.InputSource = 2;
        ctx.frame.PendingHotkey = key;
        key = t.KeyDown;
      } else {
        key.clear();
      }
    }
  }
  if (sc.engine.FieldKind == 2 && key == ",") key = ".";
  return true;
}

void key_line_key(ProgramContext& ctx, const std::string& key) {
  ctx.field_engine.ReadKey = key;
}

// --- scroll lists ---

float seconds_of_day(ProgramContext& ctx) {
  const double ticks = ctx.machine.clock().ticks();
  return float(ticks * 86400.0 / double(platform::io::Clock::kTicksPerDay));
}

// Lets the front end work until the next read of the device; false when no input can come.
bool wait_next_read(ProgramContext& ctx) {
  if (ctx.machine.input_ended()) return false;
  ctx.machine.idle();
  return true;
}

// One read of the pointing device: the pointer moves and the button state comes back (0 none,
// 1 first button, 3 others). dy comes back as the vertical motion in pixels (for a tablet the
// difference of its successive places).
int16_t read_device(ProgramContext& ctx, int16_t& dy) {
  int16_t dx = 0, button = 0;
  dy = 0;
  read_mouse_state(ctx, dx, dy, button);
  move_pointer(ctx, dx, dy);
  return button;
}

// Waits while the button stays down, up to the repeat delay; PtrEvent comes back 0 when it
// was released. Returns at once when no button is down.
void wait_button_release(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  if (p.PtrEvent == 0) return;
  const float start = seconds_of_day(ctx);
  for (;;) {
    if (!wait_next_read(ctx)) {
      p.PtrEvent = 0;
      return;
    }
    int16_t dy = 0;
    p.PtrEvent = read_device(ctx, dy);
    track_pointer(ctx);
    float waited = seconds_of_day(ctx) - start;
    if (waited < 0) waited += 86400.0f;  // across midnight
    if (p.PtrEvent == 0 || waited > p.RepeatDelay) return;
  }
}

bool list_scrolled(const ProgramContext& ctx) {
  return ctx.common.engine.TopLine > 1;
}

bool entries_below(const ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  return ctx.common.engine.TopLine + r.ItemCount - 1 < r.EntryCount;
}

// A line command with its count written as the programs write a number ("PUSD 3").
std::string line_command(const char* name, int count) {
  return std::string(name) + " " + std::to_string(count);
}

// The slider dragged with the first button: the list follows the slider's place line by line
// until the button is released.
void drag_slider(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  const FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  PointerState& p = sc.pointer;
  const int16_t col = int16_t(r.ListCol + r.ListWidth - 2), toprow = int16_t(r.ListRow + 1);
  const int16_t count = r.EntryCount, rows = r.ItemCount;

  pointer_io::remove(ctx);
  int16_t first = e.TopLine, delta = 0, mode = 2;
  draw_list_window(ctx, col, toprow, count, rows, first, delta, mode);  // drawn picked
  // The list is brought to the line the slider stands for.
  auto follow = [&](int16_t line) {
    const int n = line - e.TopLine;
    if (n > 0) field_list_command(ctx, line_command("PUSD", n));
    if (n < 0) field_list_command(ctx, line_command("PUSU", -n));
  };
  // The slider takes the pointer along; a tablet's motion is still measured between the
  // places its pen gave.
  const bool tablet = p.PtrDevice == 1 || p.PtrDevice == 3;
  int16_t button = 1, line = e.TopLine, pen_y = p.PtrY;
  while (button == 1) {
    if (!wait_next_read(ctx)) break;
    int16_t dy = 0;
    button = read_device(ctx, dy);
    if (tablet) {
      dy = int16_t(p.PtrY - pen_y);
      pen_y = p.PtrY;
    }
    if (dy == 0) continue;
    first = e.TopLine;
    delta = dy;
    mode = 4;
    draw_list_window(ctx, col, toprow, count, rows, first, delta, mode);
    line = first;
    follow(line);
  }
  delta = 0, mode = 1;
  draw_list_window(ctx, col, toprow, count, rows, first, delta, mode);  // drawn normal
  follow(line);
  p.PtrEvent = button == 1 ? 1 : 0;
  show_mouse(ctx, p.PtrX, p.PtrY);
}

// A first-button press on the scroll bar of the list, in zone (1 slider, 2 up arrow, 3 down
// arrow, 4 above the slider, 5 below it). The press is acted on once: a held button repeats
// only after a new press.
void scroll_bar_press(ProgramContext& ctx, int16_t zone) {
  FieldEngineStatics& f = ctx.field_engine;
  PointerState& p = ctx.common.pointer;
  switch (zone) {
    case 1:
      drag_slider(ctx);
      break;
    case 2:
      if (list_scrolled(ctx)) {
        p.PtrEvent = -1;
        ctx.common.request.HotkeyHighlight = 1;
        field_list_command(ctx, "SCRU1");
      }
      break;
    case 3:
      if (entries_below(ctx)) field_list_command(ctx, "SCRD1");
      break;
    case 4:
      field_list_command(ctx, "SCRUP");
      break;
    case 5:
      field_list_command(ctx, "SCRDP");
      break;
    default:
      return;
  }
  f.HeldButton = -1;
  track_pointer_over_keys(ctx);
}

// The first button held in a multiple choice of a scroll list, over its first or last line:
// after the repeat delay with the button still down the list scrolls one line, and again
// after every further delay, until the end of the list.
void scroll_while_held(ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  FieldEngineState& e = ctx.common.engine;
  FieldEngineStatics& f = ctx.field_engine;
  find_key_under_pointer(ctx);
  const bool top_line = e.OnKey == 1 && e.KeyUnderPointer == 1;
  const bool bottom_line = e.OnKey == 1 && e.KeyUnderPointer == r.ItemCount;
  if (!top_line && !bottom_line) {
    f.ScrollHold = 0;
    return;
  }
  if (!(top_line ? list_scrolled(ctx) : entries_below(ctx))) {
    f.ScrollHold = 2;
    return;
  }
  if (f.ScrollHold == 0) f.ScrollHold = 1;
  wait_button_release(ctx);
  if (ctx.common.pointer.PtrEvent == 0) return;  // released in time: no scrolling
  find_key_under_pointer(ctx);
  if (e.OnKey != 1 || e.KeyUnderPointer != (top_line ? 1 : r.ItemCount)) return;
  field_list_command(ctx, top_line ? "SCRU1" : "SCRD1");
  f.ScrollHold = -1;
  track_pointer_over_keys(ctx);
}

enum class Pointer { ReadAgain, Key };

// A pointer action (no key was typed). With a key, ReadKey holds it.
Pointer pointer_action(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  PointerState& p = sc.pointer;
  const KeyTexts& t = sc.key_texts;

  if (p.PtrDevice == 0) return Pointer::ReadAgain;
  // A hold over the list or on the scroll bar never starts a pick-up.
  if (f.HeldInList == 1 || (f.HeldButton == -1 && f.BarZone != 0)) e.DragKind = 35;
  poll_pointer(ctx);
  pointer_to_cell(ctx);

  if (p.PtrEvent == 0) {
    f.ScrollHold = f.HeldButton = f.HeldInList = 0;
  } else if (f.HeldButton == -1 || f.HeldButton == p.PtrEvent) {
    // The same button is still held: it has been acted on already.
    if (r.ListMode == 4) {
      f.HeldInList = 1;
    } else {
      track_pointer(ctx);
      return Pointer::ReadAgain;
    }
  }
  if (p.PtrEvent != -1 && f.HeldButton != -1) f.HeldButton = p.PtrEvent;

  const bool moved = std::abs(p.PtrDX) >= 2 || p.PtrDY != 0;
  if (p.PtrEvent == 0 || (f.HeldInList == 1 && p.PtrEvent > 0 && f.HeldButton == -1)) {
    if (moved) {
      track_pointer(ctx);
      track_pointer_over_keys(ctx);
    }
    if (p.PtrEvent == 1 && r.SCROLL > 0) scroll_while_held(ctx);
    return Pointer::ReadAgain;
  }
  track_pointer(ctx);
  const bool first = p.PtrEvent == 1;

  // The scroll bar of a scroll list.
  if (r.SCROLL > 0) {
    int16_t zone = 0;
    if (first) scrollbar_zone(ctx, zone);
    f.BarZoneBefore = f.BarZone;
    f.BarZone = zone;
    if (zone != 0) {
      scroll_bar_press(ctx, zone);
      return Pointer::ReadAgain;
    }
  }

  // The key line, by column.
  if (p.PtrRow == p.TextRows) {
    const int c = p.PtrCol;
    if (c <= 10) {
      key_line_key(ctx, t.KeyF1);
    } else if (c <= 20) {
      f.ContinueState = 0;
      key_line_key(ctx, t.KeyEsc);
    } else if (c <= 60) {
      // The title key opens the program-information window (not for the office-name entry).
      if (sc.ProgramTitle != "1EINGABE B\x9aRONAME") {
        const int16_t col = 10, row = 8, width = 60, height = 13;
        program_information(ctx, col, row, width, height, e.TopLine);
      }
      return Pointer::ReadAgain;
    } else if (c <= 70) {
      if (f.HeldInList == 0 && sc.ClockMode != -1) sc.ClockMode = sc.ClockMode == 0 ? 1 : 0;
      f.LastClock.clear();
      int16_t ignored = 0;
      if (sc.ClockMode != -1) show_clock_key(ctx, ignored, f.LastClock);
      return Pointer::ReadAgain;
    } else if (c <= 75) {
      f.ContinueState = 0;
      key_line_key(ctx, t.KeyPgUp);
    } else {
      f.ContinueState = (p.PtrEvent == 1 || p.PtrEvent == 3) && f.ContinueState != 2 ? -2 : 0;
      key_line_key(ctx, t.KeyPgDn);
    }
    sc.PointerTaken = 1;
    return Pointer::Key;
  }

  const bool has_list = r.ListMode > 0;
  if (has_list) find_key_under_pointer(ctx);
  const bool on_item = has_list && e.OnKey == 1;
  const bool locked = on_item && sc.keys.KeyLocked[size_t(e.KeyUnderPointer)] != 0;

  if (first && on_item) {
    if (locked) return Pointer::ReadAgain;
    // The clicked item becomes the lit one even when the pointer jumped onto it with the press
    // (no motion was seen to track): Enter then takes the item clicked, not the one lit before.
    track_pointer_over_keys(ctx);
    f.ReadKey = t.KeyEnter;
    const float value = sc.keys.KeyValue[size_t(e.KeyUnderPointer)];
    if (e.FieldKind == 2) {
      std::string text = runtime::str_single(value);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      e.FieldBuffer = text;
    } else {
      r.FieldValue = value;
    }
    sc.PointerTaken = 1;
    return Pointer::Key;
  }
  if (p.PtrEvent > 1 && (sc.PointerTaken == 1 || has_list)) {
    if (has_list) {
      if (locked) return Pointer::ReadAgain;
      if (on_item) {
        track_pointer_over_keys(ctx);
        f.ReadKey = t.KeyEnter;
      } else if (r.ListMode == 4 || yes_no_field(ctx)) {
        f.ReadKey = t.KeyEnter;
      } else if (p.PtrEvent == 3) {
        f.ReadKey = t.KeyEnter;
        sc.InputSource = 1;
      } else {
        f.ReadKey = leave_key(ctx);
        sc.InputSource = 2;
      }
    } else {
      f.ReadKey = t.KeyEnter;
    }
    sc.PointerTaken = 1;
    return Pointer::Key;
  }
  if (p.PtrEvent == 3 && pointer_on_field(ctx)) {
    sc.PointerTaken = 1;
    f.ReadKey = t.KeyEnter;
    return Pointer::Key;
  }
  // A click anywhere else leaves the field.
  sc.InputSource = 2;
  p.ClickCol = e.FieldFirstCol;
  p.ClickRow = r.FieldRow;
  sc.PointerTaken = 1;
  f.ReadKey = leave_key(ctx);
  if (p.PtrEvent == 3) {
    f.ReadKey = t.KeyEnter;
    sc.InputSource = 1;
  }
  return Pointer::Key;
}

void read_key(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  PointerState& p = sc.pointer;
  const KeyTexts& t = sc.key_texts;
  f.ReadKey.clear();

  for (;;) {
    if (sc.InputSource > 1 && pointer_transfer(ctx) == Transfer::Return) return;

    f.ListWanted = 1;
    if (p.PtrEvent < 2 || sc.InputSource == 1 || (sc.InputSource == 2 && click_on_field(ctx)))
      switch_field_list(ctx);

    if (sc.InputSource == 3) {
      f.DroppedHere = click_on_field(ctx) && p.PtrEvent != 30 ? 1 : 0;
      if (f.DroppedHere) f.ReadKey = t.KeyEnter;
      sc.InputSource = 4;
      return;
    }
    if (sc.InputSource == 4) {
      sc.InputSource = 1;
      f.Finished = 0;
      if (f.DroppedHere == 0) {
        redraw_for_input(ctx);
        f.KeysRead = 1;
        f.LeaveAfterDrop = 0;
        continue;
      }
      if (f.LeaveAfterDrop == 1) {
        f.LeaveAfterDrop = 0;
        sc.InputSource = 2;
        f.ReadKey = t.KeyDown;
        f.Finished = 1;
        return;
      }
      f.ReadKey = t.KeyEnter;
      return;
    }
    if (sc.InputSource > 1) {
      sc.InputSource = 1;
      show_field_at_setup(ctx);
    }
    break;
  }

  const bool near_edge = p.PtrDevice != 0 && (p.PtrX > p.PtrXMax - 26 || p.PtrY > p.PtrYMax - 30 ||
                                              p.PtrX < 3 || p.PtrY < 3);
  if (near_edge) pointer_io::remove(ctx);
  draw_screen_border(ctx);
  if (near_edge) show_mouse(ctx, p.PtrX, p.PtrY);

  for (;;) {
    if (sc.ClockMode != -1) {
      int16_t ignored = 0;
      show_clock_key(ctx, ignored, f.LastClock);
    }
    if (f.ContinueState == -2) {
      // The click on the continue key that ended the last field passes the wait as well. The
      // keyboard is not read: a key typed meanwhile stays for the next field. Taken again at
      // the waiting key (ContinueState 2) the click leaves the state idle, so the next click
      // on the continue key passes its wait too.
      p.PtrEvent = 1;
      f.ContinueState = 0;
      f.ReadKey = t.KeyPgDn;
      sc.PointerTaken = 1;
      return;
    }
    f.ReadKey = next_key(ctx);
    if (f.ReadKey.empty() && yes_no_field(ctx) && p.PtrEvent == 1 && p.PtrRow == e.FieldLine &&
        p.PtrCol == e.FieldFirstCol) {
      const bool yes = sc.request.FieldValue == 0;
      sc.request.FieldValue = yes ? 1 : 0;
      e.FieldBuffer = yes ? "J" : "N";
      f.ReadKey = t.KeyEnter;
      return;
    }
    if (!f.ReadKey.empty()) {
      if (typed_key(ctx, f.ReadKey)) return;
      continue;
    }
    if (pointer_action(ctx) == Pointer::Key) {
      // The press has been acted on: while its button stays down (a press on an item is taken
      // before its release) neither this field nor the next one takes it again.
      if (p.PtrEvent == 1 || p.PtrEvent == 3) f.HeldButton = -1;
      return;
    }
    if (ctx.machine.input_ended() && ctx.machine.keyboard().empty()) {
      // No key can come any more: the field is left as ESC leaves it.
      f.ReadKey = t.KeyEsc;
      return;
    }
  }
}

}  // namespace

void field_read_key(ProgramContext& ctx) {
  read_key(ctx);
  ++ctx.field_engine.KeysRead;
}

}  // namespace screenui
