#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/run_stop.h"
#include "masklib/table_dialog.h"
#include "masklib/tests/editor_fixture.h"

namespace masklib::testing {
namespace {

// A table window at rows 3-16 (one header line, ten list rows) with lines "ZEILE n" run
// through the calling cycle the front end uses: refresh, draw the current line, the hidden
// number field at row 30, the class back to the dialog.
class TableDialogTest : public EditorTest {
 public:
  void open(int32_t count, int32_t rows = 10, int32_t no_bar = 0) {
    ctx.mask.value.fill(0);
    ctx.mask.value[1] = 3;
    ctx.mask.value[2] = 5;
    ctx.mask.value[3] = 1;
    ctx.mask.value[4] = 40;
    ctx.mask.value[5] = rows;
    ctx.mask.value[8] = no_bar;
    ctx.mask.line[1] = "KOPFZEILE";
    line = count;
    int32_t mode = 0;
    table_dialog(ctx, mode, line, row, input_mode, exit_class);
  }
  static std::string line_text(int32_t n) { return "ZEILE " + std::to_string(n); }
  // The caller's line n: from texts when the test keeps its own lines.
  std::string text_of(int32_t n) const {
    if (texts.empty()) return line_text(n);
    return n >= 1 && size_t(n) <= texts.size() ? texts[size_t(n - 1)] : std::string();
  }
  // Runs the cycle until the input ends; the passes that drew a line are counted.
  void run() {
    armed = true;
    for (int pass = 0; pass < 5000; ++pass) {
      int32_t mode = 3;
      table_dialog(ctx, mode, line, row, input_mode, exit_class);
      if (exit_class != 2) {
        draw_text_line(ctx, ctx.table.text_column, row, 30, text_of(line));
        ++drawn;
      }
      float result = 0;
      std::string text(80, ' ');
      input_field(ctx, 1, 30, 4, "F1.2", 0, "N", 0, text, exit_class, input_mode, result, text);
      if (exit_class == 3 || machine.input_ended()) return;
      mode = exit_class;
      table_dialog(ctx, mode, line, row, input_mode, exit_class);
      if (exit_class == 3 || exit_class == 999) return;
    }
    FAIL() << "the cycle did not end";
  }
  // The text of list row r (1-based) as the screen shows it.
  std::string list_row(int r) {
    std::string s = cells(ctx.table.base_row + r, ctx.table.text_column, ctx.table.text_column + 9);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  int32_t offset() const { return ctx.table_dialog_state.offset; }

  int32_t line = 0, row = 0, input_mode = 0, exit_class = 0;
  int drawn = 0;
  std::vector<std::string> texts;
};
struct Session : TableDialogTest {
  void TestBody() override {}
};

TEST_F(TableDialogTest, OpenFillsTheWindowRowByRowThenWaitsOnTheFirstLine) {
  open(40);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(input_mode, 1);
  EXPECT_EQ(ctx.table.line_count, 40);
  run();
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(list_row(r), line_text(r)) << r;
  EXPECT_EQ(line, 1);
  EXPECT_EQ(row, ctx.table.base_row + 1);
  EXPECT_EQ(drawn, 11);  // ten rows filled, then the first line once more for the wait
}

// Down walks to the end of a 40-line table, one row scroll per step past the window; the
// thumb ends on the last track row; PgUp then goes back to line 1 and the window is refilled.
TEST_F(TableDialogTest, FortyLinesScrolledToTheEndAndPgUpBackToLineOne) {
  open(40);
  Keys down;
  for (int i = 0; i < 39; ++i) down.push_back(kDown);
  keys(down);
  at(0, [&](platform::Machine&) {
    EXPECT_EQ(line, 40);
    EXPECT_EQ(offset(), 30);
    EXPECT_EQ(row, ctx.table.base_row + 10);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(list_row(r), line_text(30 + r)) << r;
    EXPECT_EQ(ctx.table.thumb_row, ctx.table.bar_bottom - 1);
    snapshot("table_dialog_end");
  });
  keys(Keys{kPgUp});
  run();
  EXPECT_EQ(line, 1);
  EXPECT_EQ(offset(), 0);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(list_row(r), line_text(r)) << r;
  EXPECT_EQ(ctx.table.thumb_row, ctx.table.bar_top + 1);
}

// Up on the first visible row moves the window contents down by one row.
TEST_F(TableDialogTest, UpOnTheFirstRowScrollsDown) {
  open(40);
  Keys k;
  for (int i = 0; i < 12; ++i) k.push_back(kDown);  // line 13, offset 3
  for (int i = 0; i < 10; ++i) k.push_back(kUp);    // line 3 on row 1, offset 2
  keys(k);
  run();
  EXPECT_EQ(line, 3);
  EXPECT_EQ(offset(), 2);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(list_row(r), line_text(2 + r)) << r;
}

// Down on the last line shows the end-of-window prompt " [↓] " on the last text row.
TEST_F(TableDialogTest, DownOnTheLastLineShowsThePrompt) {
  open(5);
  keys(Keys{kDown, kDown, kDown, kDown, kDown});
  std::string prompt;
  at(0, [&](platform::Machine&) { prompt = cells(25, 76, 80); });
  keys(Keys{kEnter});
  run();
  EXPECT_EQ(prompt, std::string(" [") + '\x19' + "] ");
  EXPECT_EQ(line, 5);
}

// Clicks on the track: below the thumb a page down that keeps the current line's row, above
// it a page up; a table shorter than the window does not move.
TEST(TableDialog, ClicksOnTheTrackPage) {
  struct Case {
    int32_t count;
    int down_keys;
    bool below;
    int32_t line, offset;
  } cases[] = {
      {40, 2, true, 12, 9},    // line 3 on row 3: nine lines further, still on row 3
      {40, 21, false, 13, 3},  // from line 22 (offset 12, row 10) back by nine
      {5, 2, true, 3, 0},      // nothing to page: the prompt, the line stays
  };
  for (const Case& c : cases) {
    Session t;
    t.use_mouse();
    t.open(c.count);
    Keys k;
    for (int i = 0; i < c.down_keys; ++i) k.push_back(kDown);
    t.keys(k);
    const TableState& s = t.ctx.table;
    const int click_row = c.below ? s.bar_bottom - 1 : s.bar_top + 1;
    t.at(0, [click_row, &s](platform::Machine& m) {
      m.mouse().move_to(Session::cell_x(s.bar_column), Session::cell_y(click_row));
      m.mouse().set_buttons(platform::io::Mouse::kLeft);
    });
    t.at(0, [](platform::Machine& m) { m.mouse().set_buttons(0); });
    if (c.count == 5) t.keys(Keys{kEnter});
    t.run();
    EXPECT_EQ(t.line, c.line) << c.count << " " << c.below;
    EXPECT_EQ(t.offset(), c.offset) << c.count << " " << c.below;
    if (c.count == 40) {
      EXPECT_EQ(t.list_row(t.line - t.offset()), Session::line_text(t.line));
    }
  }
}

// Without a scroll bar no track or thumb is drawn and the bar's columns take no clicks.
TEST_F(TableDialogTest, WithoutScrollBar) {
  use_mouse();
  open(40, 10, 1);
  const TableState& s = ctx.table;
  at(0, [&](platform::Machine& m) {
    m.mouse().move_to(cell_x(s.bar_column), cell_y(s.bar_bottom - 1));
    m.mouse().set_buttons(platform::io::Mouse::kLeft);
  });
  at(0, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  run();
  EXPECT_EQ(offset(), 0);
  EXPECT_NE(text()[size_t(s.bar_top - 1)][size_t(s.bar_column - 1)], '\x18');
}

// The caller changes its lines while the window shows lines 6-15 with line 10 current on
// row 5: a line removed there (mode 10 with one line less), a line put in there (mode 10 with
// one more), and the calling cycle goes on. Every row then shows the caller's line of its
// place, the current line stays on its row.
TEST(TableDialogLines, RemovedOrInsertedAtTheCurrentLine) {
  struct Case {
    const char* what;
    int32_t change;  // lines more (+1) or fewer (-1)
    std::vector<std::string> rows;
  } cases[] = {
      {"removed", -1,
       {"ZEILE 6", "ZEILE 7", "ZEILE 8", "ZEILE 9", "ZEILE 11", "ZEILE 12", "ZEILE 13",
        "ZEILE 14", "ZEILE 15", "ZEILE 16"}},
      {"inserted", +1,
       {"ZEILE 6", "ZEILE 7", "ZEILE 8", "ZEILE 9", "NEU", "ZEILE 10", "ZEILE 11", "ZEILE 12",
        "ZEILE 13", "ZEILE 14"}},
  };
  for (const Case& c : cases) {
    Session t;
    for (int n = 1; n <= 40; ++n) t.texts.push_back(Session::line_text(n));
    t.open(40);
    Keys k(14, kDown);                        // line 15 on row 10, offset 5
    for (int i = 0; i < 5; ++i) k.push_back(kUp);  // line 10 on row 5
    t.keys(k);
    t.run();
    ASSERT_EQ(t.line, 10) << c.what;
    ASSERT_EQ(t.offset(), 5) << c.what;
    if (c.change < 0)
      t.texts.erase(t.texts.begin() + 9);
    else
      t.texts.insert(t.texts.begin() + 9, "NEU");
    t.machine.set_input_ended(false);
    int32_t mode = 10;
    t.line = int32_t(t.texts.size());
    table_dialog(t.ctx, mode, t.line, t.row, t.input_mode, t.exit_class);
    EXPECT_EQ(mode, 0) << c.what;
    EXPECT_EQ(t.ctx.table.line_count, int32_t(t.texts.size())) << c.what;
    t.run();
    EXPECT_EQ(t.line, 10) << c.what;
    EXPECT_EQ(t.row, t.ctx.table.base_row + 5) << c.what;
    EXPECT_EQ(t.input_mode, 2) << c.what;
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(t.list_row(r), c.rows[size_t(r - 1)]) << c.what << r;
  }
}

// Lines appended one by one after the current (last) line (mode 11): the new line becomes
// current on the next row; once the window is full the rows move up by one.
TEST_F(TableDialogTest, LinesAppendedBelowTheCurrentLine) {
  for (int n = 1; n <= 9; ++n) texts.push_back(line_text(n));
  open(9);
  keys(Keys(8, kDown));  // line 9 on row 9
  run();
  ASSERT_EQ(line, 9);
  for (int n = 10; n <= 12; ++n) {
    texts.push_back(line_text(n));
    machine.set_input_ended(false);
    int32_t mode = 11;
    line = n;
    table_dialog(ctx, mode, line, row, input_mode, exit_class);
    EXPECT_EQ(mode, 1);
    run();
    EXPECT_EQ(line, n);
    EXPECT_EQ(row, ctx.table.base_row + std::min(n, 10)) << n;
  }
  EXPECT_EQ(ctx.table.line_count, 12);
  EXPECT_EQ(offset(), 2);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(list_row(r), line_text(2 + r)) << r;
}

// Reopening without drawing (mode -1) at line 20 on row 4: with the keyboard line 20 stays
// current on row 4; after a pointer event the line of the first row (17) becomes current.
TEST_F(TableDialogTest, ReopenedAtALineWithoutDrawing) {
  struct Case {
    int32_t source, line, row;
  } cases[] = {{1, 20, 4}, {2, 17, 1}};
  open(40);
  for (const Case& c : cases) {
    const std::vector<std::string> before = text();
    ctx.screen.input_mode = c.source;
    int32_t mode = -1;
    line = 40;
    row = ctx.table.base_row + 4;
    input_mode = 20;  // the line to open at
    table_dialog(ctx, mode, line, row, input_mode, exit_class);
    EXPECT_EQ(line, c.line) << c.source;
    EXPECT_EQ(row, ctx.table.base_row + c.row) << c.source;
    EXPECT_EQ(offset(), 16) << c.source;
    EXPECT_EQ(input_mode, 2) << c.source;
    EXPECT_EQ(exit_class, 4) << c.source;
    EXPECT_EQ(ctx.table.line_count, 40) << c.source;
    EXPECT_EQ(text(), before) << c.source;
  }
}

TEST_F(TableDialogTest, ModesOutsideTheListStop) {
  open(10);
  for (int32_t bad : {6, 7, 12, -2, 999}) {
    int32_t mode = bad;
    EXPECT_THROW(table_dialog(ctx, mode, line, row, input_mode, exit_class), RunStop) << bad;
  }
  int32_t mode = 0;
  row = ctx.table.base_row + 1;
  table_dialog(ctx, mode, line, row, input_mode, exit_class);
  EXPECT_EQ(mode, 4);  // mode 0 with a row is a line down
}

}  // namespace
}  // namespace masklib::testing

namespace masklib::testing {
namespace {

// The pointer on the scroll bar of a 40-line table (bar in columns 43-44, arrows on rows 3 and
// 16, track rows 4-15): the thumb dragged with the mouse and an arrow held down.
class TableBarTest : public TableDialogTest {
 public:
  TableBarTest() { use_mouse(); }
  int bar_x() const { return cell_x(ctx.table.bar_column); }
  void press(double when, int y) {
    const int x = bar_x();
    at(when, [x, y](platform::Machine& m) { m.mouse().move_to(x, y); });
    at(when, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kLeft); });
  }
  void release(double when) {
    at(when, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  }
  // Every list row shows the line the offset puts there.
  void expect_rows_follow_offset() {
    for (int r = 1; r <= ctx.table.visible_rows; ++r)
      EXPECT_EQ(list_row(r), line_text(offset() + r)) << r;
  }
};

struct BarSession : TableBarTest {
  void TestBody() override {}
};

// The thumb dragged from the top of the track to its last row (and on below the bar): the
// last ten lines are shown, the current line is the first of them, the thumb stays where it
// was let go; dragged back up to the middle of the track it shows the middle of the table.
TEST_F(TableBarTest, ThumbDraggedToTheBottomAndBackToTheMiddle) {
  open(40);
  const TableState& s = ctx.table;
  ASSERT_EQ(s.bar_top, 3);
  ASSERT_EQ(s.bar_bottom, 16);
  const int x = bar_x();
  press(0.2, cell_y(s.bar_top + 1));
  at(0.4, [x](platform::Machine& m) { m.mouse().move_to(x, cell_y(12)); });
  at(0.6, [x](platform::Machine& m) { m.mouse().move_to(x, cell_y(20)); });
  release(0.8);
  at(1.2, [&](platform::Machine&) {
    EXPECT_EQ(offset(), 30);
    EXPECT_EQ(line, 31);
    EXPECT_EQ(s.thumb_row, s.bar_bottom - 1);
    expect_rows_follow_offset();
    snapshot("table_thumb_bottom");
  });
  press(1.4, cell_y(s.bar_bottom - 1));
  at(1.6, [x](platform::Machine& m) { m.mouse().move_to(x, cell_y(9)); });
  release(1.8);
  run();
  // Row 9 is track row 5 of 11 from the thumb's first row: INT(5 * 30 / 11 + 0.5) = 14.
  EXPECT_EQ(s.thumb_row, 9);
  EXPECT_EQ(offset(), 14);
  EXPECT_EQ(line, 15);
  expect_rows_follow_offset();
}

// An arrow held down scrolls on by one line per timer tick after the hold delay of about half
// a second and stops when it is let go; a short click scrolls one line. The current line
// keeps its row.
TEST(TableDialogArrows, HeldArrowRepeatsAndAClickStepsOnce) {
  struct Case {
    bool bottom;  // the bottom arrow (from the top of the table) or the top one (from the end)
    double hold;  // seconds the button stays down
    int32_t least, most;  // lines the window moved
  } cases[] = {
      {true, 0.05, 1, 1},
      {true, 1.5, 14, 20},  // about 0.95 s of repeats at 18.2 a second
      {false, 0.05, 1, 1},
      {false, 1.5, 14, 20},
  };
  for (const Case& c : cases) {
    BarSession t;
    t.open(40);
    const TableState& s = t.ctx.table;
    double base = 0;
    if (!c.bottom) {
      t.keys(Keys(39, kDown));  // the last line on the last row
      base = 4;
    }
    int32_t start = -1, after_release = -1;
    t.at(base + 0.2, [&](platform::Machine&) { start = t.offset(); });
    t.press(base + 0.3, Session::cell_y(c.bottom ? s.bar_bottom : s.bar_top));
    t.release(base + 0.3 + c.hold);
    t.at(base + 0.4 + c.hold, [&](platform::Machine&) { after_release = t.offset(); });
    t.at(base + 1.4 + c.hold, [](platform::Machine&) {});  // a second more, button up
    t.run();
    ASSERT_EQ(start, c.bottom ? 0 : 30);
    const int32_t moved = c.bottom ? t.offset() - start : start - t.offset();
    EXPECT_GE(moved, c.least) << c.bottom << " " << c.hold;
    EXPECT_LE(moved, c.most) << c.bottom << " " << c.hold;
    EXPECT_EQ(t.offset(), after_release) << "moved on after the release";
    t.expect_rows_follow_offset();
    EXPECT_EQ(t.row - s.base_row, c.bottom ? 1 : s.visible_rows) << c.bottom;
  }
}

}  // namespace
}  // namespace masklib::testing
