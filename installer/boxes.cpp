/*
 * Draws the installer's one-line message boxes and turns the key that answers them into control
 * flow. The text travels in the shared field GeneralText: a caller sets it, message_box draws it,
 * and prompt_and_wait runs the frame service, after which ExitKeyClass tells how the user left.
 * Giving up is not a return value but a thrown ToModuleScreen, so code calling the error, warning
 * or progress boxes must be ready to be unwound. Thin wrappers for the frame services and for
 * shell commands complete the set.
 */
#include "installer/boxes.h"

#include <cmath>

#include "devices/graphics.h"
#include "devices/printer.h"
#include "devices/text.h"
#include "platform/machine.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/screen_header.h"

namespace installer {

namespace {

using screenui::ExitKeyClass;

int16_t colour(Installer& in, int k) {
  return screenui::colour_entry(in.ui, k);
}

void service(Installer& in, screenui::FrameServiceCode code) {
  float c = static_cast<float>(code);
  float arg = 0;
  screenui::frame_service(in.ui, c, arg);
}

// Shows the general text centred at row 13 after a fresh header and waits at the continue key.
ExitKeyClass show_and_wait(Installer& in) {
  screenui::draw_screen_header(in.ui);
  message_box(in, centred_column(in.ui.common.request.GeneralText.size()), 13);
  prompt_and_wait(in);
  return in.ui.common.ExitKeyClass;
}

}  // namespace

// Halves the free columns of an 80-column row and steps one back, rounding halves away from zero:
// length 20 gives 29, length 21 gives 28.5 and so also 29. Up to 78 characters the result is not
// negative.
int16_t centred_column(size_t length) {
  return static_cast<int16_t>(std::lround((80.0 - static_cast<double>(length)) * 0.5 - 1.0));
}

// Works in pixels from cells 8 wide and 14 high. Twenty characters at column 29, row 13 give x
// from 232 to 391 and y from 166 to 180.
void message_box(Installer& in, int16_t column, int16_t row) {
  const std::string& text = in.ui.common.request.GeneralText;
  const auto g = in.ui.gfx();
  const int length = static_cast<int>(text.size());
  const int16_t x1 = static_cast<int16_t>(8 * column);
  const int16_t x2 = static_cast<int16_t>(8 * length + x1 - 1);
  const int16_t y1 = static_cast<int16_t>(14 * row - 16);
  const int16_t y2 = static_cast<int16_t>(14 * row - 2);
  // The guard spans the whole box and lives until the function returns, so all drawing below
  // happens under it.
  screenui::PointerGuard guard(in.ui, x1, y1, x2, y2);
  devices::fill_rect(g, static_cast<int16_t>(x1 + 2), static_cast<int16_t>(y1 + 1),
                     static_cast<int16_t>(x2 - 2), static_cast<int16_t>(y2 - 2), colour(in, 18));
  // Entry 9 is drawn two pixels thick along the bottom and right, entry 10 one pixel along the top
  // and left, which makes the box look raised.
  const int16_t dark = colour(in, 9), light = colour(in, 10);
  const int16_t one = 1;
  // Sums of int16_t become int, so the narrowing back is done here once for all six edges.
  auto line = [&](int a, int b, int c, int d, int16_t col) {
    devices::draw_line(g, static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c),
                       static_cast<int16_t>(d), col, one, one);
  };
  line(x1 + 1, y2 - 1, x2 - 1, y2 - 1, dark);
  line(x2 - 1, y2 - 1, x2 - 1, y1 + 1, dark);
  line(x1 + 2, y2 - 2, x2 - 2, y2 - 2, dark);
  line(x2 - 2, y2 - 2, x2 - 2, y1 + 2, dark);
  line(x1 + 1, y1, x2 - 2, y1, light);
  line(x1 + 1, y1, x1 + 1, y2 - 2, light);
  devices::set_colors(g, colour(in, 17), colour(in, 18));
  const int16_t count = static_cast<int16_t>(length), opaque = 0;
  devices::draw_text_bios8(g, static_cast<int16_t>(y1 + 1), x1, text, count, opaque);
  // The colours outlast this call: whatever was set before, entries 7 and 8 are current
  // afterwards.
  devices::set_colors(g, colour(in, 7), colour(in, 8));
}

