/*
 * Turns the header values of the current mask into the rows and columns held in ctx.table, then
 * draws the window from them. show_table_rows fills that state before its first drawing call,
 * because the frame, the bar and the edge lines are placed by it.
 */
#include "masklib/table_window.h"

#include "masklib/field_drawing.h"
#include "masklib/list_scroll_bars.h"
#include "masklib/list_scrolling.h"
#include "masklib/windows.h"

namespace masklib {

void show_table_rows(MaskContext& ctx, int32_t flag) {
  std::array<int32_t, 16>& h = ctx.mask.value;
  int32_t raised = 0, lowered = 0;
  // The 1000 must come off before the test for 100: 1112 gives a raised top, a lowered bottom and
  // 12 rows. The header keeps the reduced number, so another call on it finds neither edge.
  if (h[5] >= 1000) {
    raised = 1;
    h[5] -= 1000;
  }
  if (h[5] >= 100) {
    lowered = 1;
    h[5] -= 100;
  }
  const int32_t title = h[3] >= 1 && h[7] >= 1 ? 1 : 0;
  TableState& t = ctx.table;
  t.visible_rows = h[5];
  t.bar_column = h[2] + h[4] - 2;
  // With H1 = 3, H3 = 2, 10 visible rows and plain edges the separator is row 6, the list rows are
  // 7 to 16 and the bottom frame is row 17.
  t.base_row = h[1] + h[3] + 1;
  t.bar_top = h[1] - raised + (h[3] == 0 ? 1 : 0);
  t.bar_bottom = h[1] + h[3] + t.visible_rows + 2 + lowered;
  t.text_column = h[2] + 2;
  t.text_width = h[4] - 5;
  if (flag < 0) return;
  hide_pointer(ctx);
  const int32_t outlines[3][5] = {{1, -8 - raised, 5, 9 + lowered, 11},
                                  {2, -7 - raised, 4, 8 + lowered, 9},
                                  {3, -6 - raised, 3, 7 + lowered, 11}};
  for (const auto& o : outlines)
    draw_cell_box(ctx, t.bar_top, h[2], t.bar_bottom, t.bar_column + 1, o[0], o[1], o[2], o[3],
                  o[4], 4);
  if (h[8] == 0) {
    t.thumb_row = t.bar_top + 1;
    poll_pointer_devices(ctx, 0, t.thumb_row, t.bar_column, t.bar_top, t.bar_bottom);
  }
  const int32_t right = h[2] + h[4] + 2 * h[8] - 2;
  if (h[3] >= 1) draw_cell_box(ctx, t.base_row, h[2], t.base_row, right, 4, 0, -5, 0, 11, 1);
  if (raised) draw_cell_box(ctx, t.bar_top, h[2], t.bar_top, right, 4, 8, -5 - h[8], 8, 9, 1);
  if (lowered)
    draw_cell_box(ctx, t.bar_bottom - 1, h[2], t.bar_bottom - 1, right, 4, 7, -5 - h[8], 7, 10, 1);
  if (title) draw_title_box(ctx, h[1] + 1, h[2] + h[6], h[7], ctx.mask.line[1]);
  for (int32_t i = title + 1; i <= std::min(h[3], CurrentMask::kLines); ++i)
    draw_text_line(ctx, h[2] + 1, h[1] + i, h[4] - 3, ctx.mask.line[size_t(i)]);
}

void draw_title_box(MaskContext& ctx, int32_t row, int32_t column, int32_t length,
                    std::string_view text) {
  draw_window_frame(ctx, row, column, 1, length + 2, 0);
  write_text_at(ctx, 17, 18, column + 1, row, length, text, 1);
  draw_window_frame(ctx, row, column, 1, length + 2, 1);
  move_cell_block(ctx, 3, row, column, 1, length + 2, -1, 0);
  draw_cell_box(ctx, row, column, row, column + length + 1, -4, 7, 3, 1, 2, -4);
}

}  // namespace masklib
