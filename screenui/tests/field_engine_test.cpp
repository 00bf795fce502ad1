/*
 * Runs the interactive fields of the screen through frame_service with scripted keys and checks
 * the value, text, exit class, tones and screen cells that come back. A test fills the request,
 * and for lists the key table too, then hands its keys to run; the idle handler feeds them to the
 * keyboard and ends the input when none are left, which closes a field that still waits. Context,
 * recorded tones and the saved waiting screen last through a whole test, so a loop over cases has
 * to reset what the case before left behind, above all the ended input.
 */
#include "screenui/field_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/bios_keys.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

using platform::host::Modifier;
using platform::io::Key;
using Keys = std::vector<Key>;

// Maps the text byte by byte; the cast keeps a character above 127 from reaching the lookup as a
// negative number.
Keys typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(platform::host::key_for_char(uint8_t(c)));
  return keys;
}
// The lookup result is dereferenced unchecked, so c must be a character that has an Alt key.
Key alt(char c) {
  return *platform::host::char_key(uint8_t(c), Modifier::Alt);
}
// The left operand is taken by value, so chains such as typed("ab") + kHome + kEnter build a new
// list and leave their parts unchanged.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys operator+(Keys a, Key b) {
  a.push_back(b);
  return a;
}
// Each pair is the BIOS scan code followed by the character; the cursor and editing keys below
// have no character and carry 0 there.
const Key kEnter{0x1C, 0x0D}, kTab{0x0F, 0x09}, kEsc{0x01, 0x1B}, kBs{0x0E, 0x08};
const Key kLeft{0x4B, 0}, kRight{0x4D, 0}, kUp{0x48, 0}, kDown{0x50, 0}, kHome{0x47, 0},
    kEnd{0x4F, 0}, kDel{0x53, 0}, kIns{0x52, 0}, kPgUp{0x49, 0}, kPgDn{0x51, 0},
    kCtrlRight{0x74, 0};

// A menu program's context whose keyboard is fed from a list of keys. When the list is used up
// the screen is kept (what the user sees while the field waits) and the input ends, which
// leaves a waiting field as ESC does.
class FieldEngineTest : public testing::ProgramTest {
 public:
  FieldEngineTest() {
    machine.speaker().set_sink([this](const platform::io::Tone& t) { tones.push_back(t); });
    // Called while the program waits for input. Each call either delivers one key or, with none
    // left, ends the input, so a field that is never accepted still returns instead of waiting for
    // ever.
    machine.set_idle_handler([this] {
      // One key at a time, as a person types: a refused key throws away only what was
      // typed ahead of it.
      if (!pending.empty()) {
        machine.keyboard().push(pending.front());
        pending.erase(pending.begin());
        return;
      }
      // Only the first wait without keys is saved. A test that runs several services and wants to
      // look at a later one has to clear waiting_screen first.
      if (waiting_screen.empty()) waiting_screen = text();
      machine.set_input_ended(true);
    });
    // With both words at -1 a number field refuses the letter L; TakeOverRequest sets other values
    // to have it taken.
    ctx.common.request.ValueKinds1 = ctx.common.request.ValueKinds2 = -1;
  }

  // Runs a service in the input pass with keys.
  void run(float code, const Keys& keys) {
    // Replaces whatever an earlier run left unread, so keys never carry over from one run to the
    // next by way of pending.
    pending = keys;
    ctx.common.MK = 2;
    // The tests here pass code 8 for text fields and multiple choice, 9 for number fields and
    // yes/no questions, 10 for the wait at the continue key and 26 for the single key.
    float c = code, arg = 0;
    frame_service(ctx, c, arg);
  }

