/*
 * Builds the frame that a menu screen starts from and supplies small print and number helpers. The
 * header settles its words before drawing: the title gets its marker "1", by way of the shell's
 * PRONAME record when neither it nor the remembered name supplies one, and the version is stepped.
 * Both then go into one of six keys that fill the key line. The shared title and the module's
 * remembered name keep the result, so a later header can do without the look-up.
 */
#include "screenui/screen_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "platform/machine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/number_format.h"
#include "screenui/pulldown_keys.h"

namespace screenui {

namespace {

std::string rtrim(std::string text) {
  size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The program-name look-up: the record of PRONAME for the program number in the last three
// characters of ProgramId (and the remembered name), read through the shell's hooks with the
// shell's file-name work text kept as it was.
std::string look_up_program_name(ProgramContext& ctx, const HeaderModule& module) {
  const std::string id = ctx.common.ProgramId + module.remembered_name;
  const std::string last3 = id.size() > 3 ? id.substr(id.size() - 3) : id;
  // The three characters are read as a number, so "065" gives 65 - 64 = record 1.
  const double number = runtime::val(last3) - 64.0;
  // A number beyond the record range names no record, as 0 does.
  const int16_t record = std::fabs(number) > 32767.0 ? int16_t(0) : int16_t(std::nearbyint(number));
  const std::string saved_path = ctx.common.ScratchPath;
  std::string a, b, name, d;
  ctx.shell->read_program_name(ctx, record, a, b, name, d);
  ctx.common.ScratchPath = saved_path;
  return rtrim(name);
}

int key_line_row(const ProgramContext& ctx) {
  const int16_t rows = ctx.common.pointer.TextRows;
  return rows >= 1 && rows <= 25 ? rows : 25;
}

std::string two_digits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
  return buffer;
}

}  // namespace

void version_step(std::string& version) {
  // Narrowed to float before the comparison: "4.60" then equals 4.6f and is still stepped, while
  // as a double it would lie just above that limit.
  const float x = float(runtime::val(version));
  // Only a value the step brings to 4 or below is changed, so that every later header finds a
  // value it leaves alone.
  if (!(x > 4.0f && x <= 4.6f)) return;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", double(x - 0.6f));
  version = buffer;
}

std::string title_line(const std::string& text) {
  const std::string shown = text.substr(0, 40);
  const int length = int(shown.size());
  // Length 37 gives 1.5, so 2 blanks go in front and 1 behind; length 39 gives 0.5, so none in
  // front and 1 behind.
  const int a = runtime::cint((40 - length) * 0.5);
  const int b = 40 - length - a;
  return std::string(size_t(a), ' ') + shown + std::string(size_t(b), ' ');
}

std::string clock_key_text(ProgramContext& ctx) {
  const int16_t mode = ctx.common.ClockMode;
  if (mode == -1) return std::string(10, ' ');
  const platform::io::DateTime now = ctx.machine.clock().now();
  if (mode == 0) {
    return " " + two_digits(now.hour) + ":" + two_digits(now.minute) + ":" +
           two_digits(now.second) + " ";
  }
  return " " + two_digits(now.day) + "." + two_digits(now.month) + "." + two_digits(now.year) + " ";
}

std::string draw_screen_header(ProgramContext& ctx, HeaderModule& module) {
  SharedCommon& sc = ctx.common;
  const devices::GraphicsContext g = ctx.gfx();

  // This must come before the fill: restored later, the old background under the pointer would be
  // stamped onto the new screen.
  devices::restore_under_pointer(g, ctx.soft_pointer);
  {
    const int16_t x1 = 2, y1 = 2, x2 = 637, y2 = 335;
    devices::fill_rect(g, x1, y1, x2, y2, colour_entry(ctx, 2));
  }

  if (sc.ProgramTitle == kInstallerTitle) sc.ProgramTitle = "1" + sc.ProgramTitle;
  const std::string marked = sc.ProgramTitle + module.remembered_name;
  if (marked.empty() || marked[0] != '1') {
    const std::string name = look_up_program_name(ctx, module);
    sc.ProgramTitle = "1" + name;
    module.remembered_name = "1" + name;
  }

  version_step(sc.VersionText);
  // The title can still be empty here when only the remembered name brought the marker, and
  // substr(1) of an empty text would throw.
  const std::string title = sc.ProgramTitle.empty() ? std::string() : sc.ProgramTitle.substr(1);
  const std::string line = title_line(title + "  V " + sc.VersionText);

  struct Key {
    int16_t column, hotkey;
    std::string text;
  };
  // The texts are 10, 10, 40, 10, 5 and 5 characters long, so the keys cover columns 1 to 80
  // without a gap; changing a length means moving the columns after it. Hotkey 802 lights "F1",
  // the 8th and 9th characters of its text.
  Key keys[] = {
      {1, 802, " HILFE=F1 "},
      {11, 703, " ENDE=ESC "},
      {21, 0, line},
      {61, 0, clock_key_text(ctx)},
      {71, 301, std::string(" [") + '\x18' + "] "},
      {76, 301, std::string(" [") + '\x19' + "] "},
  };
  const int16_t row = int16_t(key_line_row(ctx)), mode = 1;
  sc.request.HotkeyHighlight = 1;
  for (Key& key : keys) draw_key_raised(ctx, key.hotkey, mode, row, key.column, key.text);
  sc.request.HotkeyHighlight = 0;

  draw_screen_border(ctx);
  ctx.console.locate(1, 1);
  devices::init_pointer(g, ctx.soft_pointer, colour_entry(ctx, 14), sc.SavedBackground);

  sc.InputSource = 1;
  sc.request.ItemCount = 0;
  float code = 99, arg = 0;
  frame_service(ctx, code, arg);
  return {};
}

std::string draw_screen_header(ProgramContext& ctx) {
  return draw_screen_header(ctx, ctx.header);
}

std::string advance_print_position(ProgramContext& ctx, float n) {
  // Halves round to the even number: 2.5 prints 2 blanks, 3.5 prints 4. An infinite or NaN count
  // prints none, since it could not be converted to a length.
  const float count = std::isfinite(n) ? std::clamp(std::nearbyint(n), 0.0f, 32767.0f) : 0.0f;
  ctx.console.print(std::string(size_t(count), ' '));
  return {};
}

std::string locate_text(ProgramContext& ctx, float row, float column) {
  ctx.console.locate(runtime::cint(row), runtime::cint(column));
  return {};
}

// With a NaN the comparison is false, so this returns a and smaller_value returns b.
float larger_value(float a, float b) {
  return a < b ? b : a;
}
float smaller_value(float a, float b) {
  return a < b ? a : b;
}

std::string number_text(const std::string& format, float value) {
  std::string result;
  int16_t overflow = 0;
  format_number(format, value, result, overflow);
  return result;
}

}  // namespace screenui
