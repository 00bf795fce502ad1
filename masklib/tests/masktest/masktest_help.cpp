/*
 * Asks three number fields, one with the picker, one with a help text and one with a picture, and
 * writes their values to a file. The help base name is set before the fields, and number_field
 * fills the request anew for each of them, so no field inherits the help or picker of the one
 * before.
 */
#include "masklib/tests/masktest/masktest_help.h"

#include <string>

#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/key_line.h"
#include "masklib/program_info.h"
#include "runtime/formatted.h"

namespace masklib::testing {
namespace {

constexpr int32_t kValueColumn = 30;
constexpr int32_t kFileUnit = 21;

float number_field(MaskContext& ctx, int32_t row, const std::string& label, float value,
                   int32_t help_text, int32_t picture, bool picker) {
  draw_text_line(ctx, 5, row, int32_t(label.size()), label);
  ctx.request.help_number = {help_text, picture};
  ctx.request.picker = picker ? 1 : 0;
  int32_t exit = 0;
  float result = value;
  NUMEIN(ctx, kValueColumn, row, 4, "F8.3", value, 0, exit, 2, result, -kNoLimit, kNoLimit);
  // Only exit 0 takes the entered number; leaving the field in another way keeps the proposal.
  return exit == 0 ? result : value;
}

}  // namespace

void masktest_help(MaskContext& ctx, const std::string& file) {
  std::string release = "001  ";
  release_text(ctx, release, 1);
  ctx.choices.help_base_name = "MASKTEST  ";
  show_key_line(ctx);
  // Help text and picture numbers are given as 0 where the field has none: the second field names
  // text 1, the third picture 2.
  const float taken = number_field(ctx, 4, "UEBERNAHME", 1, 0, 0, true);
  const float helped = number_field(ctx, 6, "MIT HILFETEXT", 2, 1, 0, false);
  const float pictured = number_field(ctx, 8, "MIT BILD", 3, 0, 2, false);
  runtime::UnitOpen how;
  how.path = file;
  how.status = runtime::UnitStatus::Unknown;
  ctx.files.open(kFileUnit, how);
  ctx.files.write_line(kFileUnit, "UEBERNAHME=" + runtime::write_fixed(taken, 8, 3));
  ctx.files.write_line(kFileUnit, "HILFETEXT=" + runtime::write_fixed(helped, 8, 3));
  ctx.files.write_line(kFileUnit, "BILD=" + runtime::write_fixed(pictured, 8, 3));
  ctx.files.close(kFileUnit);
}

}  // namespace masklib::testing