  // Sets only the words named here. ListMode, YesNo and the ValueKinds words stay as they are, so
  // list() or an assignment to YesNo can be combined with it in either order.
  void number_field(const std::string& format, float value, float previous = 0) {
    FieldRequest& r = ctx.common.request;
    r.FieldRow = 5;
    r.FieldCol = 10;
    r.FieldFormat = format;
    r.FieldValue = value;
    r.PreviousValue = previous;
  }
  // An accepted field writes its text back to both FieldText and DefaultText, so a loop has to
  // call this again before every run.
  void text_field(int length, const std::string& text, const std::string& deflt = "") {
    FieldRequest& r = ctx.common.request;
    r.FieldRow = 5;
    r.FieldCol = 10;
    r.FieldLength = float(length);
    r.FieldText = text;
    r.DefaultText = deflt;
  }
  // Items 1.. of a list starting at row 8, column 40.
  void list(int mode, const std::vector<std::string>& texts, const std::vector<float>& values,
            const std::vector<int>& locked = {}) {
    FieldRequest& r = ctx.common.request;
    r.ListMode = int16_t(mode);
    r.ItemCount = int16_t(texts.size());
    r.ListRow = 8;
    r.ListCol = 40;
    r.ListWidth = 10;
    // Items go to entries 1 and up; entry 0 is left alone and belongs to the single key of the
    // PendingHotkey test.
    for (size_t i = 0; i < texts.size(); ++i) {
      PulldownKeyTable& k = ctx.common.keys;
      k.KeyText[i + 1] = texts[i];
      k.KeyValue[i + 1] = values[i];
      // The text an item yields when a text field takes it; here it is the same as the text shown.
      k.KeyValueText[i + 1] = texts[i];
      k.KeyLocked[i + 1] = 0;
      k.KeyMark[i + 1] = 0;
    }
    // Comes after the loop, which clears the locks of the listed items. The numbers count from 1,
    // so {2} locks the second item.
    for (int i : locked) ctx.common.keys.KeyLocked[size_t(i)] = 1;
  }
  // Counts only the long 800 Hz tone. The refusal of a take-over also starts at 800 Hz but lasts 2
  // / 18.2 = 0.11 seconds, so the limit of 0.2 leaves it out.
  int bells() const {
    int n = 0;
    for (const auto& t : tones) n += t.frequency == 800 && t.seconds > 0.2;
    return n;
  }
  // Columns first..last of row in the screen seen while the field waited for more keys.
  std::string seen(int row, int first, int last) const {
    // Rows and columns count from 1 and last is included: seen(5, 10, 12) reads three characters
    // from index 9 of string 4. at() throws if no waiting screen was saved.
    return waiting_screen.at(size_t(row - 1)).substr(size_t(first - 1), size_t(last - first + 1));
  }

  // Keys the program has not yet asked for. Its size after a run shows whether a service took
  // input at all.
  Keys pending;
  std::vector<platform::io::Tone> tones;
  // One string per screen row; empty until a wait finds no key left.
  std::vector<std::string> waiting_screen;
};

// A number field's request and keys, with what the request must hold afterwards. For a case that
// ends with Esc the expected value and text are those the field started with.
struct NumberCase {
  const char* what;
  std::string format;
  float value, previous;
  Keys keys;
  float value_out;
  std::string text_out;
  ExitKeyClass exit_class;
  int bells;
};

