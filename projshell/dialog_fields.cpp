/*
 * Draws and asks the parts of the shell's dialogs by filling the shared records in ctx.common and
 * then calling a screenui service that works on them. The asking functions go through call, which
 * runs frame_service with a code, and the answer is read from the same records. Since these are
 * shared, nothing else may use them between the filling and the call. ask_project_line builds on
 * ask_text and turns the exit key into the dialog's next step.
 */
#include "projshell/dialog_fields.h"

#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

// The service's argument is a local zero; whatever may be left in it is dropped.
void call(screenui::ProgramContext& ctx, float code) {
  float arg = 0;
  screenui::frame_service(ctx, code, arg);
}

}  // namespace

void show_box(screenui::ProgramContext& ctx, const std::string& text, int16_t left, int16_t top,
              int16_t width) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = text;
  m.MsgLeft = left;
  m.MsgTop = top;
  m.MsgWidth = width;
  m.MsgLines = 1;
  screenui::show_message(ctx);
}

void clear_place(screenui::ProgramContext& ctx, int16_t left, int16_t top, int16_t width,
                 int16_t lines) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgLeft = left;
  m.MsgTop = top;
  m.MsgWidth = width;
  m.MsgLines = lines;
  screenui::clear_message_area(ctx);
}

void show_label(screenui::ProgramContext& ctx, int16_t row, int16_t col, const std::string& text) {
  ctx.console.colour(screenui::colour_entry(ctx, 1), screenui::colour_entry(ctx, 2));
  ctx.console.print(screenui::locate_text(ctx, row, col));
  ctx.console.print(text);
}

std::string ask_text(screenui::ProgramContext& ctx, int16_t row, int16_t col, int16_t length,
                     const std::string& text, const std::string& default_text,
                     int16_t pointer_taken) {
  screenui::FieldRequest& r = ctx.common.request;
  r.FieldRow = row;
  r.FieldCol = col;
  r.FieldLength = length;
  r.ListMode = 0;
  r.DefaultText = default_text;
  r.FieldText = text;
  // The flag holds for this one field and ends at 0, whatever it was before.
  ctx.common.PointerTaken = pointer_taken;
  call(ctx, 8);
  ctx.common.PointerTaken = 0;
  return r.FieldText;
}

int16_t ask_yes_no(screenui::ProgramContext& ctx, int16_t row, int16_t col, int16_t value) {
  screenui::FieldRequest& r = ctx.common.request;
  r.FieldRow = row;
  r.FieldCol = col;
  r.FieldFormat = "#";
  r.FieldValue = value;
  r.YesNo = 1;
  call(ctx, 9);
  r.YesNo = 0;
  return r.FieldValue == 0 ? 0 : 1;
}

bool offer_list_key(screenui::ProgramContext& ctx, int16_t row, int16_t col) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  // Cleared first, so that a 1 after the call does not stem from an earlier key.
  k.KeyValue[0] = 0;
  k.KeyLocked[0] = 0;
  k.KeyText[0] = " * ";
  k.KeyHotkey[0] = 0;
  ctx.common.request.FieldRow = row;
  ctx.common.request.FieldCol = col;
  ctx.common.request.HotkeyHighlight = 0;
  call(ctx, 26);
  return k.KeyValue[0] == 1;
}

void ask_continue(screenui::ProgramContext& ctx) {
  call(ctx, 10);
}

bool all_blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

ProjectLineEnd ask_project_line(screenui::ProgramContext& ctx, int line, int16_t row, int16_t col) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  std::string& kept = line == 1 ? s.ProjectText : s.ProjectText2;
  if (line == 1) show_label(ctx, row, 5, "Projekt");
  const std::string text = ask_text(ctx, row, col, 37, kept, kept);
  switch (exit_class(ctx)) {
    case 1: return ProjectLineEnd::Continue;
    case 2: return ProjectLineEnd::Back;
    case 3: return ProjectLineEnd::Cancel;
    case 5: return ProjectLineEnd::Restart;
    case 4: return line == 1 ? ProjectLineEnd::Next : ProjectLineEnd::Continue;
    default: break;
  }
  // Reached when the exit class is none of 1 to 5; on those exits the typed text is dropped and
  // the kept text stays.
  kept = text;
  if (line == 1) return ProjectLineEnd::Next;
  if (sc.MK == 1) {
    sc.MK = 2;
    return ProjectLineEnd::DrawPassDone;
  }
  return ProjectLineEnd::Continue;
}

}  // namespace projshell
