#include "setupfront/setup_front_end.h"

#include <algorithm>
#include <array>
#include <vector>
#include <string_view>

#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/front_end_routines.h"
#include "masklib/key_line.h"
#include "masklib/mask_files.h"
#include "masklib/parameters.h"
#include "masklib/program_start.h"
#include "masklib/table_dialog.h"
#include "masklib/text_routines.h"
#include "platform/machine.h"
#include "runtime/errors.h"
#include "runtime/formatted.h"
#include "runtime/units.h"

namespace setupfront {
namespace {

using masklib::MaskContext;

constexpr std::string_view kMaskFile = "TAMBEL  .MSK";
constexpr std::string_view kDocFile = "TAMBEL.DOC";
constexpr int32_t kDocLines = 500, kDocWidth = 63, kDocUnit = 10, kMarkerUnit = 11;
const std::string kManualCaption = "      Manuelle Installation       ";
constexpr int32_t kManualColumn = 6, kManualWidth = 34, kManualHotkey = 7;
constexpr int32_t kPrepareColumn = 40, kPrepareWidth = 33, kPrepareHotkey = 3;
constexpr int32_t kButtonRow = 23;

// The boxes of mask 2: per box a line of up to seven numbers (row, column, width and four
// without effect) and a line of text.
void draw_boxes(MaskContext& ctx) {
  masklib::load_mask(ctx, kMaskFile, 2);
  const int32_t n = masklib::get_mask_value(ctx, 1);
  for (int32_t m = 1; m <= n && 2 * m <= masklib::CurrentMask::kLines; ++m) {
    const std::string numbers = masklib::get_mask_line(ctx, 2 * m - 1);
    std::array<int32_t, 8> val{};
    for (int32_t k = 1; k <= 7; ++k) {
      int32_t v = 0;
      try {
        masklib::parse_number_field(v, k, 80, numbers);
      } catch (const runtime::FormatError&) {
        v = 0;
      }
      if (v > 0) val[size_t(k)] = v;
    }
    masklib::draw_box_light_frame(ctx, val[1], val[2], val[3], masklib::get_mask_line(ctx, 2 * m));
  }
}

// The document lines (each cut or padded to 63 characters); the list length is the number of
// lines read plus one, at most 500, and 1 without the file.
int32_t read_document(MaskContext& ctx, std::vector<std::string>& doc) {
  doc.assign(size_t(kDocLines + 1), std::string(size_t(kDocWidth), ' '));
  if (!ctx.machine.dos().get_attributes(kDocFile).ok()) return 1;
  runtime::UnitOpen how;
  how.path = std::string(kDocFile);
  how.status = runtime::UnitStatus::Old;
  if (ctx.files.open(kDocUnit, how) != 0) return 1;
  int32_t i = 1;
  for (; i <= kDocLines; ++i) {
    std::string line;
    if (ctx.files.read_line(kDocUnit, line) != 0) break;
    doc[size_t(i)] = masklib::padded(line, kDocWidth);
  }
  ctx.files.close(kDocUnit);
  return std::min(i, kDocLines);
}

// The work directory C:\VORIDAN with its marker and the work files; C:\VORIDAN is current
// afterwards.
void prepare_work_directory(MaskContext& ctx, int32_t start_drive) {
  masklib::load_mask(ctx, kMaskFile, 10);
  const std::string md = "MD C:\\VORIDAN";
  masklib::run_dos_command(ctx, md, int32_t(md.size()), 0);
  runtime::UnitOpen how;
  how.path = "C:\\VORIDAN\\CDROM.TXT";
  how.status = runtime::UnitStatus::Unknown;
  // The open and the write-back on close give DOS codes, the line write a unit number.
  int32_t status = ctx.files.open(kMarkerUnit, how);
  if (status != 0) throw runtime::RuntimeError(runtime::error_from_dos(uint16_t(status)));
  status = ctx.files.write_line(kMarkerUnit, runtime::write_integer(start_drive, 1));
  if (status != 0) throw runtime::RuntimeError(int(status));
  status = ctx.files.close(kMarkerUnit);
  if (status == runtime::kUnitWriteFailed) throw runtime::RuntimeError(int(status));
  if (status != 0) throw runtime::RuntimeError(runtime::error_from_dos(uint16_t(status)));
  std::string command = masklib::padded("COPY \\KORVINE\\VORIDAN\\*.* C:\\VORIDAN >NUL", 80);
  masklib::run_dos_command(ctx, command, masklib::len_trim(80, command), 0);
  ctx.machine.dos().select_drive(2);
  const std::string cd = "CD \\VORIDAN";
  masklib::run_dos_command(ctx, cd, int32_t(cd.size()), 0);
}

}  // namespace

std::string header_text(const std::string& title, const std::string& version) {
  std::string header(50, ' ');
  const int32_t l = masklib::len_trim(50, title);
  const int32_t c = std::max(1, (35 - l) / 2 + 1);
  if (l > 0) masklib::copy_substring(header, c, c + l - 1, masklib::padded(title, 50), 1, l);
  const int32_t v = c + l + 5 > 39 ? 35 : c + l;
  masklib::copy_substring(header, v, v + 4, masklib::padded(version, 5), 1, 5);
  return header;
}

void run_setup_front_end(MaskContext& ctx) {
  const int32_t start_drive = ctx.machine.dos().current_drive();
  masklib::show_key_line(ctx);
  int32_t b1 = 0, b2 = 0;
  draw_boxes(ctx);
  masklib::load_mask(ctx, kMaskFile, 1);
  float value = 0.0f;
  std::vector<std::string> doc;
  int32_t line = read_document(ctx, doc);
  int32_t row = 0, input_mode = 0, exit_class = 0, mode = 0;
  masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
  const int32_t echo_column = masklib::get_mask_value(ctx, 2);
  const std::string prepare = kPrepareCaption;
  masklib::draw_button(ctx, kManualColumn, kButtonRow, kManualWidth, kManualCaption,
                       kManualHotkey, b1);
  masklib::draw_button(ctx, kPrepareColumn, kButtonRow, kPrepareWidth, prepare, kPrepareHotkey,
                       b2);
  // Both buttons tested against the last input; a hit sets its pressed word.
  auto test_buttons = [&](int32_t& status) {
    masklib::button_hit_test(ctx, kManualColumn, kButtonRow, kManualWidth, kManualCaption,
                             kManualHotkey, status, input_mode, 1, b1);
    masklib::button_hit_test(ctx, kPrepareColumn, kButtonRow, kPrepareWidth, prepare,
                             kPrepareHotkey, status, input_mode, 1, b2);
  };
  std::string text(80, ' ');
  for (;;) {
    if (input_mode == 2) test_buttons(exit_class);
    if (b2 == 1) {
      masklib::draw_button(ctx, kPrepareColumn, kButtonRow, kPrepareWidth, prepare,
                           kPrepareHotkey, 1);
      prepare_work_directory(ctx, start_drive);
      return;
    }
    if (b1 == 1) return;
    mode = 3;
    masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    if (exit_class != 2)
      masklib::draw_text_line(ctx, echo_column + 3, row, kDocWidth,
                              doc[size_t(std::clamp(line, 1, kDocLines))]);
    float result = 0.0f;
    masklib::input_field(ctx, 1, 30, 4, "F1.2", value, "N", value, text, exit_class, input_mode,
                         result, text);
    // A click ends the field input like any click outside it, and the list takes it as a line
    // down; with the current line on the list's last row that becomes a page move that uses
    // the click up, and a click on a button would be lost. So a click on a button counts
    // before the list sees it.
    if (input_mode == 2 && ctx.screen.input_mode >= 2 && ctx.screen.hotkey < 2) {
      int32_t unused = 0;
      test_buttons(unused);
      if (b1 == 1 || b2 == 1) continue;
    }
    if (exit_class != 3) {
      mode = exit_class;
      masklib::table_dialog(ctx, mode, line, row, input_mode, exit_class);
    }
    if (exit_class == 3 || exit_class == 999) return;
  }
}

int setup_main(platform::shell::ProgramContext& program) {
  return masklib::run_mask_program(program, [](MaskContext& ctx) {
    masklib::ProgramIdentity& id = ctx.identity;
    id.texts12[0] = "TAMBEL.EXE  ";
    id.version = masklib::format_version_text("4.10a");
    id.name = masklib::padded("KORVINE SETUP V", 50);
    masklib::read_bconf(ctx, 0);
    masklib::draw_field_3d(ctx, 25, 21, header_text(id.name, id.version), 40);
    run_setup_front_end(ctx);
    return 0;
  });
}

}  // namespace setupfront
