#include "screenui/key_line.h"

#include <cmath>
#include <cstdio>

#include "devices/graphics.h"
#include "devices/keyboard.h"
#include "platform/machine.h"
#include "screenui/boxes.h"
#include "screenui/pointer_events.h"
#include "screenui/program_context.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace screenui {
namespace {

constexpr int16_t kClockColumn = 61;
constexpr int16_t kContinueColumn = 76;
constexpr int16_t kProgressRow = 25;  // the progress display always uses row 25
constexpr int16_t kKeyWidth = 10;     // the clock key and the progress display
constexpr int16_t kMarkedKey = 3, kNormalKey = 1;

std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// INT of a single: the largest integer not above it, kept within 16 bits (a division by pointer
// limits of 0 gives no cell rather than a wild one).
int16_t int_of(float v) {
  if (!std::isfinite(v)) return 0;
  const float f = std::floor(v);
  if (f < -32768.0f) return -32768;
  if (f > 32767.0f) return 32767;
  return static_cast<int16_t>(f);
}

// The key line has no fill of its own: what the keys' exclusive-or lines lie on is colour 0.
// The clock key is redrawn in its marked form every time its text changes, and the side lines
// of that form reach up into the key's top scan line, where the text does not paint over them;
// drawn on whatever the last redraw left there, its two top corners would go on and off with
// every refresh. They are put back to the ground first, so every redraw leaves them drawn.
void ground_top_corners(ProgramContext& ctx, int16_t row, int16_t col, size_t length) {
  const int16_t x1 = static_cast<int16_t>(8 * (col - 1));
  const int16_t x2 = static_cast<int16_t>(x1 + 8 * static_cast<int>(length) - 1);
  const int16_t y1 = static_cast<int16_t>(14 * (row - 1)), ground = 0;
  devices::fill_rect(ctx.gfx(), x1, y1, x1, y1, ground);
  devices::fill_rect(ctx.gfx(), x2, y1, x2, y1, ground);
}

// The outline of a normal key lies partly on scan lines that its text does not paint (the top
// and the bottom one); drawn again over itself it would vanish there. Those two lines are put
// back to the ground first, so a redraw shows the key as its first drawing did.
void ground_outline_rows(ProgramContext& ctx, int16_t row, int16_t col, size_t length) {
  const int16_t x1 = static_cast<int16_t>(8 * (col - 1));
  const int16_t x2 = static_cast<int16_t>(x1 + 8 * static_cast<int>(length) - 1);
  const int16_t y1 = static_cast<int16_t>(14 * (row - 1)), y2 = static_cast<int16_t>(y1 + 13);
  const int16_t ground = 0;
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y1, ground);
  devices::fill_rect(ctx.gfx(), x1, y2, x2, y2, ground);
}

// Draws a key of the key line after prepare() has put its edges back to the ground; with
// pointer_aware the software pointer is taken off first and drawn again afterwards (input pass
// only), as the pointer-aware key drawing does.
template <class Prepare>
void draw_key_line_key(ProgramContext& ctx, int16_t hotkey, int16_t mode, int16_t row, int16_t col,
                       std::string& text, bool pointer_aware, Prepare prepare) {
  SharedCommon& sc = ctx.common;
  const bool guard = pointer_aware && sc.MK == 2;
  if (guard && sc.pointer.PtrDevice != 0) pointer_io::remove(ctx);
  prepare();
  draw_key_raised(ctx, hotkey, mode, row, col, text);
  if (guard) {
    pointer_io::set_colours(ctx, colour_entry(ctx, 14), sc.SavedBackground);
    if (sc.pointer.PtrDevice != 0) pointer_io::draw(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  }
}

void draw_clock_place(ProgramContext& ctx, int16_t hotkey, int16_t row, std::string& text,
                      bool pointer_aware) {
  draw_key_line_key(ctx, hotkey, kMarkedKey, row, kClockColumn, text, pointer_aware,
                    [&] { ground_top_corners(ctx, row, kClockColumn, text.size()); });
}

bool key_waiting(ProgramContext& ctx) {
  int16_t flag = 0;
  devices::key_available(ctx.machine, flag);
  return flag != 0;
}

}  // namespace

std::string clock_time_text(ProgramContext& ctx) {
  const platform::io::DateTime now = ctx.machine.clock().now();
  return two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

std::string clock_date_text(ProgramContext& ctx) {
  const platform::io::DateTime now = ctx.machine.clock().now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.month % 100, now.day % 100,
                now.year % 10000);
  return buf;
}

void show_clock_key(ProgramContext& ctx, const int16_t& /*ignored*/, std::string& last) {
  SharedCommon& sc = ctx.common;
  const PointerState& p = sc.pointer;
  const int16_t mode = sc.ClockMode;
  if (mode == -1) return;
  std::string now = mode == 0 ? clock_time_text(ctx) : clock_date_text(ctx);
  if (now == last) return;
  std::string key;
  if (mode == 0) {
    key = " " + now + " ";
  } else {
    // mm-dd-yyyy shown as DD.MM.YY
    key = " " + now.substr(3, 2) + "." + now.substr(0, 2) + "." + now.substr(8, 2) + " ";
  }
  const bool over = p.PtrX > 464 && p.PtrX < 568 && p.PtrY > 308;
  draw_clock_place(ctx, 0, p.TextRows, key, over);
  last = now;
}

