// The waits of the field engine: code 10 at the continue key of the key line and code 26,
// the single key hit by a pending Alt key.
#include "screenui/field_engine.h"
#include "screenui/key_line.h"
#include "screenui/pulldown_keys.h"

namespace screenui {

void prompt_and_wait(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineStatics& f = ctx.field_engine;
  sc.PointerTaken = 1;
  r.DefaultText.clear();
  r.FieldRow = sc.pointer.TextRows;
  r.FieldCol = 73;
  r.FieldLength = 1;
  if (sc.OutputMode == 2) return;
  r.FieldValue = 0;
  r.FieldFormat.clear();
  r.FieldText.clear();

  f.WaitField = 1;
  // In this pass the wait always ends as PgUp, whatever class edit_field left, and MK moves on to
  // 2.
  if (sc.MK == 1) {
    edit_field(ctx);
    f.WaitField = 0;
    sc.MK = 2;
    sc.ExitKeyClass = ExitKeyClass::PgUp;
    sc.PointerTaken = 0;
    return;
  }
  if (f.ContinueState == 0) f.ContinueState = 2;
  bool drawn = false;
  std::string key_text = std::string(" [") + '\x19' + "] ";
  // The key text is 5 characters wide, so it fills columns 76 to 80, to the right of the input
  // field at column 73.
  const int16_t hotkey = 301, row = sc.pointer.TextRows, col = 76;
  if (sc.InputSource < 2) {
    const int16_t highlight = r.HotkeyHighlight;
    r.HotkeyHighlight = 1;
    int16_t mode = 1;
    draw_key_sunken_pointer(ctx, hotkey, mode, row, col, key_text);
    r.HotkeyHighlight = highlight;
    drawn = true;
    f.ContinueKeySunken = 1;
  }
  edit_field(ctx);
  f.WaitField = 0;
  const ExitKeyClass c = sc.ExitKeyClass;
  const int16_t event = sc.pointer.PtrEvent;
  // The key is raised here only for these endings. After any other, ContinueKeySunken stays 1 and
  // raise_continue_key_left_sunken can act on it later.
  if (drawn && ((c != ExitKeyClass::None && event == 0) ||
                (c == ExitKeyClass::Esc && event == 1 && sc.InputSource == 1))) {
    const int16_t highlight = r.HotkeyHighlight, mode = 1;
    r.HotkeyHighlight = 1;
    draw_key_raised_pointer(ctx, hotkey, mode, row, col, key_text);
    r.HotkeyHighlight = highlight;
    f.ContinueKeySunken = 0;
  }
  if (c == ExitKeyClass::None || c == ExitKeyClass::PgUp ||
      (c == ExitKeyClass::PgDn && event == 0)) {
    // Only the value 2, which this routine sets itself, is taken back; another ContinueState is
    // left alone.
    if (f.ContinueState == 2) f.ContinueState = 0;
  }
  sc.PointerTaken = 0;
  // PgDn just means "go on" here, so the caller sees no exit key. The tests above use the copy c
  // and must see the class before this change.
  if (sc.ExitKeyClass == ExitKeyClass::PgDn) sc.ExitKeyClass = ExitKeyClass::None;
}

void raise_continue_key_left_sunken(ProgramContext& ctx) {
  draw_continue_key(ctx, ctx.field_engine.ContinueKeySunken);
}

void read_key_service(ProgramContext& ctx) {
  // The highlight is cleared after the hit, so the key is handled with the setting still in force.
  pulldown_key_hit(ctx, ctx.frame.PendingHotkey);
  ctx.common.request.HotkeyHighlight = 0;
}

}  // namespace screenui