TEST_F(FieldEngineTest, NumberFields) {
  const ExitKeyClass ok = ExitKeyClass::None, esc = ExitKeyClass::Esc;
  // A bad number such as 1-2 is refused when Enter tries to accept it: one bell, the field goes
  // on, no key is left, and it ends as Esc with 7 kept. A letter is refused at once, so 1a/2 rings
  // twice and still gives 12. Digits enter at the right, so 123 in five columns stands as "  123";
  // Left puts the cursor on the 2, and a blank keeps only the 1 before it.
  const std::vector<NumberCase> cases = {
      {"digits fill from the right", "###", 7, 0, typed("123") + kEnter, 123, "123", ok, 0},
      {"a fourth digit shifts", "###", 7, 0, typed("1234") + kEnter, 234, "234", ok, 0},
      {"leading minus", "###", 7, 0, typed("-12") + kEnter, -12, "-12", ok, 0},
      {"minus after a digit refused", "###", 7, 0, typed("1-2") + kEnter, 7, "  7", esc, 1},
      {"second point refused", "##.##", 7, 0, typed("1.2.3") + kEnter, 7, " 7.00", esc, 1},
      {"comma is the point", "##.##", 0, 0, typed("1,5") + kEnter, 1.5f, " 1.50", ok, 0},
      {"letters refused", "###", 7, 0, typed("1a/2") + kEnter, 12, " 12", ok, 2},
      {"blank right-aligns the part before the cursor", "#####", 0, 0,
       typed("123") + kLeft + typed(" ") + kEnter, 1, "    1", ok, 0},
      {"blank in the first column empties", "###", 5, 0,
       typed("12") + kLeft + kLeft + typed(" ") + kEnter, 0, "  0", ok, 0},
      {"plus takes the previous value", "###", 7, 42, typed("+"), 42, " 42", ok, 0},
      {"tab takes the previous value", "###", 7, 42, Keys{kTab}, 42, " 42", ok, 0},
      {"previous value too wide refused, text restored", "##", 7, 500, typed("+"), 7, " 7", esc, 1},
      {"prompt before the mask", "AUSWAHL: ##", 3, 0, typed("9") + kEnter, 9, " 9", ok, 0},
      {"overwrite the last column after moving back", "###", 0, 0,
       typed("12") + kLeft + kRight + typed("5") + kEnter, 15, " 15", ok, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Tones add up over the whole test, so without this the bells of earlier cases would be
    // counted again.
    tones.clear();
    number_field(c.format, c.value, c.previous);
    run(9, c.keys);
    EXPECT_EQ(ctx.common.request.FieldValue, c.value_out);
    EXPECT_EQ(ctx.common.request.FieldText, c.text_out);
    EXPECT_EQ(ctx.common.ExitKeyClass, c.exit_class);
    EXPECT_EQ(bells(), c.bells);
    // An accepted value becomes the previous value that plus or Tab offers next time; a field left
    // with Esc is not checked for this.
    if (c.exit_class == ok) {
      EXPECT_EQ(ctx.common.request.PreviousValue, c.value_out);
    }
    // What the field shows at the end is its accepted (or kept) text.
    const int first = 10 + int(c.format.find('#'));
    // Skips the prompt: in "AUSWAHL: ##" the mask starts at index 9, so columns 19 and 20 are
    // compared with " 9".
    EXPECT_EQ(cells(5, first, 10 + int(c.format.size()) - 1), c.text_out);
    // The idle handler has ended the input in the cases that ran out of keys; the next case needs
    // it open again.
    machine.set_input_ended(false);
  }
}

// Here all keys are in the keyboard before the field starts, unlike in run, where they arrive one
// by one. Only so can a refusal have something typed ahead to throw away.
TEST_F(FieldEngineTest, ARefusedAcceptThrowsAwayTheKeysTypedAhead) {
  struct Case {
    const char* what;
    std::string format;
    float previous;
    Keys refused;
  };
  const Case cases[] = {
      {"minus after a digit", "###", 0, typed("1-2") + kEnter},
      {"second point", "##.##", 0, typed("1.2.3") + kEnter},
      {"previous value too wide", "##", 500, typed("+")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tones.clear();
    number_field(c.format, 7, c.previous);
    // Everything typed before the field reads a key: what follows the refused key goes.
    for (const Key& k : c.refused + typed("9") + kEnter) machine.keyboard().push(k);
    // Nothing is pending, so once the refusal has emptied the keyboard the next wait ends the
    // input. The value 7 shows that the 9 and the second Enter were not used.
    run(9, Keys{});
    EXPECT_EQ(bells(), 1);
    EXPECT_TRUE(machine.keyboard().empty());
    EXPECT_EQ(ctx.common.request.FieldValue, 7);
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::Esc);  // no key was left to accept with
    machine.set_input_ended(false);
  }
}

// The outline is combined with the picture by exclusive or, so drawing it a second time would
// erase it. The test follows one outline pixel through keys that redraw the field.
TEST_F(FieldEngineTest, TheOutlineOfTheEditedFieldStaysUntilTheFieldEnds) {
  ctx.common.ColourTable[1] = 9;  // the outline of the edited field
  text_field(8, "ABC");
  const int x = 8 * 9 - 1, y = 14 * 4 + 6;  // on the outline, left of the first cell
  const int before = pixel(x, y);
  // Keys that redraw the whole field, each seen while the field waits for the next one.
  Keys keys = typed("x") + kHome + kDel + kEnd + kBs + kIns + kLeft + kEnter;
  std::vector<int> seen;
  // Replaces the fixture's handler, so that the pixel is read before each key is handed over;
  // pending and waiting_screen play no part in this test.
  machine.set_idle_handler([&] {
    if (keys.empty()) return machine.set_input_ended(true);
    seen.push_back(pixel(x, y));
    machine.keyboard().push(keys.front());
    keys.erase(keys.begin());
  });
  run(8, Keys{});
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
  // Eight keys give eight samples. The first is taken before any key and the last after Left,
  // while Enter's effect is checked separately below.
  EXPECT_EQ(seen, std::vector<int>(8, before ^ 9));
  // The closed field has only its outline in entry 2.
  EXPECT_EQ(pixel(x, y), before ^ kColours[2]);
}

TEST_F(FieldEngineTest, AFieldEnteredFromThePointerRaisesTheContinueKeyTheWaitLeftSunken) {
  // The continue key's cells, without the screen border the reader draws over their right
  // and bottom edge.
  auto key_pixels = [this] {
    // Covers x 600 to 637 and y 336 to 348, the part of row 25 from column 76 on.
    std::vector<int> v;
    for (int y = 14 * 24; y < 14 * 25 - 1; ++y)
      for (int x = 8 * 75; x < 8 * 80 - 2; ++x) v.push_back(pixel(x, y));
    return v;
  };
  auto field_from_the_pointer = [this] {
    text_field(8, "");
    ctx.common.InputSource = 2;  // a click elsewhere went to this field
    ctx.common.pointer.ClickRow = 5;
    ctx.common.pointer.ClickCol = 10;
    run(8, Keys{kEnter});
    machine.set_input_ended(false);
  };
  int16_t flag = 1;
  // Draws the raised key once as the picture the later comparisons refer to.
  draw_continue_key(ctx, flag);
  const std::vector<int> raised = key_pixels();

  run(10, Keys{kEnter});  // accepted with Enter, the wait leaves its key sunken
  machine.set_input_ended(false);
  // Without this check the comparison after the field would also pass if the wait had never left
  // its key sunken.
  EXPECT_NE(key_pixels(), raised);
  field_from_the_pointer();
  EXPECT_EQ(key_pixels(), raised);
  // Raised once: the next field leaves the key line alone.
  paint(8 * 77, 14 * 24 + 7, 12);
  // The painted pixel at (616, 343) lies inside the sampled area, so drawing the key again would
  // remove it and the pictures would differ.
  const std::vector<int> marked = key_pixels();
  field_from_the_pointer();
  EXPECT_EQ(key_pixels(), marked);

  // PgDn typed: the wait raises its key itself and nothing is left to raise.
  run(10, Keys{kPgDn});
  machine.set_input_ended(false);
  paint(8 * 77, 14 * 24 + 7, 12);
  const std::vector<int> after_wait = key_pixels();
  field_from_the_pointer();
  EXPECT_EQ(key_pixels(), after_wait);
}

TEST_F(FieldEngineTest, ShiftedNumberFieldIsShownAsTyped) {
  // "123" then "4": the whole field moves one column left and is drawn so.
  number_field("###", 0);
  // No Enter follows, so the text is seen while still being edited: the 1 has moved out at the
  // left and 234 fills the mask.
  run(9, typed("1234"));
  EXPECT_EQ(seen(5, 10, 12), "234");
  // Input ended without Enter: the field is left and keeps its value.
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::Esc);
  EXPECT_EQ(cells(5, 10, 12), "  0");
}