// Returns only when the key class is None. Up and Down draw everything afresh and ask again; the
// paging keys and Esc leave for the module screen.
void error_box(Installer& in) {
  for (;;) {
    switch (show_and_wait(in)) {
      case ExitKeyClass::PgDn:
      case ExitKeyClass::Esc:
      case ExitKeyClass::PgUp:
        throw ToModuleScreen{};
      case ExitKeyClass::Up:
      case ExitKeyClass::Down:
        continue;
      case ExitKeyClass::None:
        return;
    }
  }
}

// Milder than error_box: only Esc gives up, and with any other key the caller carries on.
void warning_box(Installer& in) {
  if (show_and_wait(in) == ExitKeyClass::Esc) throw ToModuleScreen{};
}

// TraceLevel decides: 0 does nothing, 2 sends the line to the printer without waiting, and other
// values show it on the screen and wait for a key, where Esc gives up.
void progress_text(Installer& in) {
  const std::string& text = in.ui.common.request.GeneralText;
  if (in.state.TraceLevel == 0) return;
  if (in.state.TraceLevel == 2) {
    const std::string line = text + "\r\n";
    devices::printer_write_bytes(in.ui.machine, line, static_cast<int16_t>(line.size()));
    return;
  }
  {
    // Wipes the strip that a box at row 15 occupies, y 194 to 207, over nearly the full width, so
    // a short text leaves nothing of a longer one before it. The braces end this guard before
    // message_box sets up its own.
    screenui::PointerGuard guard(in.ui, 4, 194, 636, 207);
    devices::fill_rect(in.ui.gfx(), 4, 194, 636, 207, colour(in, 2));
  }
  message_box(in, centred_column(text.size()), 15);
  prompt_and_wait(in);
  if (in.ui.common.ExitKeyClass == ExitKeyClass::Esc) throw ToModuleScreen{};
}

void progress_text(Installer& in, const std::string& text) {
  // Tested here too, so that with tracing off GeneralText keeps what it held; otherwise the new
  // text stays in it after the call.
  if (in.state.TraceLevel == 0) return;
  in.ui.common.request.GeneralText = text;
  progress_text(in);
}

// Column 3, row 2 gives x 22 and y 14. The mark starts two pixels above the filled square, so the
// guard reaches further up than the fill, and the fill comes first or it would cover the mark.
void title_mark(Installer& in, int16_t column, int16_t row) {
  const auto g = in.ui.gfx();
  const int16_t x = static_cast<int16_t>(8 * column - 2);
  const int16_t y = static_cast<int16_t>(14 * row - 14);
  screenui::PointerGuard guard(in.ui, x, static_cast<int16_t>(y - 2), static_cast<int16_t>(x + 24),
                               static_cast<int16_t>(y + 16));
  devices::fill_rect(g, x, y, static_cast<int16_t>(x + 16), static_cast<int16_t>(y + 12), 14);
  devices::draw_logo_mark(g, x, static_cast<int16_t>(y - 2));
}

void edit_field(Installer& in) {
  service(in, screenui::FrameServiceCode::EditField);
}
void choose_item(Installer& in) {
  service(in, screenui::FrameServiceCode::ChooseItem);
}
// The answer is not returned; callers read ExitKeyClass afterwards, before another service can
// change it.
void prompt_and_wait(Installer& in) {
  service(in, screenui::FrameServiceCode::PromptAndWait);
}
void read_key(Installer& in) {
  service(in, screenui::FrameServiceCode::ReadKey);
}

// Runs the line through the interpreter named by COMSPEC, or C:\COMMAND.COM when that is not set.
// -1 means that exec itself failed; otherwise its value is passed on.
int shell_command(Installer& in, const std::string& line) {
  platform::Machine& machine = in.ui.machine;
  const std::string comspec =
      machine.dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  const auto result = machine.exec(comspec, " /C " + line);
  return result.ok() ? result.value : -1;
}

}  // namespace installer
