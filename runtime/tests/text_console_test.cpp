/*
 * Checks the cursor, wrapping and scrolling of TextConsole without a real screen. The console
 * draws through the CellWriter interface, and GridWriter implements it by storing characters in a
 * grid and noting colours and scrolls. The tests move the cursor with locate, print, and then
 * compare the console's position with what reached the grid.
 */
#include "runtime/text_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/errors.h"

namespace runtime {
namespace {

// A 25 x 80 character grid standing in for the screen.
struct GridWriter : CellWriter {
  // Index 0 holds screen row 1, so row 24 is rows[23] and the key line is rows[24].
  std::vector<std::string> rows = std::vector<std::string>(25, std::string(80, ' '));
  int scrolls = 0;
  uint8_t last_fg = 0, last_bg = 0;
  // A failed ASSERT returns from this function, so a run outside the screen is reported before it
  // can touch the grid.
  void draw_cells(int row, int column, std::string_view text, uint8_t fg, uint8_t bg) override {
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 25);
    ASSERT_GE(column, 1);
    ASSERT_LE(column - 1 + int(text.size()), 80) << "a run crosses column 80";
    rows[size_t(row - 1)].replace(size_t(column - 1), text.size(), text);
    last_fg = fg;
    last_bg = bg;
  }
  void scroll_up(uint8_t) override {
    ++scrolls;
    // Erasing the first row shifts the key line up to index 23 as well; inserting the blank row in
    // front of it puts it back at index 24.
    rows.erase(rows.begin());
    rows.insert(rows.begin() + 23, std::string(80, ' '));
  }
};

struct Position {
  int row, column;
  bool operator==(const Position&) const = default;
};

TEST(TextConsole, CursorAfterPrintsAtTheEdges) {
  struct Case {
    int row, column;
    std::string text;
    bool line_end;
    Position after;
    int scrolls;
  };
  const std::string eighty(80, 'x');
  // Printing "abc" at 24,79 fills columns 79 and 80, scrolls once on the wrap and puts "c" in
  // column 1, which leaves the cursor at 24,2. At 3,79 with a line end the wrap leads to row 4 and
  // the line end to row 5.
  for (const Case& c : std::vector<Case>{
           {3, 5, "abc", false, {3, 8}, 0},
           {3, 5, "abc", true, {4, 1}, 0},
           {3, 79, "abc", false, {4, 2}, 0},  // wraps after column 80
           {3, 79, "abc", true, {5, 1}, 0},
           {3, 1, eighty, false, {4, 1}, 0},        // ends exactly in column 80
           {3, 1, eighty, true, {4, 1}, 0},         // ... and its line end adds no row
           {24, 1, "last", true, {24, 1}, 1},       // line end in row 24 scrolls
           {24, 79, "abc", false, {24, 2}, 1},      // wrap in row 24 scrolls
           {25, 10, "key line", true, {25, 1}, 0},  // row 25 never scrolls
           {25, 79, "abc", false, {25, 2}, 0},
           {1, 1, "", true, {2, 1}, 0},
       }) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.row) + "," + std::to_string(c.column));
    GridWriter grid;
    TextConsole console(grid);
    console.locate(c.row, c.column);
    if (c.line_end)
      console.print_line(c.text);
    else
      console.print(c.text);
    EXPECT_EQ((Position{console.row(), console.column()}), c.after);
    EXPECT_EQ(grid.scrolls, c.scrolls);
  }
}

TEST(TextConsole, TextLandsInTheCellsAndScrollsWithTheArea) {
  GridWriter grid;
  TextConsole console(grid);
  // Only the low four bits of a colour count, so 0x1E arrives at the writer as 0x0E.
  console.colour(0x1E, 2);
  console.locate(24, 75);
  console.print("ABCDEFGHIJ");
  // "ABCDEF" filled columns 75-80 of row 24, which then scrolled up to row 23.
  EXPECT_EQ(grid.rows[22].substr(74), "ABCDEF");
  // The remaining text is drawn after the scroll, from column 1 of the blanked row 24.
  EXPECT_EQ(grid.rows[23].substr(0, 5), "GHIJ ");
  EXPECT_EQ(grid.last_fg, 0x0E);
  EXPECT_EQ(grid.last_bg, 2);
}

TEST(TextConsole, LocateOutsideTheScreenIsIllegalFunctionCall) {
  GridWriter grid;
  TextConsole console(grid);
  // A known position to start from, so that the last check shows the refused calls moved neither
  // row nor column.
  console.locate(5, 6);
  for (auto [row, column] :
       {std::pair(0, 1), std::pair(26, 1), std::pair(1, 0), std::pair(1, 81)}) {
    try {
      console.locate(row, column);
      ADD_FAILURE() << row << "," << column;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kIllegalFunctionCall);
    }
  }
  EXPECT_EQ((Position{console.row(), console.column()}), (Position{5, 6}));
}

}  // namespace
}  // namespace runtime