// Typing L in a number field asks to take the field over. If it is taken, DefaultText becomes "L",
// the field ends at once with class None and its value stays 12; if not, DefaultText keeps the "x"
// set here.
TEST_F(FieldEngineTest, TakeOverRequest) {
  struct Case {
    int16_t kinds1, kinds2;
    std::string default_out;
    size_t tones;
  };
  for (const Case& c : {Case{-1, -1, "x", 2}, Case{3, -1, "L", 0}, Case{-1, 0, "L", 0}}) {
    SCOPED_TRACE(c.kinds1 * 10 + c.kinds2);
    tones.clear();
    number_field("###", 12);
    ctx.common.request.DefaultText = "x";
    ctx.common.request.ValueKinds1 = c.kinds1;
    ctx.common.request.ValueKinds2 = c.kinds2;
    run(9, typed("L"));
    EXPECT_EQ(ctx.common.request.DefaultText, c.default_out);
    EXPECT_EQ(ctx.common.request.FieldValue, 12);
    // An ASSERT, because the lines below index the tones and must not run when fewer were played.
    ASSERT_EQ(tones.size(), c.tones);
    if (c.tones == 2) {
      // The refusal: 800 Hz for 2 ticks, then 600 Hz for 3 ticks; the field goes on (and is
      // left here when the input ends).
      EXPECT_EQ(tones[0].frequency, 800);
      EXPECT_NEAR(tones[0].seconds, 2 / 18.2, 1e-6);
      EXPECT_EQ(tones[1].frequency, 600);
      EXPECT_NEAR(tones[1].seconds, 3 / 18.2, 1e-6);
      EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::Esc);
    } else {
      EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
    }
    machine.set_input_ended(false);
  }
}

// text_out is expected in both FieldText and DefaultText, since an accepted text also becomes the
// new default.
struct TextCase {
  const char* what;
  int length;
  std::string text, deflt;
  Keys keys;
  std::string text_out;
  int bells;
};

