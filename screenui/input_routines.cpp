#include "screenui/input_routines.h"

#include <string>

#include "platform/shell/program.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/frame_service.h"
#include "screenui/number_format.h"

namespace screenui {
namespace {

void service(ProgramContext& ctx, FrameServiceCode code) {
  float c = float(int16_t(code)), arg = 0;
  frame_service(ctx, c, arg);
}

void check_pass(ProgramContext& ctx, const char* routine) {
  const int16_t mk = ctx.common.MK;
  if (mk == 1 || mk == 2) return;
  ctx.console.print_line(std::string(routine) + ": Fehler, MK% mit falschem Wert besetzt.");
  throw platform::shell::ProgramExit{kWrongPassExitCode};
}

// The format text with value written into its "#" part (the prompt in front stays).
std::string formatted_format(const std::string& format, float value) {
  const size_t at = format.find('#');
  if (at == std::string::npos) return format;
  std::string text;
  int16_t overflow = 0;
  format_number(format.substr(at), value, text, overflow);
  return format.substr(0, at) + text;
}

// The number field shown as accepted: entry 6 on entry 5 with an outline in entry 2.
void show_number(ProgramContext& ctx, int16_t col, int16_t row, const std::string& format,
                 float value) {
  const int16_t width = int16_t(format.size()), frame = 1;
  show_field_value(ctx, col, row, width, colour_entry(ctx, 6), colour_entry(ctx, 5),
                   formatted_format(format, value), frame, colour_entry(ctx, 2));
}

}  // namespace

void INPUTREAL(ProgramContext& ctx) {
  check_pass(ctx, "INPUTREAL");
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  const int16_t col = runtime::cint(r.FieldCol), row = runtime::cint(r.FieldRow);
  const std::string format = r.FieldFormat;
  const float value = r.FieldValue;
  const int16_t list_mode = r.ListMode;
  // The one-shot words of the field, which every service clears when it ends: a field asked
  // again after a take-over that chose nothing gets its list and its help back.
  const int16_t scroll = r.SCROLL, own_layout = r.OwnLayout;
  const int16_t help = sc.HelpNumber, picture = sc.MetafileNumber;
  r.FieldText.clear();
  for (;;) {
    r.ListMode = list_mode;
    r.SCROLL = scroll;
    r.OwnLayout = own_layout;
    sc.HelpNumber = help;
    sc.MetafileNumber = picture;
    r.FieldCol = col;
    r.FieldRow = row;
    r.FieldValue = value;
    r.FieldFormat = format;
    r.DefaultText.clear();
    service(ctx, FrameServiceCode::ChooseItem);
    if (r.DefaultText != "L") break;
    // The take-over list hands back the chosen value's text in FieldText; nothing chosen gives
    // an empty text, and the field is asked again with its previous value.
    r.FieldText.clear();
    const bool chosen = ctx.shell->value_take_over(ctx);
    const std::string text = chosen ? r.FieldText : std::string();
    if (sc.MK == 2 && !text.empty()) {
      r.FieldValue = float(runtime::val(text));
      show_number(ctx, col, row, format, r.FieldValue);
      break;
    }
    r.FieldValue = value;
    if (text.empty()) continue;
    break;
  }
  const int16_t kept_mode = list_mode < 0 ? int16_t(-list_mode) : list_mode;
  if (sc.MK == 2 && list_mode != 0 && kept_mode != 2 && kept_mode != 3)
    show_number(ctx, col, row, format, r.FieldValue);
  r.ValueKinds1 = -1;
  r.ValueKinds2 = -1;
}

void INPUTSTRING(ProgramContext& ctx) {
  check_pass(ctx, "INPUTSTRING");
  FieldRequest& r = ctx.common.request;
  if (r.FieldFormat.empty()) r.FieldFormat = "#";
  service(ctx, FrameServiceCode::EditField);
}

void INPUTJN(ProgramContext& ctx) {
  check_pass(ctx, "INPUTJN");
  FieldRequest& r = ctx.common.request;
  r.YesNo = 1;
  r.FieldFormat = "#";
  service(ctx, FrameServiceCode::ChooseItem);
}

void wait_key_prompt(ProgramContext& ctx) {
  service(ctx, FrameServiceCode::PromptAndWait);
}

}  // namespace screenui
