#include "masklib/choice_lists.h"

#include <gtest/gtest.h>

#include "masklib/field_input.h"
#include "masklib/list_scroll_bars.h"
#include "masklib/tests/editor_fixture.h"
#include "masklib/text_routines.h"

namespace masklib::testing {
namespace {

class ChoiceListTest : public EditorTest {
 public:
  // A stacked list of entries under the field at column 10, row 5.
  void list(int32_t kind, const std::vector<std::string>& entries, int32_t width = 8) {
    MaskFieldRequest& r = ctx.request;
    r.list_kind = kind;
    r.entry_count = int32_t(entries.size());
    r.entry_width = width;
    r.list_column = 10;
    r.list_row = 6;
    for (size_t i = 0; i < entries.size(); ++i) {
      ctx.choices.entry[i + 1] = padded(entries[i], 50);
      r.entry_value[i + 1] = float(10 * (i + 1));
    }
  }
  std::string text(const std::string& start, const Keys& k, int32_t& exit) {
    keys(k);
    std::string result;
    ALFEIN(ctx, 10, 5, 8, start, "", exit, 2, result);
    return result;
  }
};
struct Session : ChoiceListTest {
  void TestBody() override {}
};

TEST_F(ChoiceListTest, StackedListStandsUnderTheFieldAndFollowsTypedText) {
  list(1, {" STAHL", " HOLZ", " BETON"});
  for (int i = 1; i <= 3; ++i) ctx.request.entry_value[size_t(i)] = 205;  // from position 2
  bool looked = false;
  keys(typed("st"));
  at(0, [&](platform::Machine&) {
    EXPECT_EQ(ctx.request.entry_row[1], 6);
    EXPECT_EQ(ctx.request.entry_row[3], 8);
    EXPECT_EQ(cells(7, 10, 17), " HOLZ   ");
    EXPECT_EQ(ctx.request.selected, 1);  // "ST" matched STAHL
    snapshot("choice_list_typed");
    looked = true;
  });
  // A text that matches nothing deselects it again.
  keys(typed("X") + kEnter);
  int32_t exit = -1;
  const std::string result = text("", {}, exit);
  EXPECT_TRUE(looked);
  EXPECT_EQ(ctx.request.selected, 0);
  EXPECT_EQ(result, "stX     ");
  EXPECT_EQ(exit, 0);
}

TEST(ChoiceLists, MatchingByTextAndByNumber) {
  struct Case {
    bool text_field;
    const char* typed;
    int32_t selected;
  } cases[] = {
      {true, "ST      ", 1}, {true, "holz    ", 2}, {true, "BETON   ", 3},
      {true, "EISEN   ", 0}, {false, "    20", 2},  {false, "    21", 0},
      {false, "  30.0", 3},  {false, "   1E1", 0},  // unreadable while typing: nothing changes
  };
  for (const Case& c : cases) {
    Session t;
    t.list(1, {"STAHL", "HOLZ", "BETON"});
    MaskFieldRequest& r = t.ctx.request;
    if (c.text_field) {
      for (auto& v : r.entry_value) v = 0;
      r.entry_value[1] = 106;  // "STAHL" highlighted and matched from position 1
    }
    t.ctx.editor.text_field = c.text_field ? 1 : 0;
    t.ctx.editor.row = 5;
    t.ctx.editor.start_column = 10;
    show_choice_list(t.ctx, 1);
    const std::string typed = c.typed;
    if (c.text_field) {
      int32_t found = 0;
      match_text_in_list(t.ctx, typed, 8, 0, found);
    } else {
      match_number_in_list(t.ctx, typed, 6);
    }
    EXPECT_EQ(r.selected, c.selected) << c.typed;
  }
}

TEST_F(ChoiceListTest, DownSkipsDisabledEntries) {
  list(1, {"A", "B", "C", "D"});
  ctx.request.requested_list_kind = -1;
  ctx.request.entry_disabled[2] = ctx.request.entry_disabled[3] = 1;
  int32_t next = 0;
  next_choice_entry(ctx, 1, 1, next);
  EXPECT_EQ(next, 4);
  next_choice_entry(ctx, 1, 4, next);  // wraps round
  EXPECT_EQ(next, 1);
  ctx.request.requested_list_kind = 1;  // a pop-up ends at its last entry
  next_choice_entry(ctx, 1, 4, next);
  EXPECT_EQ(next, 0);
}

TEST(ChoiceLists, MarksPackEightToACharacter) {
  Session t;
  EntryMarks marks{};
  marks[1] = marks[9] = 1;
  pack_choice_marks(t.ctx, 1, 2, marks, 9);
  EXPECT_EQ(uint8_t(t.ctx.choices.marks[0]), 128);
  EXPECT_EQ(uint8_t(t.ctx.choices.marks[1]), 128);
  EntryMarks back{};
  pack_choice_marks(t.ctx, 0, 2, back, 9);
  EXPECT_EQ(back, marks);
  t.ctx.request.list_kind = 4;
  EntryMarks two{};
  two[1] = 1;  // entries 8 and 9
  copy_choice_marks(t.ctx, 1, 8, two, 2);
  EXPECT_EQ(uint8_t(t.ctx.choices.marks[0]), 0x81);
  EXPECT_EQ(uint8_t(t.ctx.choices.marks[1]), 0x00);
}

TEST_F(ChoiceListTest, HighlightCodeDrawsItsCharactersInColour19) {
  list(1, {"ABCDEFGHIJKLMNOPQRSTUV"}, 24);
  ctx.editor.text_field = 1;
  ctx.request.entry_value[1] = 1703;
  ctx.editor.row = 5;
  ctx.editor.start_column = 10;
  show_choice_list(ctx, 1);
  snapshot("choice_highlight");
  // Entry 1 in row 6 from column 10: characters 17-19 lie in columns 26-28.
  auto has_colour = [&](int column, int colour) {
    for (int y = 5 * 14; y < 6 * 14; ++y)
      for (int x = (column - 1) * 8; x < column * 8; ++x)
        if (pixel(x, y) == colour) return true;
    return false;
  };
  const int highlight = ctx.screen.colour[19];
  EXPECT_TRUE(has_colour(26, highlight));
  EXPECT_TRUE(has_colour(28, highlight));
  EXPECT_FALSE(has_colour(25, highlight));
  EXPECT_FALSE(has_colour(29, highlight));
}

TEST_F(ChoiceListTest, ClickPicksAnEnabledEntryAndIgnoresADisabledOne) {
  use_mouse();
  list(1, {"STAHL", "HOLZ", "BETON"});
  ctx.request.entry_disabled[2] = 1;
  ctx.choices.second[3] = padded("B25", 50);
  click_cell(0, 7, 12);  // HOLZ: disabled
  click_cell(0, 8, 12);  // BETON
  int32_t exit = -1;
  const std::string result = text("", {}, exit);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(result, "B25     ");
}

TEST_F(ChoiceListTest, YesNoFieldListsJaAndNeinBesideTheField) {
  use_mouse();
  ctx.request.yes_no = 1;
  bool looked = false;
  at(0, [&](platform::Machine&) {
    EXPECT_EQ(ctx.request.list_column, 13);
    EXPECT_EQ(ctx.request.list_row, 5);
    EXPECT_EQ(cells(5, 13, 18), "  JA  ");
    EXPECT_EQ(cells(6, 13, 18), " NEIN ");
    snapshot("yes_no_list");
    looked = true;
  });
  click_cell(0, 6, 15);
  int32_t exit = -1;
  float result = -1;
  NUMEIN(ctx, 10, 5, 2, "I1", 1, 0, exit, 2, result, -kNoLimit, kNoLimit);
  EXPECT_TRUE(looked);
  EXPECT_EQ(exit, 0);
  EXPECT_FLOAT_EQ(result, 0.0f);
}

TEST_F(ChoiceListTest, BindingTextListTakesOnlyItsSecondTexts) {
  list(11, {"Stahl S235", "Holz C24"}, 12);
  ctx.choices.second[1] = padded("S235", 50);
  ctx.choices.second[2] = padded("C24", 50);
  int32_t exit = -1;
  const std::string result = text("", typed("S355") + kEnter + typed("C24") + kEnter, exit);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(result, "C24     ");
}

TEST_F(ChoiceListTest, NumberedListPicksByDigit) {
  list(3, {"1 EINS", "2 ZWEI", "3 DREI"});
  for (int i = 1; i <= 3; ++i) ctx.request.entry_value[size_t(i)] = float(i);
  ctx.request.entry_disabled[3] = 1;
  keys(typed("3") + typed("2"));  // 3 is disabled and does nothing
  int32_t exit = -1;
  float result = 0;
  NUMEIN(ctx, 10, 5, 2, "I1", 1, 0, exit, 2, result, -kNoLimit, kNoLimit);
  EXPECT_EQ(exit, 0);
  EXPECT_FLOAT_EQ(result, 2.0f);
}

TEST_F(ChoiceListTest, MultiChoiceMarksByEnterAndEndsWithEsc) {
  list(4, {"EINS", "ZWEI", "DREI"});
  ctx.request.list_column = 30;  // beside the field
  ctx.request.list_row = 5;
  // Without a pointer device the list cursor starts on entry 1; Enter marks and moves on.
  keys(Keys{kEnter, kDown, kEnter, kEsc});
  int32_t exit = -1;
  std::string result;
  ALFEIN(ctx, 10, 5, 4, "    ", "", exit, 2, result);
  // ESC from the keyboard ends the marking: accepted, and no confirm dialog follows.
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(ctx.work.confirm.esc_flag, 0);
  // The marks of entries 1 and 3 come back packed.
  EXPECT_EQ(uint8_t(ctx.choices.marks[0]), 0xA0);
  EXPECT_EQ(ctx.request.entry_mark[1], 1);
  EXPECT_EQ(ctx.request.entry_mark[2], 0);
  EXPECT_EQ(ctx.request.entry_mark[3], 1);
}

TEST(ListKnob, ProportionalKnobAndTheSmallestOne) {
  struct Case {
    int32_t track, total, count, first, top, bottom;
  } cases[] = {
      // Track top at 0 for the arithmetic; a text row is 13 pixels on the standard screen.
      {112, 100, 10, 1, 1, 12},   // one text row
      {112, 11, 10, 1, 1, 100},   // 101 pixels
      {112, 11, 10, 2, 11, 110},  // 10 pixels lower
      {14, 4, 3, 1, 1, 12},       // (total - count + 1) div d = 0: the smallest knob
      {14, 4, 3, 2, 2, 13},
  };
  for (const Case& c : cases) {
    int32_t top = 0, bottom = 0;
    list_knob_rows(0, c.track, 13, c.total, c.count, c.first, top, bottom);
    EXPECT_EQ(top, c.top) << c.total << "/" << c.count << "@" << c.first;
    EXPECT_EQ(bottom, c.bottom) << c.total << "/" << c.count << "@" << c.first;
  }
}

TEST_F(ChoiceListTest, ScrollingListDrawsItsBarAndKnob) {
  list(1, {"E1", "E2", "E3", "E4", "E5", "E6"}, 6);
  ctx.request.total = 12;
  ctx.editor.row = 5;
  ctx.editor.start_column = 10;
  show_choice_list(ctx, 1);
  snapshot("scrolling_list");
  EXPECT_EQ(ctx.request.scroll, 1);
  // The arrows in the bar's columns 16-17, rows 6 and 11.
  EXPECT_EQ(cells(6, 16, 16), "\x18");
  EXPECT_EQ(cells(11, 16, 16), "\x19");
  // The knob: half of the 4-row track (56 pixels) from its top.
  EXPECT_EQ(ctx.screen.drag_top, 6 * 14 + 1);
  EXPECT_EQ(ctx.screen.drag_bottom, 6 * 14 + 1 + 28 - 2);
}

}  // namespace
}  // namespace masklib::testing

