/*
 * Turns BIOS keys and pointer readings into the events that end or continue the editing of a
 * field. wait_edit_event takes a waiting key first, otherwise it polls through read_pointer_event,
 * which adds click and hold detection to the raw reading, and passes the result to the key line,
 * the choice list or the field exit. Comparing the pointer position with the last drawn one tells
 * whether it moved. The press state in the context outlives single calls, so one press is followed
 * over several waits. wait_input_event is a simpler loop for any key or click.
 */
#include "masklib/input_events.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "devices/pointer.h"
#include "devices/tablet.h"
#include "devices/ticks.h"
#include "masklib/choice_lists.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/list_scrolling.h"
#include "platform/machine.h"

namespace masklib {
namespace {

constexpr float kHoldSeconds = 0.35f;  // a press held this long on the field is a hold
constexpr int32_t kHoldMotion = 5;     // moving this far first makes it no hold
constexpr int32_t kCopyCode = 30, kPasteCode = 31;
constexpr int32_t kArrowShape = 1, kCarryShape = 7;

bool device_configured(const MaskContext& ctx) {
  return ctx.screen.pointer_device != PointerDevice::None;
}
bool list_drag(const MaskContext& ctx) {
  return ctx.request.drag_mode != 0;
}

// The clock restarts at midnight: a press at 86399.9 compared with a time of 0.1 gives -86399.8,
// and adding a day makes it 0.2.
float seconds_since(MaskContext& ctx, float since) {
  float d = seconds_of_day(ctx) - since;
  if (d < 0) d += 86400.0f;
  return d;
}

// Whether the pointer lies on the pixels of the field being edited.
bool pointer_on_field(MaskContext& ctx) {
  const EditorState& e = ctx.editor;
  int32_t left, right, top, bottom;
  cell_to_pixel(ctx, e.start_column, e.end_column - e.start_column + 1, left, right, e.row, top,
                bottom);
  const ScreenSettings& s = ctx.screen;
  return s.pointer_x >= left && s.pointer_x <= right && s.pointer_y >= top && s.pointer_y <= bottom;
}

// One more reading while a button is held: the pointer follows, the status line is kept.
// False when no input can come any more.
bool follow_held(MaskContext& ctx, int32_t& button) {
  platform::Machine& m = ctx.machine;
  if (m.input_ended()) return false;
  m.idle();
  int32_t x = 0, y = 0;
  read_pointer_device(ctx, x, y, button);
  update_pointer_position(ctx, x, y);
  follow_pointer(ctx);
  show_status_line(ctx);
  return true;
}

void end_with_key(MaskContext& ctx, int32_t& key, int32_t ch, int32_t scan) {
  key = ch;
  ctx.editor.key = ch;
  ctx.screen.last_scan = scan;
}

// A new press on the key line. True when it ended the wait.
bool key_line_click(MaskContext& ctx, int32_t& key) {
  ScreenSettings& s = ctx.screen;
  const int32_t c = s.pointer_column;
  // The bottom row is split into fixed zones tested from the left, so each test needs only its
  // right edge: column 15 fails the first and meets the second. Only columns 61 to 70, which
  // switch activity between 0 and 1, leave the wait running.
  if (c <= 10) {
    end_with_key(ctx, key, 0, 0x3B);
  } else if (c <= 20) {
    ctx.work.confirm.esc_flag = 3;
    end_with_key(ctx, key, 0, 0x1B);
  } else if (c <= 60) {
    if (ctx.work.hooks.show_program_information)
      ctx.work.hooks.show_program_information(ctx, "002  ");
    const bool as_hotkey = ctx.request.list_kind == 0;
    end_with_key(ctx, key, 0, as_hotkey ? 0x14 : 0);
    ctx.work.title_click_spent = as_hotkey;
  } else if (c <= 70) {
    s.activity = std::abs(s.activity - 1);
    show_status_line(ctx);
    return false;
  } else if (c <= 75) {
    end_with_key(ctx, key, 0, 0x49);
  } else {
    ctx.editor.exit_class = exit_number(MaskExitClass::PageForward);
    s.input_mode = 2;
    hide_pointer(ctx);
    key = 0;
  }
  return true;
}

// A press on a scrolling list's bar, or the button held there (the arrows repeat).
bool new_or_held_on_bar(const MaskContext& ctx, int32_t code, int32_t previous) {
  const MaskFieldRequest& r = ctx.request;
  if (r.scroll != 1) return false;
  // The bar is the three columns right behind the entries: a list at column 10 with entries 20
  // wide has it at 30 to 32.
  const int32_t bar = r.list_column + r.entry_width;
  const ScreenSettings& s = ctx.screen;
  (void)code, (void)previous;
  return s.pointer_column >= bar && s.pointer_column <= bar + 2 && s.pointer_row >= r.list_row &&
         s.pointer_row <= r.list_row + r.entry_count - 1;
}

}  // namespace

float seconds_of_day(MaskContext& ctx) {
  int16_t high = 0, low = 0;
  devices::read_tick_count(ctx.machine, high, low);
  // Both halves pass through uint16_t, as a low half of 0x8000 or more arrives negative and would
  // otherwise fill the high half with ones. 1820 ticks give 100 seconds.
  const uint32_t ticks = uint32_t(uint16_t(high)) << 16 | uint16_t(low);
  return float(double(ticks) / 18.2);
}

void read_pointer_device(MaskContext& ctx, int32_t& x, int32_t& y, int32_t& button) {
  int16_t dx = 0, dy = 0, b = 0;
  switch (ctx.screen.pointer_device) {
    case PointerDevice::Mouse:
      devices::read_mouse_motion(ctx.machine, dx, dy, b);
      break;
    case PointerDevice::TabletText:
      devices::digitizer_read_ascii(ctx.machine, dx, dy, b);
      break;
    case PointerDevice::TabletBinary:
      devices::digitizer_read_binary(ctx.machine, dx, dy, b);
      break;
    case PointerDevice::None:
      break;
  }
  // Sign-extended: leftward and upward mouse motion stays negative.
  x = dx;
  y = dy;
  button = b;
  // A release seen by any reader (a drag, a wait for any key) ends the press for the field
  // editor too: its next press is a new one.
  if (button == 0) ctx.work.press = PressState{};
}

void update_pointer_position(MaskContext& ctx, int32_t x, int32_t y) {
  ScreenSettings& s = ctx.screen;
  if (s.pointer_device == PointerDevice::Mouse) {
    s.pointer_x += list_drag(ctx) ? 0 : x;
    s.pointer_y += y;
    clamp_pointer(s);
    return;
  }
  if (s.pointer_device == PointerDevice::None) return;
  // Tablet units 2420-3420 cover the screen; the tablet's y axis points up. During a list
  // drag only the height follows the pen, as with the mouse.
  const int32_t px = int32_t(double(x - 2420) * s.x_max / 1000.0);
  const int32_t py = int32_t(s.y_max - double(y - 2420) * s.y_max / 1000.0);
  if (list_drag(ctx)) {
    s.pointer_y = std::clamp(py, s.y_min, std::max(s.y_min, s.y_max));
    return;
  }
  if (s.snap_flag == 1) {
    // A snapped pointer stays put while the pen is less than 5 pixels from its last point on both
    // axes: a distance of 4 is held, 5 on either axis releases the snap.
    if (std::abs(px - s.snap_tablet_x) < 5 && std::abs(py - s.snap_tablet_y) < 5) {
      s.pointer_x = s.snap_x;
      s.pointer_y = s.snap_y;
      return;
    }
    s.snap_flag = 0;
  }
  s.pointer_x = px;
  s.pointer_y = py;
  s.snap_tablet_x = px;
  s.snap_tablet_y = py;
  clamp_pointer(s);
}

void draw_pointer_now(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  if (s.pointer_shown == 0)
    devices::init_pointer(ctx.gfx(), ctx.soft_pointer, int16_t(s.colour[14]),
                          int16_t(s.background));
  devices::draw_pointer(ctx.gfx(), ctx.soft_pointer, int16_t(s.pointer_x), int16_t(s.pointer_y));
  s.pointer_shown = 1;
}

void clamp_pointer(ScreenSettings& s) {
  // std::clamp needs a lower limit that is not above the upper one; std::max keeps that true even
  // when the maximum is smaller than the minimum.
  s.pointer_x = std::clamp(s.pointer_x, s.x_min, std::max(s.x_min, s.x_max));
  s.pointer_y = std::clamp(s.pointer_y, s.y_min, std::max(s.y_min, s.y_max));
}

void pointer_cell(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  // Cells count from 1. With x_max 639, x 0 falls in column 1, x 8 in column 2 and x 639 in column
  // 80. A position outside the limits gives a cell outside the screen, so clamp first.
  s.pointer_row = int32_t(double(s.pointer_y) * s.rows / (s.y_max + 1) + 1);
  s.pointer_column = int32_t(double(s.pointer_x) * 80 / (s.x_max + 1) + 1);
}

void follow_pointer(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  clamp_pointer(s);
  pointer_cell(ctx);
  if (!device_configured(ctx)) return;
  if (s.pointer_x != s.drawn_x || s.pointer_y != s.drawn_y || s.pointer_shown == 0) {
    draw_pointer_now(ctx);
    s.drawn_x = s.pointer_x;
    s.drawn_y = s.pointer_y;
    s.drawn_row = s.pointer_row;
    s.drawn_column = s.pointer_column;
  }
}

void switch_pointer_shape(MaskContext& ctx, int32_t shape) {
  hide_pointer(ctx);
  devices::select_pointer_shape(ctx.gfx(), ctx.soft_pointer, int16_t(shape));
  ScreenSettings& s = ctx.screen;
  if (!device_configured(ctx)) return;
  draw_pointer_now(ctx);
  s.pointer_shown = 1;
  s.drawn_x = s.pointer_x;
  s.drawn_y = s.pointer_y;
}

void read_pointer_event(MaskContext& ctx, int32_t& x, int32_t& y, int32_t& button) {
  PressState& p = ctx.work.press;
  ScreenSettings& s = ctx.screen;
  int32_t dx = 0, dy = 0, b = 0;
  const int32_t before_x = s.pointer_x, before_y = s.pointer_y;
  read_pointer_device(ctx, dx, dy, b);
  update_pointer_position(ctx, dx, dy);
  // The difference is taken after clamping and snapping, so x and y report how far the pointer
  // really went: 0 for a mouse pushed against the screen edge.
  p.motion_x = s.pointer_x - before_x;
  p.motion_y = s.pointer_y - before_y;
  p.button = float(b);
  auto out = [&] {
    x = p.motion_x;
    y = p.motion_y;
    button = int32_t(p.button);
  };
  // Each call that finds button 1 down is one step: 1 notes the time, 2 decides between click and
  // hold, 3 carries, and then the counter returns to 0. A spent press takes no more steps until a
  // release.
  if (b == 1 && !p.spent) {
    p.counter += 1;
    if (p.counter > 3) p.counter = 0;
  } else if (b != 1) {
    // A release ends the press: the next press starts counting afresh.
    p.counter = 0;
    p.spent = false;
  }
  if (p.spent) return out();
  if (p.counter == 1) {
    p.press_time = seconds_of_day(ctx);
    return out();
  }
  if (p.counter == 2 && !pointer_on_field(ctx)) {
    p.counter = 0;
    return out();
  }
  if (p.counter != 0 && list_drag(ctx)) {
    p.counter = 0;
    return out();
  }
  if (p.counter == 2) {
    // The position before this reading's motion, so that this motion already counts towards the
    // limit.
    const int32_t press_x = s.pointer_x - p.motion_x, press_y = s.pointer_y - p.motion_y;
    // The button is tested first: a release seen by follow_held resets p, and its press time then
    // no longer belongs to this press.
    while (b == 1 && seconds_since(ctx, p.press_time) < kHoldSeconds &&
           std::abs(s.pointer_x - press_x) < kHoldMotion &&
           std::abs(s.pointer_y - press_y) < kHoldMotion) {
      if (!follow_held(ctx, b)) break;
    }
    if (b == 1 && std::abs(s.pointer_x - press_x) < kHoldMotion &&
        std::abs(s.pointer_y - press_y) < kHoldMotion) {
      // The counter stays at 2, so if the button is still down at the next call, that call is step
      // 3 and starts the carry.
      p.motion_x = p.motion_y = 0;
      p.button = float(kCopyCode);
      s.input_mode = 3;
    } else {
      // Released, or moved first: no hold; a button still down counts again only after it
      // was released.
      p.counter = 0;
      p.spent = b == 1;
      p.button = float(b);
    }
    return out();
  }
  if (p.counter == 3 && b == 1) {
    switch_pointer_shape(ctx, kCarryShape);
    while (b != 0 && follow_held(ctx, b)) {
    }
    p.button = float(kPasteCode);
    s.input_mode = 4;
    switch_pointer_shape(ctx, kArrowShape);
  }
  out();
}

void wait_edit_event(MaskContext& ctx, int32_t& key, std::string& text, int32_t length) {
  ScreenSettings& s = ctx.screen;
  MaskFieldRequest& r = ctx.request;
  EditorState& e = ctx.editor;
  platform::Machine& m = ctx.machine;
  PressState& p = ctx.work.press;
  s.input_mode = 1;
  // Makes a pointer that is still shown count as moved on the first pass, unless it stands at y 0,
  // so that the choice entry under it is highlighted without any motion.
  if (!list_drag(ctx)) s.drawn_y = 0;
  const bool active = r.list_kind == 4 || r.scroll == 1;
  s.edit_column = e.start_column;
  s.edit_row = e.row;
  ctx.work.confirm.esc_flag = 0;
  show_status_line(ctx);
  if (s.pointer_shown == 0) {
    devices::init_pointer(ctx.gfx(), ctx.soft_pointer, int16_t(s.colour[14]),
                          int16_t(s.background));
    if (device_configured(ctx) && !list_drag(ctx)) {
      draw_pointer_now(ctx);
      s.drawn_x = s.pointer_x;
      s.drawn_y = s.pointer_y;
    }
  }
  for (;;) {
    // The second step of a move of the list: the entries that came into view.
    if (r.list_action == 1 || r.list_action == 2) {
      choose_from_list(ctx, 0, text, length);
      if (r.list_action != 0) return;
    }
    int16_t waiting = 0;
    devices::key_available(m, waiting);
    const bool moved = s.pointer_x != s.drawn_x || s.pointer_y != s.drawn_y;
    // With a device, a key is left waiting while the pointer has moved but is not yet drawn. The
    // rest of the pass brings both positions together, and a later pass reads the key.
    if ((waiting & 0xFF) != 0 && r.list_action == 0 && !list_drag(ctx) &&
        !(device_configured(ctx) && moved)) {
      int16_t scan = 0, ch = 0;
      devices::key_read_bios(m, scan, ch);
      end_with_key(ctx, key, ch & 0xFF, scan & 0xFF);
      if ((ch & 0xFF) == 0x1B) ctx.work.confirm.esc_flag = 3;
      if ((ch & 0xFF) == 13 && r.list_kind != 0) {
        const ListEvent ev = list_pointer_event(ctx, 0, false, true);
        if (ev == ListEvent::GoOn) continue;
      }
      return;
    }
    if ((waiting & 0xFF) == 0 && m.input_ended()) {
      // No key can come any more: the field ends as ESC from the keyboard would.
      end_with_key(ctx, key, 0x1B, 0x01);
      return;
    }
    // Pointer poll.
    int32_t x = 0, y = 0, code = 0;
    if (device_configured(ctx)) read_pointer_event(ctx, x, y, code);
    // Read after the poll, because a release during it resets the press state: after the release
    // of a carry, code 31 meets a cleared previous code and counts as a new press.
    const int32_t previous = p.previous;
    p.previous = code;
    s.key_line_state = code;
    if (code != 0 && code == previous && !active) {
      show_status_line(ctx);
      continue;
    }
    if (code == 0) {
      s.button_held = 0;
      if (list_drag(ctx)) {
        // The drag ends before pointer_moved is worked out, so the jump to the middle of the drag
        // range is drawn in this same pass. A top of 100 and a bottom of 120 put the pointer at
        // 110.
        r.drag_mode = 0;
        mark_list_cell(ctx, 2);
        s.pointer_y = s.drag_top + std::abs(s.drag_bottom - s.drag_top) / 2;
      }
    }
    const bool pointer_moved = s.pointer_x != s.drawn_x || s.pointer_y != s.drawn_y;
    if (!pointer_moved && code == 0) continue;
    clamp_pointer(s);
    if (device_configured(ctx)) {
      pointer_cell(ctx);
      if (pointer_moved) {
        if (!list_drag(ctx)) {
          draw_pointer_now(ctx);
        }
        s.drawn_row = s.pointer_row;
        s.drawn_column = s.pointer_column;
      }
    }
    if (list_drag(ctx)) {
      if (s.pointer_y != s.drawn_y) {
        // Each pixel moves the list by one entry, up to entry_count: 3 pixels down give 3, and 40
        // pixels up in a list of 12 give -12.
        const int32_t rows = std::min(std::abs(s.pointer_y - s.drawn_y), r.entry_count);
        choose_from_list(ctx, s.pointer_y > s.drawn_y ? rows : -rows, text, length);
      }
      s.drawn_y = s.pointer_y;
      if (r.list_action != 0) return;
      continue;
    }
    s.drawn_x = s.pointer_x;
    s.drawn_y = s.pointer_y;
    if ((code == 1 && new_or_held_on_bar(ctx, code, previous)) || r.list_action != 0) {
      choose_from_list(ctx, 0, text, length);
      if (list_drag(ctx)) continue;
      if (r.list_action != 0) return;
    }
    const bool held_on_entry = r.list_kind == 4 && code != 0 && code == previous;
    if (!held_on_entry) highlight_choice_entry(ctx);
    if (code == 0) continue;
    const bool new_press = code != previous;
    // Only a new press counts, so a held button does not trigger the same zone again and again.
    if (new_press && s.pointer_row == s.rows) {
      if (key_line_click(ctx, key)) return;
      continue;
    }
    if (r.list_kind != 0 && code != kCopyCode && code != kPasteCode) {
      const ListEvent ev = list_pointer_event(ctx, code, new_press, false);
      if (ev == ListEvent::Picked || ev == ListEvent::EndWait) {
        end_with_key(ctx, key, 13, 0x1C);
        return;
      }
      if (ev == ListEvent::GoOn) continue;
    }
    if (!new_press && active) continue;
    if (code >= 2 && code <= 4) {
      end_with_key(ctx, key, 13, 0x1C);
      return;
    }
    // For copy and paste read_pointer_event has already set input_mode to 3 or 4, and that value
    // must survive until the caller sees it.
    if (code != kCopyCode && code != kPasteCode) s.input_mode = 2;
    // Column 76 of the last row is where the page-forward zone of the key line begins; a click
    // made while editing a field that starts there leads back instead.
    const bool key_line_field = e.start_column == 76 && e.row == s.rows;
    e.exit_class = exit_number(key_line_field ? MaskExitClass::PageBack : MaskExitClass::Forward);
    key = 0;
    e.key = 0;
    hide_pointer(ctx);
    return;
  }
}

void wait_input_event(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  platform::Machine& m = ctx.machine;
  if (!s.screen_known()) s.use_default_screen();
  hide_pointer(ctx);
  devices::init_pointer(ctx.gfx(), ctx.soft_pointer, int16_t(s.colour[14]), int16_t(s.background));
  auto read_once = [&] {
    int32_t x = 0, y = 0, button = 0;
    read_pointer_device(ctx, x, y, button);
    // The position is changed here directly, so neither a list drag nor a snap holds the pointer
    // back during this wait.
    if (s.pointer_device == PointerDevice::Mouse) {
      s.pointer_x += x;
      s.pointer_y += y;
    } else {
      s.pointer_x = int32_t(double(s.x_max) / 1000.0 * (x - 2420));
      s.pointer_y = int32_t(s.y_max - double(s.y_max) / 1000.0 * (y - 2420));
    }
    follow_pointer(ctx);
    return button;
  };
  const bool device = device_configured(ctx);
  int32_t button = 0;
  // A button held when the wait starts counts only after it was released.
  for (;;) {
    show_status_line(ctx);
    if (!device || (button = read_once()) == 0 || m.input_ended()) break;
    m.idle();
  }
  for (;;) {
    show_status_line(ctx);
    int16_t flag = 0;
    devices::key_available(m, flag);
    if ((flag & 0xFF) != 0) {
      int16_t ch = 0;
      devices::key_read(m, ch);
      // A key without a character delivers 0 first; its second part is taken too, or the next
      // reader would find it as a key of its own.
      if ((ch & 0xFF) == 0) devices::key_read(m, ch);
      break;
    }
    if (device && (button = read_once()) != 0) break;
    if (m.input_ended()) break;
  }
  // The field editor's press state follows what this wait saw: a press that ended here
  // counts as released when the button is up, so that the next click is a new one.
  ctx.work.press = PressState{};
  // A button still down is remembered as the previous code, so the field editor takes it as held
  // and not as a second click.
  ctx.work.press.previous = button;
  hide_pointer(ctx);
}

// Copies 0x8000 bytes from offset 0x8000 of each of the four planes, 128 KB in all, straight from
// the plane memory without going through the ports. The context must outlive the guard, which
// writes back through it.
SavedPageGuard::SavedPageGuard(MaskContext& ctx) : ctx_(ctx) {
  constexpr size_t kPage = 0x8000;
  planes_.resize(4 * kPage);
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = ctx.machine.vga().plane(p);
    planes_.replace(size_t(p) * kPage, kPage, reinterpret_cast<const char*>(plane + kPage), kPage);
  }
}

SavedPageGuard::~SavedPageGuard() {
  // Written back through the sequencer's map mask in write mode 0, one plane at a time.
  constexpr uint32_t kPage = 0x8000, kPage1 = 0xA8000;
  platform::Machine& m = ctx_.machine;
  auto gc = [&](uint8_t index, uint8_t value) {
    m.ports().out(0x3CE, index);
    m.ports().out(0x3CF, value);
  };
  gc(1, 0x00);  // no set/reset
  gc(3, 0x00);  // no rotation, replace
  gc(5, 0x00);  // write mode 0
  gc(8, 0xFF);  // all bits
  for (int p = 0; p < 4; ++p) {
    m.ports().out(0x3C4, 2);
    m.ports().out(0x3C5, uint8_t(1 << p));
    for (uint32_t i = 0; i < kPage; ++i)
      m.memory().write(kPage1 + i, uint8_t(planes_[size_t(p) * kPage + i]));
  }
  // Leaves all four planes enabled for writing.
  m.ports().out(0x3C4, 2);
  m.ports().out(0x3C5, 0x0F);
}

}  // namespace masklib
