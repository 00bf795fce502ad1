/*
 * Plays the input, help and table parts in turn in one context, wiping rows 1 to 24 after each so
 * the next part, or the caller's mask, starts on an empty area.
 */
#include "masklib/tests/masktest/masktest_all.h"

#include "masklib/field_drawing.h"
#include "masklib/tests/masktest/masktest_help.h"
#include "masklib/tests/masktest/masktest_input.h"
#include "masklib/tests/masktest/masktest_table.h"
#include "masklib/windows.h"

namespace masklib::testing {
namespace {

// Rows 1-24 in the background colour, the screen's border drawn again.
void clear_work_area(MaskContext& ctx) {
  hide_pointer(ctx);
  fill_cells(ctx, 1, 1, 24, 80, 2);
  draw_screen_border(ctx);
}

}  // namespace

void masktest_all_parts(MaskContext& ctx) {
  // Own file names keep the results apart, where masktest_help alone would write MASKTEST.TXT.
  masktest_input(ctx, "EINGABE.TXT");
  clear_work_area(ctx);
  masktest_help(ctx, "HILFE.TXT");
  clear_work_area(ctx);
  write_table_choice(ctx, masktest_table(ctx), "TABELLE.TXT");
  clear_work_area(ctx);
}

}  // namespace masklib::testing