namespace masklib::testing {
namespace {

// A list of twelve items of which six are shown under the field, moved by the pointer on its
// scroll bar (columns 18-19, rows 6-11); the program puts the shown items into the entries
// whenever the field input comes back for them.
class ScrollingListTest : public ChoiceListTest {
 public:
  ScrollingListTest() { use_mouse(); }
  void fill() {
    MaskFieldRequest& r = ctx.request;
    r.list_kind = 1;
    r.entry_count = 6;
    r.entry_width = 8;
    r.total = 12;
    r.list_column = 10;
    r.list_row = 6;
    if (r.first_visible < 1) r.first_visible = 1;
    for (int32_t i = 1; i <= 6; ++i) {
      const int32_t n = r.first_visible + i - 1;
      ctx.choices.entry[size_t(i)] = padded(" ITEM" + std::to_string(n), 50);
      ctx.choices.second[size_t(i)] = padded("ITEM" + std::to_string(n), 50);
      r.entry_value[size_t(i)] = 0;
    }
  }
  std::string run(int32_t& exit) {
    std::string result;
    for (int n = 0; n < 50; ++n) {
      fill();
      ALFEIN(ctx, 10, 5, 8, "", "", exit, 2, result);
      if (ctx.request.list_action <= 0) break;
      ++moves;
      firsts.push_back(ctx.request.first_visible);
    }
    return result;
  }
  int moves = 0;
  std::vector<int32_t> firsts;
};

TEST_F(ScrollingListTest, ArrowsTrackAndTheKnobMoveTheShownItems) {
  click_cell(0.2, 11, 18);  // lower arrow: items 2-7
  click_cell(0.6, 11, 18);  // again: items 3-8
  click_cell(1.0, 10, 18);  // the track below the knob: half a window on, items 6-11
  click_cell(1.4, 6, 18);   // upper arrow: items 5-10
  at(1.8, [&](platform::Machine&) { snapshot("scrolled"); });
  click_cell(2.0, 7, 12);  // the second shown entry: ITEM6
  int32_t exit = -1;
  const std::string result = run(exit);
  EXPECT_EQ(firsts, (std::vector<int32_t>{2, 3, 6, 5}));
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(result, "ITEM6   ");
}

TEST_F(ScrollingListTest, DraggingTheKnobMovesTheList) {
  const int x = cell_x(18);
  at(0.2, [x](platform::Machine& m) { m.mouse().move_to(x, 90); });  // on the knob
  at(0.2, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kLeft); });
  at(0.5, [x](platform::Machine& m) { m.mouse().move_to(x, 93); });  // 3 pixels down
  at(0.8, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  at(1.0, [&](platform::Machine&) { snapshot("knob_dragged"); });
  // The drag's end puts the pointer back to the knob's middle; the click then lands where the
  // mouse is put: the first shown entry.
  click_cell(1.2, 6, 12);
  int32_t exit = -1;
  const std::string result = run(exit);
  EXPECT_EQ(firsts, (std::vector<int32_t>{4}));
  EXPECT_EQ(ctx.request.drag_mode, 0);
  EXPECT_EQ(result, "ITEM4   ");
}

// The lower arrow held down: after the hold delay the list moves on by one item per pass of
// the event wait until its end (items 7-12); a click on the first entry then picks ITEM7.
TEST_F(ScrollingListTest, HeldArrowMovesToTheEnd) {
  const int x = cell_x(18), y = cell_y(11);
  at(0.2, [x, y](platform::Machine& m) { m.mouse().move_to(x, y); });
  at(0.2, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kLeft); });
  at(2.5, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  click_cell(2.8, 6, 12);
  int32_t exit = -1;
  const std::string result = run(exit);
  EXPECT_EQ(firsts, (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(result, "ITEM7   ");
}

TEST_F(ScrollingListTest, ThumbDraggedAboveTheTrackStopsAtItsFirstRow) {
  // A bar from row 5 to row 15; the thumb in row 10 is dragged up to row 3.
  machine.mouse().move_to(cell_x(70), cell_y(10));
  machine.mouse().read_motion();
  ctx.screen.pointer_x = cell_x(70);
  ctx.screen.pointer_y = cell_y(10);
  machine.mouse().set_buttons(platform::io::Mouse::kLeft);
  at(0.1, [](platform::Machine& m) { m.mouse().move_to(cell_x(70), cell_y(3)); });
  at(0.3, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  int32_t thumb = 10;
  poll_pointer_devices(ctx, -1, thumb, 70, 5, 15);
  poll_pointer_devices(ctx, 1, thumb, 70, 5, 15);
  EXPECT_EQ(thumb, 6);
  EXPECT_EQ(cells(6, 70, 70), "\xFE");
}

}  // namespace
}  // namespace masklib::testing