TEST_F(FieldEngineTest, TextFields) {
  // Writing into the last column rings the bell and leaves the cursor there, so abc in three
  // columns rings once and Backspace then blanks the c. Insert with that column full is refused
  // with a second bell. A field of one column takes x and then y in the same place without a bell.
  const std::vector<TextCase> cases = {
      {"first key replaces", 8, "hello", "", typed("abc") + kEnter, "abc", 0},
      {"enter keeps the text, trimmed", 8, "hi   ", "", Keys{kEnter}, "hi", 0},
      {"tab takes the default", 8, "hello", "dflt", Keys{kTab}, "dflt", 0},
      {"plus is a character", 8, "", "", typed("a+b") + kEnter, "a+b", 0},
      {"backspace in the first column refused", 5, "", "", typed("x") + kHome + kBs + kEnter, "x",
       1},
      {"backspace deletes left", 5, "", "", typed("abc") + kBs + kEnter, "ab", 0},
      {"last column: bell, replaced; backspace blanks it", 3, "", "", typed("abc") + kBs + kEnter,
       "ab", 1},
      {"del at the first column", 5, "", "", typed("abc") + kHome + kDel + kEnter, "bc", 0},
      {"ins makes room", 5, "", "", typed("abc") + kHome + kIns + kEnter, " abc", 0},
      {"ins with a full last column refused", 3, "", "",
       typed("ab") + typed("c") + kHome + kIns + kEnter, "abc", 2},
      {"home", 5, "", "", typed("abc") + kHome + typed("X") + kEnter, "Xbc", 0},
      {"end goes to the last column", 5, "", "", typed("abc") + kEnd + typed("Z") + kEnter, "abc Z",
       1},
      {"ctrl+right after the last character", 6, "", "",
       typed("ab") + kHome + kCtrlRight + typed("c") + kEnter, "abc", 0},
      {"one column keeps its cursor", 1, "", "", typed("xy") + kEnter, "y", 0},
      {"left and right move", 5, "", "", typed("ac") + kLeft + typed("b") + kEnter, "ab", 0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    tones.clear();
    text_field(c.length, c.text, c.deflt);
    run(8, c.keys);
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
    EXPECT_EQ(ctx.common.request.FieldText, c.text_out);
    EXPECT_EQ(ctx.common.request.DefaultText, c.text_out);
    EXPECT_EQ(bells(), c.bells);
    std::string shown = c.text_out;
    // The screen shows the field at its full length: "ab" in five columns is compared as "ab" and
    // three blanks.
    shown.resize(size_t(c.length), ' ');
    EXPECT_EQ(cells(5, 10, 10 + c.length - 1), shown);
    machine.set_input_ended(false);
  }
}

// One way of leaving a field, tried on a number field or a text field as number says.
struct ExitCase {
  const char* what;
  bool number;
  Keys keys;
  ExitKeyClass exit_class;
  std::string pending;  // PendingHotkey afterwards
};

TEST_F(FieldEngineTest, ExitClassesDiscardTheEdit) {
  // A zero character followed by the scan code. The braces make a string of two characters, where
  // a plain literal would end at the zero.
  const std::string alt_a{'\0', '\x1E'}, alt_9{'\0', '\x80'};
  // Left and Right leave only from the edge. After n the cursor is in column 2, so the first Left
  // moves and the second leaves as Up; a number is typed in the last column, so one Right leaves
  // as Down.
  const std::vector<ExitCase> cases = {
      {"left in the first column", false, typed("n") + kLeft + kLeft, ExitKeyClass::Up, ""},
      {"right in the last column", true, typed("9") + kRight, ExitKeyClass::Down, ""},
      {"pgdn", false, typed("new") + kPgDn, ExitKeyClass::PgDn, ""},
      {"pgup", true, typed("9") + kPgUp, ExitKeyClass::PgUp, ""},
      {"esc", false, typed("new") + kEsc, ExitKeyClass::Esc, ""},
      {"up", true, typed("9") + kUp, ExitKeyClass::Up, ""},
      {"down", false, typed("new") + kDown, ExitKeyClass::Down, ""},
      {"alt letter", false, typed("new") + alt('a'), ExitKeyClass::Down, alt_a},
      {"alt digit", true, typed("9") + alt('9'), ExitKeyClass::Down, alt_9},
      // Alt keys of no letter are dropped: the field goes on and Enter takes the edit.
      {"alt of no letter", false, typed("new") + Key{0x1A, 0} + Key{0x27, 0} + kEnter,
       ExitKeyClass::None, ""},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.what);
    ctx.frame.PendingHotkey.clear();
    // Starts at 1 so that the 2 expected after an Alt key must have been set by that exit.
    ctx.common.InputSource = 1;
    if (c.number) {
      // The previous value 1 differs from 5, so a field that wrongly fell back on it would be
      // noticed.
      number_field("###", 5, 1);
      run(9, c.keys);
    } else {
      text_field(6, "old", "dflt");
      run(8, c.keys);
    }
    EXPECT_EQ(ctx.common.ExitKeyClass, c.exit_class);
    EXPECT_EQ(ctx.frame.PendingHotkey, c.pending);
    if (!c.pending.empty()) {
      EXPECT_EQ(ctx.common.InputSource, 2);
    }
    const FieldRequest& r = ctx.common.request;
    if (c.exit_class == ExitKeyClass::None) {
      EXPECT_EQ(r.FieldText, "new");
    } else if (c.number) {
      EXPECT_EQ(r.FieldValue, 5);
      EXPECT_EQ(r.FieldText, "  5");
      EXPECT_EQ(cells(5, 10, 12), "  5");
    } else {
      EXPECT_EQ(r.FieldText, "old");
      // The field was given "dflt" as its default, yet leaving it puts the kept text there as
      // well.
      EXPECT_EQ(r.DefaultText, "old");
      EXPECT_EQ(cells(5, 10, 15), "old   ");
    }
    machine.set_input_ended(false);
  }
}

