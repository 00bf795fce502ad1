#include "screenui/pointer_events.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "devices/graphics.h"
#include "devices/mouse.h"
#include "devices/pointer.h"
#include "devices/tablet.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_lists.h"
#include "screenui/key_line.h"
#include "screenui/scroll_bars.h"

namespace screenui {
namespace {

constexpr float kHoldSeconds = 0.35f;  // a first button held this long is a hold, not a click
constexpr int16_t kHoldMotion = 25;    // a read that moves this far ends the wait at once
constexpr int16_t kKeyLineRow = 25;    // on the key line a hold is a click
constexpr int16_t kArrow = 1, kDragShape = 7;
constexpr int16_t kMouse = 2, kTabletText = 1, kTabletBinary = 3;

// The time of day in seconds from the BIOS tick count, as the programs' clock function has it.
float time_of_day(ProgramContext& ctx) {
  const double ticks = ctx.machine.clock().ticks();
  return float(ticks * 86400.0 / double(platform::io::Clock::kTicksPerDay));
}

// Seconds since since; a wait that runs across midnight counts on from the day's end.
float seconds_since(ProgramContext& ctx, float since) {
  float d = time_of_day(ctx) - since;
  if (d < 0) d += 86400.0f;
  return d;
}

bool yes_no_question(const ProgramContext& ctx) {
  return ctx.field_engine.YesNoActive == 1 || ctx.common.request.YesNo == 1;
}

// Reads the device and moves the pointer; the motion in pixels comes back in dx, dy.
void read_and_move(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& button) {
  read_mouse_state(ctx, dx, dy, button);
  move_pointer(ctx, dx, dy);
}

// The pointer drawn at its new place, its cell computed and the clock key kept current.
void follow_pointer(ProgramContext& ctx) {
  pointer_to_cell(ctx);
  track_pointer(ctx);
  const int16_t ignored = 0;
  show_clock_key(ctx, ignored, ctx.field_engine.LastClock);
}

// Whether the pointer lies on a pull-down key of the current list or on the scroll bar of a
// scroll list.
bool over_key_or_bar(ProgramContext& ctx) {
  const FieldRequest& r = ctx.common.request;
  if (r.ListMode == 0) return false;
  find_key_under_pointer(ctx);
  if (ctx.common.engine.OnKey == 1) return true;
  if (r.SCROLL <= 0) return false;
  int16_t zone = 0;
  scrollbar_zone(ctx, zone);
  return zone != 0;
}

// Lets the front end work until the next read (a window sleeps briefly, a headless run lets one
// tick of virtual time pass); false when no input can come any more.
bool next_read(ProgramContext& ctx) {
  if (ctx.machine.input_ended()) return false;
  ctx.machine.idle();
  return true;
}

void show_step_letter(ProgramContext& ctx, char letter) {
  runtime::TextConsole& console = ctx.console;
  const int row = console.row(), column = console.column();
  console.locate(1, 70);
  console.print(std::string(1, letter));
  console.locate(row, column);
}

void xor_line(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  const int16_t solid = 1, xor_on = 1;
  devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
}

}  // namespace

void read_mouse_state(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& button) {
  platform::Machine& m = ctx.machine;
  dx = dy = button = 0;
  switch (ctx.common.pointer.PtrDevice) {
    case kMouse:
      devices::read_mouse_motion(m, dx, dy, button);
      break;
    case kTabletText:
      devices::digitizer_read_ascii(m, dx, dy, button);
      break;
    case kTabletBinary:
      devices::digitizer_read_binary(m, dx, dy, button);
      break;
    default:
      break;
  }
  if (button > 1) button = 3;
}

void move_pointer(ProgramContext& ctx, int16_t& dx, int16_t& dy) {
  PointerState& p = ctx.common.pointer;
  if (p.PtrDevice == kMouse) {
    p.PtrX = int16_t(std::clamp<int>(p.PtrX + dx, p.PtrXMin, p.PtrXMax));
    p.PtrY = int16_t(std::clamp<int>(p.PtrY + dy, p.PtrYMin, p.PtrYMax));
    return;
  }
  if (p.PtrDevice != kTabletText && p.PtrDevice != kTabletBinary) {
    dx = dy = 0;
    return;
  }
  const int16_t old_x = p.PtrX, old_y = p.PtrY;
  p.PtrX = runtime::cint((dx - 2420) * double(p.PtrXMax) / 1000.0);
  p.PtrY = runtime::cint(p.PtrYMax - (dy - 2420) * double(p.PtrYMax) / 1000.0);
  dx = int16_t(p.PtrX - old_x);
  dy = int16_t(p.PtrY - old_y);
}

void poll_pointer_event(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& event) {
  SharedCommon& sc = ctx.common;
  PointerState& p = sc.pointer;
  FieldEngineStatics& f = ctx.field_engine;

  int16_t mdx = 0, mdy = 0, button = 0;
  read_and_move(ctx, mdx, mdy, button);
  pointer_to_cell(ctx);

  // On a list's key or scroll bar the list reader handles the button itself: no pick-up.
  if (over_key_or_bar(ctx)) {
    f.DragState = 0;
    dx = mdx, dy = mdy, event = button;
    return;
  }
  if (sc.engine.DragKind == 35) {
    // A hold that must not pick anything up lasts until the button is released.
    if (button == 0) sc.engine.DragKind = 0;
    f.DragState = 0;
    dx = mdx, dy = mdy, event = 0;
    return;
  }
  if (button != 1) {
    f.DragState = 0;
    dx = mdx, dy = mdy, event = button;
    return;
  }

  f.DragState = f.DragState == 1 ? 2 : 0;
  f.PressTime = time_of_day(ctx);
  // Wait for the release while the hold is young and the pointer stays put.
  int16_t held = button, rdx = mdx, rdy = mdy;
  while (held == 1 && f.DragState == 0 && seconds_since(ctx, f.PressTime) < kHoldSeconds &&
         std::abs(rdx) < kHoldMotion && std::abs(rdy) < kHoldMotion) {
    if (!next_read(ctx)) break;
    read_and_move(ctx, rdx, rdy, held);
    mdx = int16_t(mdx + rdx), mdy = int16_t(mdy + rdy);
    follow_pointer(ctx);
  }
  pointer_to_cell(ctx);

  int16_t result = 1;
  if (held == 1 || f.DragState == 2) {
    mdx = mdy = 0;
    if (yes_no_question(ctx) || p.PtrRow >= kKeyLineRow) {
      result = 1;
      sc.InputSource = 1;
      f.DragState = 0;
    } else if (f.DragState == 0) {
      // Held on the field being edited: its value is picked up.
      f.DragState = 1;
      result = 30;
      sc.InputSource = 3;
      p.ClickCol = sc.engine.FieldFirstCol;
      p.ClickRow = sc.request.FieldRow;
    } else if (held == 1) {
      // The poll after a pick-up: the value follows the pointer until the button is released.
      set_pointer_shape(ctx, kDragShape);
      while (held == 1) {
        if (!next_read(ctx)) break;
        read_and_move(ctx, rdx, rdy, held);
        follow_pointer(ctx);
      }
      pointer_to_cell(ctx);
      const bool on_bar = sc.request.SCROLL > 0 && [&] {
        int16_t zone = 0;
        scrollbar_zone(ctx, zone);
        return zone != 0;
      }();
      bool on_key = false;
      if (sc.request.ListMode != 0) {
        find_key_under_pointer(ctx);
        on_key = sc.engine.OnKey == 1;
      }
      if (on_key || on_bar || p.PtrRow >= kKeyLineRow) {
        result = 1;
        sc.InputSource = 4;
      } else {
        result = 31;
        sc.InputSource = 3;
      }
      f.DragState = 0;
      set_pointer_shape(ctx, kArrow);
    } else {
      // Released between the pick-up and this poll: no drop.
      f.DragState = 0;
    }
  } else {
    result = 1;
    sc.InputSource = 1;
    f.DragState = 0;
  }

  event = result;
  if (f.DragState == 0) dx = mdx, dy = mdy;
}

void set_pointer_shape(ProgramContext& ctx, const int16_t& shape) {
  const PointerState& p = ctx.common.pointer;
  pointer_io::remove(ctx);
  devices::select_pointer_shape(ctx.gfx(), ctx.soft_pointer, shape);
  if (p.PtrDevice != 0) show_mouse(ctx, p.PtrX, p.PtrY);
}

void scrollbar_zone(ProgramContext& ctx, int16_t& zone) {
  const FieldRequest& r = ctx.common.request;
  const PointerState& p = ctx.common.pointer;
  zone = 0;
  const int right = (r.ListWidth + r.ListCol) * 8;
  if (p.PtrX < right - 23 || p.PtrX > right - 10) return;
  const int16_t row = p.PtrRow;
  if (row == r.ListRow) {
    zone = 2;
    return;
  }
  if (row == r.ListRow + r.ItemCount - 1) {
    zone = 3;
    return;
  }
  const int16_t bar_col = int16_t(r.ListWidth + r.ListCol - 2), top = int16_t(r.ListRow + 1);
  const int16_t count = r.EntryCount, rows = r.ItemCount, first = ctx.common.engine.TopLine;
  int16_t x1 = -1, y2 = -1, x2 = -1, y1 = -1;
  scrollbar_geometry(ctx, bar_col, top, count, rows, first, x1, y2, x2, y1);
  if (x1 < 0 && x2 < 0) return;  // a list without a bar
  if (y2 < y1) std::swap(y1, y2);
  if (x2 < x1) std::swap(x1, x2);
  if (x1 <= p.PtrX && p.PtrX <= x2 && y1 <= p.PtrY && p.PtrY <= y2) {
    zone = 1;
  } else if (p.PtrY < y1 && p.PtrY > 14 * r.ListRow - 1) {
    zone = 4;
  } else if (p.PtrY > y2 && p.PtrY < (r.ItemCount + r.ListRow - 1) * 14) {
    zone = 5;
  }
}

void poll_pointer_event_marked(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& event) {
  SharedCommon& sc = ctx.common;
  PointerState& p = sc.pointer;
  FieldEngineStatics& f = ctx.field_engine;

  int16_t mdx = 0, mdy = 0, button = 0;
  read_and_move(ctx, mdx, mdy, button);
  pointer_to_cell(ctx);
  auto finish = [&](int16_t result) {
    if (f.MarkedCount == 0) dx = mdx, dy = mdy;
    event = result;
  };
  if (over_key_or_bar(ctx)) {
    f.MarkedCount = 0;
    return finish(button);
  }
  if (sc.engine.DragKind == 35) {
    if (button == 0) sc.engine.DragKind = 0;
    f.MarkedCount = 0;
    return finish(0);
  }
  if (button != 1) {
    f.MarkedCount = 0;
    return finish(button);
  }
  if (p.PtrRow >= kKeyLineRow || yes_no_question(ctx)) {
    f.MarkedCount = 0;
    sc.InputSource = 1;
    return finish(1);
  }
  switch (f.MarkedCount) {
    case 0:
      f.PressTime = time_of_day(ctx);
      sc.InputSource = 2;
      f.MarkedCount = 1;
      return finish(1);
    case 1: {
      const int16_t first = sc.engine.FieldFirstCol;
      const int16_t last = int16_t(first + int(sc.request.FieldText.size()) - 1);
      const bool on_text = p.PtrRow == sc.engine.FieldLine && p.PtrCol >= first && p.PtrCol <= last;
      if (!on_text) {
        f.MarkedCount = 0;
        return finish(1);
      }
      show_step_letter(ctx, 'C');
      int16_t held = button, rdx = 0, rdy = 0;
      f.PressTime = time_of_day(ctx);
      while (held == 1 && seconds_since(ctx, f.PressTime) < kHoldSeconds && rdx == 0 && rdy == 0) {
        if (!next_read(ctx)) break;
        read_and_move(ctx, rdx, rdy, held);
        follow_pointer(ctx);
      }
      show_step_letter(ctx, ' ');
      if (held == 1) {
        f.MarkedCount = 2;
        sc.InputSource = 3;
        p.ClickCol = sc.engine.FieldFirstCol;
        p.ClickRow = sc.request.FieldRow;
        return finish(30);
      }
      f.MarkedCount = 0;
      sc.InputSource = 2;
      return finish(1);
    }
    default: {
      show_step_letter(ctx, 'D');
      set_pointer_shape(ctx, kDragShape);
      int16_t held = button, rdx = 0, rdy = 0;
      while (held == 1) {
        if (!next_read(ctx)) break;
        read_and_move(ctx, rdx, rdy, held);
        follow_pointer(ctx);
      }
      set_pointer_shape(ctx, kArrow);
      show_step_letter(ctx, ' ');
      f.MarkedCount = 0;
      sc.InputSource = 3;
      mdx = mdy = 0;
      return finish(31);
    }
  }
}

void draw_drag_icon(ProgramContext& ctx) {
  const PointerState& p = ctx.common.pointer;
  const int x = p.PtrX, y = p.PtrY;
  const int16_t edge = colour_entry(ctx, 5), inside = colour_entry(ctx, 6);
  pointer_io::remove(ctx);
  xor_line(ctx, x - 1, y, x - 21, y, edge);
  xor_line(ctx, x - 21, y - 1, x - 21, y - 8, edge);
  xor_line(ctx, x - 20, y - 8, x - 1, y - 8, edge);
  xor_line(ctx, x - 1, y - 7, x - 1, y - 1, edge);
  for (int row = y - 7; row <= y - 1; ++row) xor_line(ctx, x - 20, row, x - 2, row, inside);
  // Two small zeros and a point: "0.0".
  for (int left : {x - 13, x - 6}) {
    xor_line(ctx, left, y - 6, left + 3, y - 6, edge);
    xor_line(ctx, left, y - 2, left + 3, y - 2, edge);
    xor_line(ctx, left, y - 5, left, y - 3, edge);
    xor_line(ctx, left + 3, y - 5, left + 3, y - 3, edge);
  }
  xor_line(ctx, x - 8, y - 2, x - 8, y - 2, edge);
  if (p.PtrDevice != 0) show_mouse(ctx, p.PtrX, p.PtrY);
}

}  // namespace screenui
