/*
 * Asks five fields in turn through one shared request record. ask() fills the record for a field,
 * lets an input routine work on it and copies an accepted value into Answers. feldtest_main sets
 * up colours, pointer and screen, walks the fields once with MK at 1 to draw them, then again with
 * MK at 2 to answer them, where the returned exit class picks the next field. The answers are
 * written at the two ways out, on Esc or after the continue key.
 */
#include "screenui/tests/feldtest/feldtest.h"

#include <array>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "devices/tablet.h"
#include "devices/video.h"
#include "platform/machine.h"
#include "runtime/cp437.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/input_routines.h"
#include "screenui/program_context.h"
#include "screenui/screen_header.h"
#include "screenui/start_screen.h"

namespace screenui::testing {
namespace {

using L = FeldtestLayout;

constexpr int16_t kColours[20] = {0,  15, 1,  7, 0,  14, 15, 0, 7, 8,
                                  15, 15, 15, 1, 14, 2,  3,  0, 7, 4};

struct Item {
  const char* text;
  float value;
  int16_t locked;
};
// Each text is 10 characters long, as wide as kListWidth, with the hotkey letter after one blank.
// The byte 0x9A is the capital U umlaut in CP437.
constexpr std::array<Item, 4> kColoursList = {
    {{" ROT      ", 1, 0}, {" GR\x9aN     ", 2, 0}, {" GELB     ", 3, 1}, {" BLAU     ", 4, 0}}};
constexpr std::array<Item, 3> kExtrasList = {
    {{" BALKON   ", 1, 0}, {" KELLER   ", 2, 0}, {" GARAGE   ", 3, 0}}};

struct Answers {
  std::string name;
  float menge = 0;
  float farbe = 1;
  std::array<int16_t, 4> extras{};  // marks of items 1..3
  float speichern = 0;
};

// Fills entries 1 to N and leaves higher ones as they were: after the four colours, the three
// extras still have BLAU in entry 4, and ItemCount marks the end of the list. The marks are left
// to the caller.
template <size_t N>
void set_items(ProgramContext& ctx, const std::array<Item, N>& items, int16_t row) {
  FieldRequest& r = ctx.common.request;
  PulldownKeyTable& k = ctx.common.keys;
  r.ListCol = L::kListCol;
  r.ListRow = row;
  r.ListWidth = L::kListWidth;
  r.ItemCount = int16_t(N);
  r.HotkeyHighlight = 1;
  for (size_t i = 1; i <= N; ++i) {
    k.KeyText[i] = items[i - 1].text;
    k.KeyValue[i] = items[i - 1].value;
    k.KeyValueText[i] = runtime::str_single(items[i - 1].value);
    k.KeyLocked[i] = items[i - 1].locked;
    k.KeyHotkey[i] = 201;  // the first letter after the blank
  }
}

// Sets the request of field i anew and asks it; the exit class comes back.
ExitKeyClass ask(ProgramContext& ctx, int i, Answers& a) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  // The record still holds the settings of the field asked before. Without this reset the mode 2
  // or 4 of a list would carry over into the next field.
  r.ListMode = 0;
  r.YesNo = 0;
  r.ValueKinds1 = r.ValueKinds2 = -1;
  switch (i) {
    case 0:
      r.FieldRow = L::kNameRow;
      r.FieldCol = L::kNameCol;
      r.FieldLength = L::kNameLength;
      r.FieldText = a.name;
      r.DefaultText = "MUSTER";
      r.FieldFormat.clear();
      INPUTSTRING(ctx);
      // A value is taken over when the exit class is None; leaving by Esc, PgUp or PgDn keeps the
      // earlier answer.
      if (sc.ExitKeyClass == ExitKeyClass::None) a.name = r.FieldText;
      break;
    case 1:
      r.FieldRow = L::kMengeRow;
      r.FieldCol = L::kMengeCol;
      r.FieldFormat = "MENGE:   #####";
      r.FieldValue = a.menge;
      r.PreviousValue = 7;
      INPUTREAL(ctx);
      if (sc.ExitKeyClass == ExitKeyClass::None) a.menge = r.FieldValue;
      break;
    case 2:
      r.FieldRow = L::kFarbeRow;
      r.FieldCol = L::kFarbeCol;
      r.FieldFormat = "FARBE:   ##";
      r.FieldValue = a.farbe;
      set_items(ctx, kColoursList, L::kFarbeRow);
      r.ListMode = 2;
      INPUTREAL(ctx);
      if (sc.ExitKeyClass == ExitKeyClass::None) a.farbe = r.FieldValue;
      break;
    case 3:
      r.FieldRow = L::kExtrasRow;
      r.FieldCol = L::kExtrasCol;
      r.FieldFormat = "EXTRAS:  #";
      r.FieldValue = 0;
      set_items(ctx, kExtrasList, L::kExtrasRow);
      for (size_t k = 1; k <= 3; ++k) sc.keys.KeyMark[k] = a.extras[k];
      r.ListMode = 4;
      INPUTREAL(ctx);
      // The marks live in the shared key table, so they are loaded before the call and fetched
      // after it, here whatever the exit class is, unlike the other answers.
      for (size_t k = 1; k <= 3; ++k) a.extras[k] = sc.keys.KeyMark[k];
      break;
    default:
      r.FieldRow = L::kJaNeinRow;
      r.FieldCol = L::kJaNeinCol;
      r.FieldFormat = "SPEICHERN:  #";
      r.FieldValue = a.speichern;
      INPUTJN(ctx);
      if (sc.ExitKeyClass == ExitKeyClass::None) a.speichern = r.FieldValue;
      break;
  }
  return sc.ExitKeyClass;
}

constexpr int kFields = 5;
// In the order of the case numbers in ask(); a field added or moved has to change both.
constexpr int kRows[kFields] = {L::kNameRow, L::kMengeRow, L::kFarbeRow, L::kExtrasRow,
                                L::kJaNeinRow};

// The field a click elsewhere went to (the row under the pointer), or -1.
int clicked_field(const ProgramContext& ctx) {
  // Compares the row alone: row 8 gives field 2 at any column, while row 11, where BLAU is listed,
  // gives -1.
  for (int i = 0; i < kFields; ++i)
    if (kRows[i] == ctx.common.pointer.PtrRow) return i;
  return -1;
}

// str_single puts a blank before a number without a minus sign, so " 12" is cut to "12".
std::string number(float v) {
  std::string s = runtime::str_single(v);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

void write_answers(ProgramContext& ctx, const Answers& a, const std::string& end) {
  const int n = 1;
  ctx.files.open(n, "FELDTEST.TXT", runtime::FileMode::Output);
  ctx.files.print(n, {"NAME=" + a.name});
  ctx.files.print(n, {"MENGE=" + number(a.menge)});
  ctx.files.print(n, {"FARBE=" + number(a.farbe)});
  std::string marks;
  for (size_t k = 1; k <= 3; ++k) marks += a.extras[k] != 0 ? '1' : '0';
  ctx.files.print(n, {"EXTRAS=" + marks});
  ctx.files.print(n, {std::string("SPEICHERN=") + (a.speichern != 0 ? "J" : "N")});
  ctx.files.print(n, {"ENDE=" + end});
  ctx.files.close(n);
}

void start_pointer(ProgramContext& ctx, const std::string& device) {
  PointerState& p = ctx.common.pointer;
  platform::Machine& m = ctx.machine;
  // The mouse is assumed first, so an empty or unknown word means the mouse. The words must arrive
  // in capitals.
  p.PtrDevice = 2;
  if (device == "KEINE") p.PtrDevice = 0;
  if (device == "TABLETT1") p.PtrDevice = 1;
  if (device == "TABLETT3") p.PtrDevice = 3;
  if (p.PtrDevice == 2) {
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(m, present, buttons);
    if (present == 0) p.PtrDevice = 0;
  } else if (p.PtrDevice == 1) {
    devices::digitizer_init_ascii(m);
  } else if (p.PtrDevice == 3) {
    devices::digitizer_init_binary(m);
  }
  p.PtrX = 320;
  p.PtrY = 175;
  if (p.PtrDevice == 2) {
    // The driver's counters start from where the pointer stands.
    int16_t dx = 0, dy = 0, button = 0;
    m.mouse().move_to(320, 175);
    // The values read are dropped; the call uses up the motion that the jump to 320, 175 left in
    // the counters.
    devices::read_mouse_motion(m, dx, dy, button);
  }
}

}  // namespace

int feldtest_main(platform::shell::ProgramContext& program, ShellHooks* hooks) {
  ProgramContext ctx(program.machine);
  SharedCommon& sc = ctx.common;
  devices::set_graphics_mode(ctx.gfx());
  for (size_t k = 1; k <= 19; ++k) sc.ColourTable[k] = kColours[k];
  PointerState& p = sc.pointer;
  p.PtrXMax = 639;
  p.PtrYMax = 349;
  p.TextRows = 25;
  p.PtrLastRow = p.PtrLastCol = 1;
  p.RepeatDelay = 0.3f;
  sc.InputSource = 1;
  sc.OutputMode = 1;
  // No clock on the key line: a headless run whose script is used up ends once the picture
  // stands still, which a ticking clock would never let it do.
  sc.ClockMode = -1;
  sc.ProgramTitle = "1FELDTEST";
  sc.VersionText = "3.50";
  sc.ReleaseText = "001";
  sc.request.ValueKinds1 = sc.request.ValueKinds2 = -1;
  // The hooks stay owned by the caller and have to live until this function returns.
  ctx.install_shell(hooks);
  const std::vector<std::string> args = program.args();
  start_pointer(ctx, args.empty() ? std::string() : runtime::ucase(args.front()));

  draw_screen_header(ctx);
  ctx.console.colour(colour_entry(ctx, 1), colour_entry(ctx, 2));
  ctx.console.locate(L::kNameRow, 3);
  ctx.console.print("NAME:");
  if (p.PtrDevice != 0) show_mouse(ctx, p.PtrX, p.PtrY);

  Answers a;
  // The draw pass, then the input pass.
  sc.MK = 1;
  // The exit classes do not matter in this pass; each field is shown with its starting value.
  for (int i = 0; i < kFields; ++i) ask(ctx, i, a);
  sc.MK = 2;
  int i = 0;
  while (i < kFields) {
    const ExitKeyClass c = ask(ctx, i, a);
    if (c == ExitKeyClass::Esc) {
      write_answers(ctx, a, "ESC");
      return 0;
    }
    // PgDn leaves the remaining fields for the continue key, as the dialogs of the menu
    // programs do; a click on the continue key then passes the wait as well.
    if (c == ExitKeyClass::PgDn) break;
    if (c == ExitKeyClass::Up || c == ExitKeyClass::PgUp) {
      i = i > 0 ? i - 1 : 0;
    } else if (c == ExitKeyClass::Down && sc.InputSource == 2 && ctx.frame.PendingHotkey.empty() &&
               clicked_field(ctx) >= 0) {
      // A click elsewhere comes back as Down with InputSource 2, which tells it apart from the
      // Down key. A click on a row without a field goes on to the next field instead.
      i = clicked_field(ctx);
    } else {
      ++i;
    }
  }
  wait_key_prompt(ctx);
  write_answers(ctx, a, std::to_string(int(sc.ExitKeyClass)));
  return 0;
}

void register_feldtest(platform::shell::ProgramRegistry& registry, ShellHooksFactory make_hooks) {
  // The hooks are made for one run and freed when feldtest_main has returned.
  registry.add("FELDTEST", [make_hooks](platform::shell::ProgramContext& program) {
    const std::unique_ptr<ShellHooks> hooks = make_hooks ? make_hooks() : nullptr;
    return feldtest_main(program, hooks.get());
  });
}

}  // namespace screenui::testing
