/*
 * Plays keys into the field editor and checks the text, cursor, exit class and beeps that come
 * out. The helper edit queues the keys first and then calls edit_mask_field, whose waits run the
 * fixture's idle handler; that feeds one key whenever the keyboard buffer is empty. The line
 * editor and the key handler are also called directly, with the editor state set by hand. Cursor
 * positions count from 1, so in a field of four characters position 5 is behind the end.
 */
#include "masklib/field_editor.h"

#include <gtest/gtest.h>

#include "masklib/edit_keys.h"
#include "masklib/tests/editor_fixture.h"

namespace masklib::testing {
namespace {

// One edit of a field at column 10, row 5 from the keys; the edit text, the cursor and the
// exit class afterwards.
struct Edited {
  std::string text;
  // The beeps are the fixture's running count, not those of one edit, so a second edit on the same
  // fixture would include the first one's.
  int32_t cursor = 0, exit = 0, beeps = 0, hotkey = 0, input_mode = 0;
};

struct EditCase {
  const char* name;
  bool text_field;
  const char* start;
  // This is a screen column, while the cursor expected below is a position in the field: with the
  // field at column 10, column 13 is position 4.
  int32_t cursor_column;  // where the cursor starts
  Keys keys;
  const char* text;
  int32_t cursor, exit, beeps;
  int32_t arrow_mode = 0;
  bool integer = false;
};

class FieldEditorTest : public EditorTest {
 public:
  // The length of start is also the width of the field, so its trailing blanks matter: "AB  " is a
  // field of four. The keys need no closing Enter when one of them ends the field itself, as ESC
  // or PgDn does.
  Edited edit(bool text_field, const std::string& start, int32_t cursor_column, const Keys& k,
              int32_t arrow_mode = 0, bool integer = false) {
    ctx.editor.text_field = text_field ? 1 : 0;
    ctx.editor.integer_field = integer ? 1 : 0;
    ctx.editor.arrow_mode = arrow_mode;
    // Starting from 1 makes the change to 2 after a hotkey visible.
    ctx.screen.input_mode = 1;
    keys(k);
    std::string out;
    edit_mask_field(ctx, cursor_column, 10, out, start, int32_t(start.size()), 5);
    return {out,   ctx.editor.cursor, ctx.editor.exit_class,
            beeps, ctx.screen.hotkey, ctx.screen.input_mode};
  }
};

// A fresh machine for each row of a table.
struct Session : FieldEditorTest {
  // The base class leaves TestBody pure virtual, so this empty body lets a plain TEST create the
  // fixture as a local. That works without a SetUp call because EditorTest prepares screen,
  // speaker and idle handler in its constructor.
  void TestBody() override {}
};

// Every editing key once, in text and number fields, with the cursor and the exit class it
// leaves.
TEST(FieldEditorKeys, TypedKeysAgainstTextCursorAndExit) {
  const Key alt_t = alt('t');
  // Exit classes seen here: 0 Enter, 1 PgDn, 2 back, 3 ESC, 4 onward or a hotkey, 5 PgUp, 6 and 7
  // up and down in arrow mode 1, 999 take the default. In a fresh "AB", typing XYZ first clears
  // the field for X, then Y fills the last place with a beep and Z replaces it with another,
  // giving "XZ" and 2 beeps. In a number field of three, 1234 fills up to "123", then the 4
  // replaces the 3 with one beep.
  const EditCase cases[] = {
      {"first char replaces", true, "ABCDE", 10, typed("X") + kEnter, "X    ", 2, 0, 0},
      {"after a cursor key only its place", true, "ABCDE", 10, Keys{kRight} + typed("X") + kEnter,
       "AXCDE", 3, 0, 0},
      {"last position stores and beeps", true, "ABCDE", 10, Keys{kEnd} + typed("Z") + kEnter,
       "ABCDZ", 5, 0, 1},
      {"typing past the end overwrites the last", true, "AB", 10, typed("XYZ") + kEnter, "XZ", 2, 0,
       2},
      {"left at the first position", true, "ABCDE", 10, Keys{kLeft}, "ABCDE", 1, 2, 0},
      {"right at the last position", true, "ABCDE", 14, Keys{kRight}, "ABCDE", 5, 4, 0},
      {"home and end", true, "ABCDE", 12, Keys{kHome, kDel, kEnd} + typed("Z") + kEnter, "BCDEZ", 5,
       0, 1},
      {"delete", true, "ABCDE", 11, Keys{kDel, kEnter}, "ACDE ", 2, 0, 0},
      {"backspace", true, "ABCDE", 12, Keys{kBackspace, kEnter}, "ACDE ", 2, 0, 0},
      {"backspace at the first position", true, "ABCDE", 10, Keys{kBackspace, kEnter}, "ABCDE", 1,
       0, 1},
      {"insert", true, "ABC  ", 11, Keys{kIns, kEnter}, "A BC ", 2, 0, 0},
      {"insert into a full field", true, "ABCDE", 11, Keys{kIns, kEnter}, "ABCDE", 2, 0, 1},
      {"ctrl+right behind the text", true, "AB  ", 10, Keys{kCtrlRight, kEnter}, "AB  ", 3, 0, 0},
      {"ctrl+right on a blank text", true, "    ", 12, Keys{kCtrlRight, kEnter}, "    ", 1, 0, 0},
      {"pgdn", true, "AB", 10, Keys{kPgDn}, "AB", 1, 1, 0},
      {"pgup", true, "AB", 10, Keys{kPgUp}, "AB", 1, 5, 0},
      {"esc", true, "AB", 10, Keys{kEsc}, "AB", 1, 3, 0},
      {"tab takes the default", true, "AB", 10, Keys{kTab}, "AB", 1, 999, 0},
      {"up, arrow mode 0", true, "AB", 10, Keys{kUp}, "AB", 1, 2, 0},
      {"down, arrow mode 0", true, "AB", 10, Keys{kDown}, "AB", 1, 4, 0},
      {"up, arrow mode 1", true, "AB", 10, Keys{kUp}, "AB", 1, 6, 0, 1},
      {"down, arrow mode 1", true, "AB", 10, Keys{kDown}, "AB", 1, 7, 0, 1},
      {"an unknown extended key beeps", true, "AB", 10, Keys{kF5, kEnter}, "AB", 1, 0, 1},
      {"help without help numbers goes on", true, "AB", 10, Keys{kF1, kEnter}, "AB", 1, 0, 0},
      {"a hotkey ends the field", true, "AB", 10, Keys{alt_t}, "AB", 1, 4, 0},
      {"plus in a text field is a character", true, "AB", 10, typed("+") + kEnter, "+ ", 2, 0, 0},
      // Number fields: entry from the right after the fresh field is cleared.
      {"digits enter from the right", false, "   7", 13, typed("3,5") + kEnter, " 3.5", 5, 0, 0},
      {"a letter beeps", false, "  12", 13, typed("x") + kEnter, "  12", 4, 0, 1},
      {"e is a number character", false, "    ", 13, typed("1e3") + kEnter, " 1e3", 5, 0, 0},
      {"plus takes the default", false, "  12", 13, typed("+"), "  12", 4, 999, 0},
      {"a point in an integer field beeps", false, "  12", 13, typed(".") + kEnter, "  12", 4, 0, 1,
       0, true},
      {"a full number field replaces its last digit", false, "   ", 12, typed("1234") + kEnter,
       "124", 4, 0, 1},
      {"blank right-justifies", false, "12  ", 10, Keys{kRight, kRight} + typed(" ") + kEnter,
       "  12", 5, 0, 0},
      {"backspace behind a right-justified number", false, "  ", 10,
       typed("123") + Keys{kBackspace, kEnter}, "3 ", 1, 0, 1},
  };
  for (const EditCase& c : cases) {
    // Sharing one fixture would carry over the beep count, and also the ended input, which the
    // idle handler sets and does not take back.
    Session t;
    const Edited e =
        t.edit(c.text_field, c.start, c.cursor_column, c.keys, c.arrow_mode, c.integer);
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.cursor, c.cursor) << c.name;
    EXPECT_EQ(e.exit, c.exit) << c.name;
    EXPECT_EQ(e.beeps, c.beeps) << c.name;
  }
}

TEST_F(FieldEditorTest, RightJustifiedBackspaceRemovesTheDigitLeftOfTheCursor) {
  // " 123" in a four-character field, the cursor behind the end: Backspace takes the "2".
  ctx.editor.text_field = 0;
  ctx.editor.cursor = 5;
  std::string text = " 123";
  // The 3 closes up to the 1, the last place becomes blank, and the cursor goes two places left,
  // from 5 to 3.
  edit_line_key(ctx, 3, text, 4);
  EXPECT_EQ(text, " 13 ");
  EXPECT_EQ(ctx.editor.cursor, 3);
}

TEST_F(FieldEditorTest, HotkeyLeavesTextAndCursorAndIsKeptForButtons) {
  ctx.editor.text_field = 1;
  ctx.editor.cursor = 2;
  // A 7 that survives the call shows that the handler itself sets no exit class for a hotkey.
  ctx.editor.exit_class = 7;
  // With key 0 the scan code in last_scan decides what was pressed.
  ctx.editor.key = 0;
  ctx.screen.last_scan = 0x14;  // Alt+T
  std::string text = "AB";
  handle_edit_key(ctx, text, 2);
  EXPECT_EQ(ctx.screen.hotkey, 0x14);
  EXPECT_EQ(ctx.editor.exit_class, 7);
  EXPECT_EQ(ctx.editor.cursor, 2);
  EXPECT_EQ(text, "AB");
  // Over the whole edit the same key does give an exit class, 4, so that value is set outside
  // handle_edit_key.
  const Edited e = edit(true, "AB", 10, Keys{alt('t')});
  EXPECT_EQ(e.exit, 4);
  EXPECT_EQ(e.input_mode, 2);
}

TEST_F(FieldEditorTest, HelpKeyOpensTheHelpHookOnlyWithHelpNumbers) {
  int shown = 0;
  ctx.work.hooks.show_field_help = [&](MaskContext&) { ++shown; };
  edit(true, "AB", 10, Keys{kF1, kEnter});
  EXPECT_EQ(shown, 0);
  // Both hooks add to the same counter, so the 1 expected below also covers the first edit, which
  // must add nothing.
  Session t;
  t.ctx.work.hooks.show_field_help = [&](MaskContext&) { ++shown; };
  // One number other than 0 is enough, even in the second place.
  t.ctx.request.help_number = {0, 12};
  const Edited e = t.edit(true, "AB", 10, Keys{kF1, kEnter});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(e.exit, 0);
}

TEST_F(FieldEditorTest, OneCharacterFieldIsInvertedOnlyWhileEdited) {
  const int32_t edit_fg = ctx.screen.colour[5], edit_bg = ctx.screen.colour[6];
  int32_t seen_fg = -1;
  // Look at the colours while the field waits for its key.
  at(0, [&](platform::Machine&) { seen_fg = ctx.screen.colour[5]; });
  keys(Keys{kEnter});
  ctx.editor.text_field = 1;
  std::string out;
  edit_mask_field(ctx, 10, 10, out, "A", 1, 5);
  // Inverted means that the two edit colours have changed places; both must be back after the
  // edit.
  EXPECT_EQ(seen_fg, edit_bg);
  EXPECT_EQ(ctx.screen.colour[5], edit_fg);
  EXPECT_EQ(ctx.screen.colour[6], edit_bg);
}

TEST_F(FieldEditorTest, KeyScriptEndingInTheFieldEndsItAsEsc) {
  // No Enter follows, so the fixture runs out of steps, saves the screen and ends the input. The
  // typed X is kept all the same.
  const Edited e = edit(true, "ABC", 10, typed("X"));
  EXPECT_EQ(e.exit, 3);
  EXPECT_EQ(e.text, "X  ");
  // The field showed the typed text while it waited.
  EXPECT_NE(waiting_screen.at(4).find("X"), std::string::npos);
}

TEST_F(FieldEditorTest, ResetClearsTheRequestForTheNextField) {
  // A reference into the context, so the checks after the reset see the request that was cleared
  // in place.
  MaskFieldRequest& r = ctx.request;
  r.list_kind = 4;
  r.entry_count = 3;
  r.yes_no = 1;
  r.entry_disabled[3] = 1;
  r.help_number = {1, 2};
  r.picker = 1;
  ctx.choices.second[2] = std::string(50, 'X');
  ctx.choices.marks[0] = char(0x80);
  ctx.choices.key_letters = "LL ";
  reset_field_request(ctx);
  EXPECT_EQ(r.list_kind, 0);
  EXPECT_EQ(r.yes_no, 0);
  EXPECT_EQ(r.entry_disabled[3], 0);
  EXPECT_EQ(r.help_number[1], 0);
  EXPECT_EQ(r.picker, 0);
  // The current entry goes back to 1, not to 0 like the flags around it.
  EXPECT_EQ(r.current, 1);
  EXPECT_EQ(ctx.choices.second[2], std::string(50, ' '));
  EXPECT_EQ(uint8_t(ctx.choices.marks[0]), 0);  // no entry was marked
  EXPECT_EQ(ctx.choices.key_letters, "   ");
  EXPECT_EQ(ctx.screen.reserved_53_56[0], 255);
}

}  // namespace
}  // namespace masklib::testing
