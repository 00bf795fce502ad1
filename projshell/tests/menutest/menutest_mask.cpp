/*
 * Asks three fields and a text window and turns the answers into data lines. The fields are gone
 * through twice with the same function: with MK 1 once each, to draw them, the exit class ignored,
 * and with MK 2 to take input, where the exit class decides which field comes next. All fields
 * share one request record, so accepted values are kept in Answers and the record is cleaned
 * around each field.
 */
#include "projshell/tests/menutest/menutest_mask.h"

#include "projshell/scroll_engine.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/input_routines.h"
#include "screenui/screen_header.h"

namespace projshell::testing {

namespace {

// Must match the switch in ask: index 2 falls to its default case, so a higher count would ask the
// position name again.
constexpr int kFields = 3;
constexpr int16_t kStueckRow = 6, kWertRow = 9, kPositionRow = 12, kLabelCol = 3;
constexpr int16_t kPositionCol = 13, kPositionLength = 16;

// The proposals at first, then the accepted values. ask copies a field back only for the exit
// class None, so a field left with Esc or Up keeps its earlier answer.
struct Answers {
  float stueck = 1;
  float wert = 0;
  std::string position;
};

void label(screenui::ProgramContext& ctx, int16_t row, const std::string& text) {
  ctx.console.colour(screenui::colour_entry(ctx, 1), screenui::colour_entry(ctx, 2));
  ctx.console.locate(row, kLabelCol);
  ctx.console.print(text);
}

// The request is shared, so a list word left set by one field would give its list to the next one.
void clear_list_words(screenui::FieldRequest& r) {
  r.ListMode = 0;
  r.SCROLL = 0;
  r.YesNo = 0;
  r.ValueKinds1 = r.ValueKinds2 = -1;
}

// Field i of the mask in the current pass; the exit class.
screenui::ExitKeyClass ask(screenui::ProgramContext& ctx, Shell& shell, int i, Answers& a) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  clear_list_words(r);
  switch (i) {
    case 0:
      // A number with the table list of the numbers 1 to 40, a help text and a picture on F1.
      r.FieldRow = kStueckRow;
      r.FieldCol = kLabelCol;
      r.FieldFormat = "STUECK:   ##";
      r.FieldValue = a.stueck;
      r.ListMode = 1;
      r.SCROLL = 1;
      r.ItemCount = 5;
      r.EntryCount = 40;
      r.SelectedLine = int16_t(a.stueck);
      r.ListRow = kStueckRow;
      r.ListCol = 30;
      r.ListWidth = 27;
      r.HotkeyHighlight = 1;
      // Negative: the help window stands at its cells.
      sc.HelpNumber = -1;
      sc.MetafileNumber = 2;
      screenui::INPUTREAL(ctx);
      if (sc.ExitKeyClass == screenui::ExitKeyClass::None) a.stueck = r.FieldValue;
      break;
    case 1:
      // A number the value take-over can fill ("L").
      r.FieldRow = kWertRow;
      r.FieldCol = kLabelCol;
      r.FieldFormat = "WERT:     ####.###";
      r.FieldValue = a.wert;
      r.ValueKinds1 = 0;
      screenui::INPUTREAL(ctx);
      if (sc.ExitKeyClass == screenui::ExitKeyClass::None) a.wert = r.FieldValue;
      break;
    default: {
      // A position name with the position library list of all programs.
      r.FieldRow = kPositionRow;
      r.FieldCol = kPositionCol;
      r.FieldLength = kPositionLength;
      r.FieldText = a.position;
      r.DefaultText = a.position;
      // The number fields leave their format in the shared request; it must not reach the text
      // field.
      r.FieldFormat.clear();
      r.ListMode = 2;
      r.SCROLL = 991;
      r.ItemCount = 10;
      r.ListRow = kPositionRow;
      r.ListCol = 40;
      r.ListWidth = 20;
      // The list is set up only in the input pass, each time this field is asked and before
      // INPUTSTRING runs.
      if (sc.MK == 2) {
        int16_t top = 1;
        scroll_list_command(ctx, shell.lists, top, "INITALL");
      }
      screenui::INPUTSTRING(ctx);
      if (sc.ExitKeyClass == screenui::ExitKeyClass::None) a.position = r.FieldText;
      break;
    }
  }
  clear_list_words(r);
  // Otherwise the help and picture of the first field would still be set for the fields after it.
  sc.HelpNumber = sc.MetafileNumber = 0;
  return sc.ExitKeyClass;
}

std::string number(float v) {
  std::string s = runtime::str_single(v);
  // A number that is not negative comes with a blank in the place of its sign: " 5" becomes "5",
  // while "-5" stays.
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

}  // namespace

std::vector<std::string> menutest_mask(screenui::ProgramContext& ctx, Shell& shell) {
  screenui::SharedCommon& sc = ctx.common;
  ctx.console.print(screenui::draw_screen_header(ctx));
  screenui::MessageWindow& m = sc.message;
  m.MsgText[1] = "MENUTEST EINGABE";
  m.MsgLeft = 31, m.MsgTop = 3, m.MsgWidth = 18, m.MsgLines = 1;
  screenui::show_message(ctx);
  label(ctx, kPositionRow, "POSITION:");
  if (sc.pointer.PtrDevice != 0) screenui::show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);

  Answers a;
  sc.MK = 1;
  for (int i = 0; i < kFields; ++i) ask(ctx, shell, i, a);
  sc.MK = 2;
  bool escaped = false;
  for (int i = 0; i < kFields;) {
    const screenui::ExitKeyClass c = ask(ctx, shell, i, a);
    if (c == screenui::ExitKeyClass::Esc) {
      escaped = true;
      break;
    }
    // Skips the remaining fields but, unlike Esc, still goes on to the text window.
    if (c == screenui::ExitKeyClass::PgDn) break;
    if (c == screenui::ExitKeyClass::Up || c == screenui::ExitKeyClass::PgUp)
      i = i > 0 ? i - 1 : 0;
    else
      ++i;
  }
  std::vector<std::string> lines = {"STUECK " + number(a.stueck), "WERT " + number(a.wert),
                                    "POSITION " + a.position};
  // After Esc the answers taken so far are still returned, only without text lines.
  if (escaped) return lines;

  // The position's text in the text window.
  for (size_t i = 1; i < sc.TextLines.size(); ++i) sc.TextLines[i].clear();
  sc.TextLines[1] = "MENUTEST TEXT";
  float code = 15, arg = 0;
  screenui::frame_service(ctx, code, arg);
  for (size_t i = 1; i < sc.TextLines.size(); ++i)
    if (!sc.TextLines[i].empty()) lines.push_back("TEXT " + std::to_string(i) + " " + sc.TextLines[i]);
  return lines;
}

}  // namespace projshell::testing