void progress_bar(ProgramContext& ctx, const int16_t& done, const int16_t& total,
                  std::string& text) {
  SharedCommon& sc = ctx.common;
  const PointerState& p = sc.pointer;
  if (done == 0 && total == 0) {
    if (text.size() >= 8)
      text.resize(8);
    else
      text.insert(0, 8 - text.size(), ' ');
    std::string key = " " + text + " ";
    const bool over = p.PtrRow == p.TextRows && p.PtrCol >= 61 && p.PtrCol <= 71;
    draw_clock_place(ctx, 0, kProgressRow, key, over);
    return;
  }
  // A negative count has no bar to show.
  if (done < 0 || total < 0) return;
  std::string bar;
  int16_t hotkey = ctx.key_line.progress_hotkey;
  if (done >= total) {
    bar.assign(kKeyWidth, ' ');
  } else {
    bar = " oooooooo ";
    const int m = int_of(static_cast<float>(done) * 8.0f / static_cast<float>(total)) + 1;
    for (int i = 2; i <= m + 1; ++i) bar[size_t(i - 1)] = 'x';
    hotkey = static_cast<int16_t>(m + 101);
    ctx.key_line.progress_hotkey = hotkey;
  }
  sc.request.HotkeyHighlight = 1;
  draw_clock_place(ctx, hotkey, kProgressRow, bar, false);
  sc.request.HotkeyHighlight = 0;
}

void draw_continue_key(ProgramContext& ctx, int16_t& flag) {
  if (flag != 1) return;
  flag = 0;
  SharedCommon& sc = ctx.common;
  const PointerState& p = sc.pointer;
  const int16_t saved_highlight = sc.request.HotkeyHighlight;
  sc.request.HotkeyHighlight = 1;
  std::string text = std::string(" [") + '\x19' + "] ";
  if (p.PtrDevice != 0) {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, mode = 0;
    const int16_t width = static_cast<int16_t>(text.size());
    cells_to_pixel_rect(ctx, kContinueColumn, width, x1, x2, p.TextRows, y1, y2);
    pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
    ctx.key_line.continue_key_inside = mode;
  }
  const int16_t row = p.TextRows;
  draw_key_line_key(ctx, 301, kNormalKey, row, kContinueColumn, text,
                    ctx.key_line.continue_key_inside == 1,
                    [&] { ground_outline_rows(ctx, row, kContinueColumn, text.size()); });
  sc.request.HotkeyHighlight = saved_highlight;
  draw_screen_border(ctx);
}

void poll_pointer(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  poll_pointer_event(ctx, p.PtrDX, p.PtrDY, p.PtrEvent);
}

void pointer_to_cell(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  if (p.PtrX < p.PtrXMin)
    p.PtrX = p.PtrXMin;
  else if (p.PtrX > p.PtrXMax)
    p.PtrX = p.PtrXMax;
  if (p.PtrY < p.PtrYMin)
    p.PtrY = p.PtrYMin;
  else if (p.PtrY > p.PtrYMax)
    p.PtrY = p.PtrYMax;
  const float rows = p.TextRows;
  p.PtrRow = int_of(float(p.PtrY) * rows / (float(p.PtrYMax) + 1.0f) + 1.0f);
  p.PtrCol = int_of(float(p.PtrX) / (float(p.PtrXMax) + 1.0f) * 80.0f + 1.0f);
}

void track_pointer(ProgramContext& ctx) {
  PointerState& p = ctx.common.pointer;
  if ((p.PtrShownX != p.PtrX || p.PtrShownY != p.PtrY) && p.PtrDevice != 0)
    pointer_io::draw(ctx, p.PtrX, p.PtrY);
  p.PtrShownX = p.PtrX;
  p.PtrShownY = p.PtrY;
  if (p.PtrLastRow != p.PtrRow || p.PtrLastCol != p.PtrCol) {
    p.PtrLastRow = p.PtrRow;
    p.PtrLastCol = p.PtrCol;
  }
}

void wait_any_input(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  PointerState& p = sc.pointer;
  platform::Machine& m = ctx.machine;
  KeyLineStatics& st = ctx.key_line;

  st.wait_done = 0;
  devices::key_flush(m);
  if (p.PtrDevice != 0) {
    // A button still held from before must be released first.
    poll_pointer(ctx);
    while (p.PtrEvent != 0 && !m.input_ended()) {
      m.idle();
      poll_pointer(ctx);
    }
  }
  while (st.wait_done == 0) {
    // The keyboard test lets the front end work while nothing is waiting.
    if (key_waiting(ctx)) {
      devices::wait_any_key(m);
      st.wait_done = 1;
    }
    if (p.PtrDevice != 0) {
      poll_pointer(ctx);
      pointer_to_cell(ctx);
      if (p.PtrEvent == 0)
        track_pointer(ctx);
      else
        st.wait_done = 1;
    }
    if ((sc.ClockMode == 0 && clock_time_text(ctx) != st.wait_clock_text) ||
        (sc.ClockMode == 1 && clock_date_text(ctx) != st.wait_clock_text)) {
      const int16_t ignored = 0;
      show_clock_key(ctx, ignored, st.wait_clock_text);
    }
    if (m.input_ended()) st.wait_done = 1;  // no key can come any more
  }
  sc.InputSource = 1;
  sc.PointerTaken = 0;
  sc.request.HotkeyHighlight = 0;
}

}  // namespace screenui