// A number field with a choice list; value selects the item that is lit at the start and locked
// lists item numbers from 1.
struct ListCase {
  const char* what;
  int mode;
  float value;
  Keys keys;
  std::vector<int> locked;
  float value_out;
  ExitKeyClass exit_class;
};

TEST_F(FieldEngineTest, ChoiceLists) {
  const ExitKeyClass ok = ExitKeyClass::None;
  // The sign of the mode decides what happens at the ends: with 2 the field is left as Up or Down,
  // with -2 the choice wraps from 10 to 30 and back. In mode 1 a typed 30 still needs Enter, while
  // mode 3 accepts as soon as 20 matches. If that item is locked nothing is accepted, the keys run
  // out and 10 is kept.
  const std::vector<ListCase> cases = {
      {"enter takes the chosen item", 2, 20, Keys{kEnter}, {}, 20, ok},
      {"down moves on", 2, 10, Keys{kDown, kEnter}, {}, 20, ok},
      {"locked items are skipped", 2, 10, Keys{kDown, kEnter}, {2}, 30, ok},
      {"up at the first item leaves", 2, 10, Keys{kUp}, {}, 10, ExitKeyClass::Up},
      {"down at the last item leaves", 2, 30, Keys{kDown}, {}, 30, ExitKeyClass::Down},
      {"negative mode wraps up", -2, 10, Keys{kUp, kEnter}, {}, 30, ok},
      {"negative mode wraps down", -2, 30, Keys{kDown, kEnter}, {}, 10, ok},
      {"typing lights the item", 1, 10, typed("30") + kEnter, {}, 30, ok},
      {"mode 3 accepts on a match", 3, 10, typed("20"), {}, 20, ok},
      {"mode 3 does not take a locked item", 3, 10, typed("20"), {2}, 10, ExitKeyClass::Esc},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    number_field("##", c.value);
    // The list has to be set up for every case, because the service clears ListMode when it
    // returns.
    list(c.mode, {" zehn ", " zwanzig ", " dreissig "}, {10, 20, 30}, c.locked);
    run(9, c.keys);
    EXPECT_EQ(ctx.common.request.FieldValue, c.value_out);
    EXPECT_EQ(ctx.common.ExitKeyClass, c.exit_class);
    // The one-shot list words are cleared after the call.
    EXPECT_EQ(ctx.common.request.ListMode, 0);
    machine.set_input_ended(false);
  }
}

TEST_F(FieldEngineTest, OpenListIsShownAndRemovedOrKept) {
  number_field("##", 20);
  list(2, {" zehn ", " zwanzig ", " dreissig "}, {10, 20, 30});
  run(9, Keys{});
  // While the field waits, the items stand at their rows.
  EXPECT_EQ(seen(8, 40, 45), " zehn ");
  EXPECT_EQ(seen(9, 40, 48), " zwanzig ");
  EXPECT_EQ(seen(10, 40, 49), " dreissig ");
  // A positive mode removes the list with the field.
  EXPECT_EQ(cells(9, 40, 48), "         ");

  machine.set_input_ended(false);
  waiting_screen.clear();
  number_field("##", 20);
  list(-2, {" zehn ", " zwanzig ", " dreissig "}, {10, 20, 30});
  run(9, Keys{kEnter});
  // With a negative mode the list stays on the screen after the field has ended.
  EXPECT_EQ(cells(9, 40, 48), " zwanzig ");
}

