#include "masklib/tests/masktest/masktest_table.h"

#include <string>

#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/mask_files.h"
#include "masklib/run_stop.h"
#include "masklib/table_dialog.h"
#include "runtime/formatted.h"

namespace masklib::testing {
namespace {

constexpr int32_t kLines = 40;
constexpr int32_t kFileUnit = 21;
constexpr int32_t kChoiceRow = 21, kChoiceColumn = 10;

// The height of the section of line n: from 100 mm in steps of 20 mm.
int32_t height(int32_t n) { return 80 + 20 * n; }

// The current line, under the window.
void show_current(MaskContext& ctx, int32_t line) {
  const std::string text = "AKTUELLE ZEILE:" + section_line(line);
  draw_text_line(ctx, kChoiceColumn, kChoiceRow, int32_t(text.size()), text);
}

}  // namespace

std::string section_line(int32_t n) {
  // The width grows with the height up to 300 mm.
  const int32_t h = height(n), b = h < 300 ? h : 300;
  return runtime::write_integer(n, 4) + "   HEB " + runtime::write_integer(h, 4) +
         "   H=" + runtime::write_integer(h, 4) + " MM   B=" + runtime::write_integer(b, 4) +
         " MM";
}

int32_t masktest_table(MaskContext& ctx) {
  load_mask(ctx, "MASKTEST.MSK", 2);
  int32_t line = kLines, row = 0, input_mode = 0, cls = 0, mode = 0;
  table_dialog(ctx, mode, line, row, input_mode, cls);
  const int32_t width = ctx.table.text_width;
  while (!ctx.machine.input_ended()) {
    mode = 3;
    table_dialog(ctx, mode, line, row, input_mode, cls);
    if (cls != 2) draw_text_line(ctx, ctx.table.text_column, row, width, section_line(line));
    // The hidden field below the screen is the dialog's source of keys and clicks; it waits
    // only once the window is full (input mode 2).
    const bool waits = input_mode == 2;
    if (waits) show_current(ctx, line);
    float result = 0;
    NUMEIN(ctx, 1, 30, 2, "I1", 0, 0, cls, input_mode, result, -kNoLimit, kNoLimit);
    if (waits && cls == 0) return line;
    if (cls == 3) return 0;
    mode = cls;
    table_dialog(ctx, mode, line, row, input_mode, cls);
    if (cls == 3 || cls == 999) return 0;
  }
  return 0;
}

void write_table_choice(MaskContext& ctx, int32_t line, const std::string& file) {
  runtime::UnitOpen how;
  how.path = file;
  how.status = runtime::UnitStatus::Unknown;
  if (ctx.files.open(kFileUnit, how) != 0) throw RunStop(file + ": OPEN");
  std::string text = "TABELLE=" + std::to_string(line);
  if (line >= 1 && line <= kLines) text += " HEB " + std::to_string(height(line));
  ctx.files.write_line(kFileUnit, text);
  ctx.files.close(kFileUnit);
}

}  // namespace masklib::testing
