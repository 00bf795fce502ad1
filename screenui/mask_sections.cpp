#include "screenui/mask_sections.h"

#include <cmath>

#include "devices/graphics.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/program_context.h"
#include "screenui/pulldown_keys.h"

namespace screenui {
namespace {

// Subscript out of range: a table count beyond the 24 entries the tables hold.
constexpr int kSubscriptOutOfRange = 9;
constexpr int kTableEntries = 24;

class SectionReader {
 public:
  SectionReader(ProgramContext& ctx) : ctx_(ctx), files_(ctx.files) {}

  double number() { return files_.input_number(kMaskSectionFileNumber); }
  int16_t integer() { return runtime::cint(number()); }
  std::string line() { return files_.line_input(kMaskSectionFileNumber); }
  // A count of table entries; above 24 the tables have no room.
  int count() {
    const int n = integer();
    if (n > kTableEntries) throw runtime::RuntimeError(kSubscriptOutOfRange);
    return n;
  }

  // Reads lines up to the "#" line whose next line is the section number.
  void find_section(int section) {
    for (;;) {
      if (line() != "#") continue;
      const double value = runtime::val(line());
      if (std::nearbyint(value) == section) return;
    }
  }

  void value_and_text_table() {
    SharedCommon& sc = ctx_.common;
    const int n = count();
    for (int i = 1; i <= n; ++i) {
      sc.MaskValues[size_t(i)] = static_cast<float>(number());
      sc.MaskTexts[size_t(i)] = line();
    }
  }

  // Kinds 1 and 2: row, column and n, then the texts, each but the first after its own row and
  // column.
  void texts(bool framed) {
    int16_t row = integer(), col = integer();
    const int n = integer();
    for (int i = 1;; ++i) {
      const std::string text = line();
      if (framed) {
        const int16_t width = static_cast<int16_t>(text.size() + 2), height = 1;
        draw_framed_field(ctx_, col, row, width, height, text);
        ctx_.common.message.MsgWidth = width;
      } else {
        ctx_.console.locate(row, col);
        ctx_.console.print_line(text);
      }
      if (i >= n) break;
      row = integer();
      col = integer();
    }
  }

  void number_table() {
    const int n = count();
    for (int i = 1; i <= n; ++i) ctx_.common.MaskNumbers[size_t(i)] = static_cast<float>(number());
  }

  void message_window() {
    MessageWindow& w = ctx_.common.message;
    const int16_t row = integer(), col = integer();
    const int n = count();
    w.MsgLeft = col;
    w.MsgTop = row;
    w.MsgLines = static_cast<int16_t>(n);
    for (int i = 1; i <= n; ++i) w.MsgText[size_t(i)] = line();
    w.MsgWidth = static_cast<int16_t>(w.MsgText[1].size() + 2);
    show_message(ctx_);
  }

 private:
  ProgramContext& ctx_;
  runtime::FileTable& files_;
};

}  // namespace

void draw_framed_field(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                       const int16_t& width, const int16_t& height, const std::string& text) {
  const int16_t x1 = static_cast<int16_t>(8 * col - 8);
  const int16_t x2 = static_cast<int16_t>(8 * width + x1 + 1);
  const int16_t y1 = static_cast<int16_t>(14 * row - 14);
  const int16_t y2 = static_cast<int16_t>(14 * height + y1 + 1);
  PointerGuard guard(ctx, x1, y1, x2, y2);
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, colour_entry(ctx, 18));
  if (!text.empty()) {
    std::string shown = text;
    int16_t mode = -4;
    const int16_t hotkey = 0, text_col = static_cast<int16_t>(col + 1);
    draw_key_sunken(ctx, hotkey, mode, row, text_col, shown);
  }
  draw_3d_box(ctx, x1, y2, x2, y1, colour_entry(ctx, 2), colour_entry(ctx, 10),
              colour_entry(ctx, 9));
}

void read_mask_section(ProgramContext& ctx, const std::string& file_name, const int16_t& section) {
  runtime::FileTable& files = ctx.files;
  files.open(kMaskSectionFileNumber, file_name, runtime::FileMode::Input);
  // The file is closed whatever happens, so that an error handler that carries on can read
  // the file (or another one) again.
  struct Closer {
    runtime::FileTable& files;
    ~Closer() { files.close(kMaskSectionFileNumber); }
  } closer{files};
  if (section == 0) return;

  SectionReader reader(ctx);
  reader.find_section(section);
  switch (reader.integer()) {
    case 0:
      reader.value_and_text_table();
      break;
    case 1:
      reader.texts(false);
      break;
    case 2:
      reader.texts(true);
      break;
    case 3:
      reader.number_table();
      break;
    case 4:
      reader.message_window();
      break;
    default:
      break;
  }
}

}  // namespace screenui
