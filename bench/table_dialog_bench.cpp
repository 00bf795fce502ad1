// The selection-table dialog's cost of one page down (a click on the track below the thumb and
// the refill of the window row by row) in a table of 500 lines against one of 20: the cost of a
// page must not grow with the table. Usage: bench_table_dialog_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "masklib/field_drawing.h"
#include "masklib/mask_context.h"
#include "masklib/table_dialog.h"
#include "platform/machine.h"

namespace {

struct Table {
  explicit Table(int32_t count) : ctx(machine) {
    machine.bios().set_mode(0x10);
    ctx.screen.use_default_screen();
    for (int k = 1; k <= 19; ++k) ctx.screen.colour[size_t(k)] = k % 16;
    ctx.mask.value.fill(0);
    ctx.mask.value[1] = 3;
    ctx.mask.value[2] = 5;
    ctx.mask.value[3] = 1;
    ctx.mask.value[4] = 70;
    ctx.mask.value[5] = 18;
    line = count;
    int32_t mode = 0;
    masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    fill();
  }
  // Passes of the calling cycle while the window is being filled (the field input returns at
  // once with class 4 in input mode 1).
  void fill() {
    for (int guard = 0; guard < 1000; ++guard) {
      int32_t mode = 3;
      masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
      if (exit_class != 2)
        masklib::draw_text_line(ctx, ctx.table.text_column, row, 60,
                                "ZEILE " + std::to_string(line));
      if (input_mode == 2) return;
      exit_class = 4;
      mode = 4;
      masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    }
  }
  bool at_end() const {
    return ctx.table.line_count - ctx.table_dialog_state.offset <= ctx.table.visible_rows;
  }
  void page_down() {
    ctx.screen.input_mode = 2;
    ctx.screen.pointer_row = ctx.table.bar_bottom - 1;
    ctx.screen.pointer_column = ctx.table.bar_column;
    exit_class = 4;
    int32_t mode = 4;
    masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    fill();
  }
  void to_first_line() {
    ctx.screen.input_mode = 1;
    int32_t mode = 5;
    masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    fill();
  }

  platform::Machine machine;
  masklib::MaskContext ctx;
  int32_t line = 0, row = 0, input_mode = 0, exit_class = 0;
};

// Median time of one page down over batches of pages, in microseconds.
double page_cost(int32_t count) {
  Table t(count);
  constexpr int kBatches = 9, kPages = 200;
  std::vector<double> per_page;
  for (int b = 0; b < kBatches; ++b) {
    double spent = 0;
    for (int p = 0; p < kPages; ++p) {
      if (t.at_end()) t.to_first_line();
      const auto t0 = std::chrono::steady_clock::now();
      t.page_down();
      const auto t1 = std::chrono::steady_clock::now();
      spent += std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    per_page.push_back(spent / kPages);
  }
  std::sort(per_page.begin(), per_page.end());
  return per_page[per_page.size() / 2];
}

}  // namespace

int main() {
  const double many = page_cost(500), few = page_cost(20);
  const double ratio = many / few;
  std::printf("%-34s 500 %7.1f us  20 %7.1f us  ratio %5.2f  (goal <= 1.5)%s\n",
              "TABELLE page down (per page)", many, few, ratio, ratio <= 1.5 ? "" : "  MISSED");
  return 0;
}