TEST_F(FieldEngineTest, TextFieldListTakesTheItemText) {
  text_field(8, "Birne");
  list(1, {"Apfel", "Birne", "Banane"}, {1, 2, 3});
  // B alone would fit both Birne and Banane; the second letter settles it, and Enter takes the
  // item's full text instead of the two letters typed.
  run(8, typed("Ba") + kEnter);
  EXPECT_EQ(ctx.common.request.FieldText, "Banane");
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
}

// Mode 4 keeps one mark per item instead of a single choice. A toggle moves the cursor to the next
// unlocked item, so Enter, Up, Enter marks Apfel, returns to it and unmarks it.
TEST_F(FieldEngineTest, MultipleChoiceTogglesMovesOnAndSearches) {
  struct Case {
    const char* what;
    Keys keys;
    std::vector<int> locked;
    std::vector<int16_t> marks;
  };
  // Typed letters extend a search: b stops at Birne and ba goes on to Banane. In bx the x finds
  // nothing, so the cursor stays on Birne and Enter marks item 2.
  const std::vector<Case> cases = {
      {"enter marks and moves on", Keys{kEnter, kEnter, kEsc}, {}, {1, 1, 0, 0}},
      {"a second toggle unmarks", Keys{kEnter, kUp, kEnter, kEsc}, {}, {0, 0, 0, 0}},
      {"plus and tab toggle as well", typed("+") + kTab + kEsc, {}, {1, 1, 0, 0}},
      {"moving on skips a locked item", Keys{kEnter, kEnter, kEsc}, {2}, {1, 0, 1, 0}},
      {"a letter finds the item", typed("k") + kEnter + kEsc, {}, {0, 0, 0, 1}},
      {"letters search on", typed("ba") + kEnter + kEsc, {}, {0, 0, 1, 0}},
      {"an unmatched letter keeps the cursor", typed("bx") + kEnter + kEsc, {}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The search text outlives a run; letters left from the case before would be put in front of
    // the new ones.
    ctx.field_engine.SearchText.clear();
    text_field(1, "");
    list(4, {"Apfel", "Birne", "Banane", "Kiwi"}, {1, 2, 3, 4}, c.locked);
    run(8, c.keys);
    std::vector<int16_t> marks;
    for (int i = 1; i <= 4; ++i) marks.push_back(ctx.common.keys.KeyMark[size_t(i)]);
    EXPECT_EQ(marks, c.marks);
    // Esc ends a multiple choice with class None and the marks stand, whereas in the other fields
    // it discards the edit.
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
    machine.set_input_ended(false);
  }
}

TEST_F(FieldEngineTest, YesNoQuestions) {
  struct Case {
    Keys keys;
    float value;
    float value_out;
    std::string text_out;
  };
  // J, j and 1 answer 1; N, n and 0 answer 0. Other keys, Tab and Backspace among them, change
  // nothing and ring no bell, so xy2 leaves the proposed answer for Enter to take.
  const std::vector<Case> cases = {
      {typed("J") + kEnter, 0, 1, "J"},
      {typed("j") + kEnter, 0, 1, "J"},
      {typed("1") + kEnter, 0, 1, "J"},
      {typed("N") + kEnter, 1, 0, "N"},
      {typed("n") + kEnter, 1, 0, "N"},
      {typed("0") + kEnter, 1, 0, "N"},
      {typed("xy2") + kTab + kBs + kEnter, 1, 1, "J"},
      {typed("x") + kEnter, 0, 0, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys.size()) + " keys from " + c.text_out);
    tones.clear();
    FieldRequest& r = ctx.common.request;
    number_field("Weiter? #", c.value);
    // Holds for one call only and is back at 0 afterwards, so each case sets it again.
    r.YesNo = 1;
    run(9, c.keys);
    EXPECT_EQ(r.FieldValue, c.value_out);
    EXPECT_EQ(r.FieldText, c.text_out);
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
    EXPECT_EQ(r.YesNo, 0);
    // The prompt takes eight columns from column 10, which puts the answer letter in column 18.
    EXPECT_EQ(cells(5, 10, 18), "Weiter? " + c.text_out);
    EXPECT_EQ(bells(), 0);
    machine.set_input_ended(false);
  }
}

TEST_F(FieldEngineTest, YesNoShowsItsTwoKeysWhileAsked) {
  number_field("Weiter? #", 1);
  ctx.common.request.YesNo = 1;
  run(9, Keys{});
  EXPECT_EQ(seen(5, 10, 18), "Weiter? J");
  // The keys begin three columns after the answer in column 18: JA on the question's row, NEIN on
  // the row below.
  EXPECT_EQ(seen(5, 21, 26), "  JA  ");
  EXPECT_EQ(seen(6, 21, 26), " NEIN ");
}

TEST_F(FieldEngineTest, ContinueKey) {
  // Draw pass: nothing is asked; class 5 and the input pass follows.
  ctx.common.MK = 1;
  // Calls the service directly, because run would set MK to 2 and skip the draw pass.
  float code = 10, arg = 0;
  frame_service(ctx, code, arg);
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::PgUp);
  EXPECT_EQ(ctx.common.MK, 2);

  struct Case {
    Keys keys;
    ExitKeyClass exit_class;
  };
  for (const Case& c :
       {Case{Keys{kEnter}, ExitKeyClass::None}, Case{Keys{kPgDn}, ExitKeyClass::None},
        Case{typed("abc") + kLeft + kPgDn, ExitKeyClass::None},
        Case{Keys{kPgUp}, ExitKeyClass::PgUp}, Case{Keys{kEsc}, ExitKeyClass::Esc},
        Case{Keys{alt('w')}, ExitKeyClass::Down}}) {
    SCOPED_TRACE(int(c.exit_class));
    waiting_screen.clear();
    // The z is typed after the key that ends the wait and must not be used up. In the third case
    // the letters and Left do not pass the wait; only PgDn does, with the same class as Enter.
    run(10, c.keys + typed("z"));
    EXPECT_EQ(ctx.common.ExitKeyClass, c.exit_class);
    EXPECT_EQ(ctx.common.PointerTaken, 0);
    // The key after the one that passed the wait is still there.
    EXPECT_EQ(machine.keyboard().size() + pending.size(), 1u);
    // The z may already have moved from pending to the keyboard, which is why both are counted
    // above. Here it is removed so that the next case does not read it.
    machine.keyboard().flush();
    machine.set_input_ended(false);
  }

  // The continue key is shown sunken while the program waits.
  waiting_screen.clear();
  run(10, Keys{});
  EXPECT_EQ(seen(25, 76, 80), std::string(" [") + '\x19' + "] ");
  machine.set_input_ended(false);

  // Compute only: no wait, no key taken, the class as it was.
  ctx.common.OutputMode = 2;
  // Set to a class that an Enter taken by the wait would have replaced with None, so an unchanged
  // value is visible.
  ctx.common.ExitKeyClass = ExitKeyClass::PgUp;
  run(10, Keys{kEnter});
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::PgUp);
  EXPECT_EQ(pending.size(), 1u);
}

TEST_F(FieldEngineTest, DrawPassShowsTheFieldAndAsksNothing) {
  ctx.common.MK = 1;
  number_field("Anzahl: ###", 42);
  float code = 9, arg = 0;
  // Waits in pending, which only the idle handler empties; if it is still there at the end, the
  // draw pass never waited for input.
  pending = typed("7");
  frame_service(ctx, code, arg);
  EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::None);
  EXPECT_EQ(cells(5, 10, 20), "Anzahl:  42");
  EXPECT_EQ(pending.size(), 1u);
}

// No key is typed here. The hotkey left in PendingHotkey alone hits the key in entry 0, which
// shows as its value changing from 0 to 1, and the highlight request is cleared by the same call.
TEST_F(FieldEngineTest, PendingHotkeyHitsTheSingleKey) {
  PulldownKeyTable& k = ctx.common.keys;
  k.KeyText[0] = " Drucken ";
  k.KeyHotkey[0] = 201;
  k.KeyValue[0] = 0;
  k.KeyLocked[0] = 0;
  ctx.common.request.FieldRow = 10;
  ctx.common.request.FieldCol = 5;
  ctx.common.request.HotkeyHighlight = 1;
  ctx.frame.PendingHotkey = std::string{'\0', '\x20'};  // Alt+D
  run(26, Keys{});
  EXPECT_EQ(k.KeyValue[0], 1);
  EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
}

}  // namespace
}  // namespace screenui
