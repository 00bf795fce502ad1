/*
 * Builds scrolling lists in the key table and checks the texts, values and marks they leave there.
 * A test describes the list in the request, writes any file the list reads, and then calls
 * build_scroll_list; shift_list_lines or scroll_list_command moves the window afterwards. The
 * visible lines take the first ItemCount items of the table and the entries follow from the next
 * item, up to item 60. Entries beyond that are generated again or fetched from a file when the
 * window reaches them.
 */
#include "projshell/table_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "projshell/scroll_engine.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell {
namespace {

using testing::crlf;

class TableListsTest : public testing::ShellTest {
 public:
  void window(int16_t kind, int16_t lines, int16_t entries) {
    screenui::FieldRequest& r = ctx.common.request;
    r.SCROLL = kind, r.ItemCount = lines, r.EntryCount = entries;
    r.ListMode = 2, r.ListRow = 4, r.ListCol = 40, r.ListWidth = 34;
    for (int i = 1; i <= lines; ++i) {
      ctx.common.keys.KeyRow[size_t(i)] = int16_t(3 + i);
      ctx.common.keys.KeyCol[size_t(i)] = 40;
    }
  }
  const std::string& key(int i) { return ctx.common.keys.KeyText[size_t(i)]; }
  bool on_screen(const std::string& needle) {
    for (const std::string& row : text())
      if (row.find(needle) != std::string::npos) return true;
    return false;
  }
  // A LUNA007.FIL of count value lines: "VALUE n" in columns 1-15, kind, value n.5 at 20.
  void value_file(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += value_line(n) + "\r\n";
    put("KORVINE/LUNA007.FIL", bytes);
  }
  // The line is 27 characters: name 15, kind 3, a blank, value 8. A longer name or value would
  // make the unsigned padding length wrap round.
  static std::string value_line(int n) {
    std::string name = "VALUE " + std::to_string(n);
    std::string value = std::to_string(n) + ".5";
    return name + std::string(15 - name.size(), ' ') + "M  " + " " + value +
           std::string(8 - value.size(), ' ');
  }
  // Offset 19 skips the kind and the blank after it, so the list text shows name and value but not
  // the kind.
  static std::string value_key(int n) {
    std::string line = value_line(n);
    return " " + line.substr(0, 15) + " = " + line.substr(19, 8) + " ";
  }
  // LUNA007.NAM of count positions "POS n", codes 0001, 0002, ...
  void name_file(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) {
      std::string name = "POS " + std::to_string(n);
      char code[12];
      // Records are 25 bytes with no line end: name 16, "F.078" 5, code 4. A code of other than
      // four digits would shift all the records after it.
      std::snprintf(code, sizeof code, "%04d", n);
      bytes += name + std::string(16 - name.size(), ' ') + "F.078" + code;
    }
    put("KORVINE/LUNA007.NAM", bytes);
  }
};

TEST_F(TableListsTest, NumberListsHoldEveryEntryInTheTable) {
  window(1, 5, 40);
  build_scroll_list(ctx, 1, 0);
  EXPECT_EQ(key(1), " 1 1 1" + std::string(19, ' '));
  EXPECT_EQ(key(6), key(1));
  EXPECT_EQ(key(10), " 5 5 5" + std::string(19, ' '));
  EXPECT_EQ(ctx.common.keys.KeyValueText[10], " 5 ");
  // A choice of a number list gives the entry's number.
  EXPECT_EQ(ctx.common.keys.KeyValue[10], 5.0f);
  window(2, 5, 40);
  build_scroll_list(ctx, 3, 0);
  EXPECT_EQ(key(1), " 3 3 3    ");
  // The number is repeated three times and the text held to ten characters: 3 is filled up with
  // blanks, while 123 loses the end of its third copy.
  EXPECT_EQ(list_number_text(123), " 123 123 1");
}

TEST_F(TableListsTest, WindowMovesBeyondTheTable) {
  // 5 lines leave 55 entries in the table; entry 100 is generated when the window reaches it.
  window(2, 5, 200);
  build_scroll_list(ctx, 1, 0);
  shift_list_lines(ctx, 1, 95);
  EXPECT_EQ(key(1), list_number_text(96));
  EXPECT_EQ(key(5), list_number_text(100));
  EXPECT_EQ(ctx.common.keys.KeyValue[5], 100.0f);
  shift_list_lines(ctx, 96, -90);
  EXPECT_EQ(key(1), list_number_text(6));
}

TEST_F(TableListsTest, ValueListFromTheWorkFile) {
  value_file(12);
  window(99, 8, 12);
  build_scroll_list(ctx, 1, 0);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(key(n), value_key(n)) << n;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(key(8 + n), value_key(n)) << n;
  EXPECT_EQ(ctx.common.keys.KeyValueText[3], "3.5     ");
  EXPECT_EQ(ctx.common.keys.KeyHotkey[3], 2008);
  shift_list_lines(ctx, 1, 4);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(key(n), value_key(n + 4)) << n;
}

TEST_F(TableListsTest, ValueFileOfFiveThousandLinesScrollsToItsEnd) {
  value_file(5000);
  window(99, 10, 5000);
  build_scroll_list(ctx, 1, 0);
  EXPECT_EQ(key(60), value_key(50));  // the table ends at item 60
  shift_list_lines(ctx, 1, 4990);
  EXPECT_EQ(key(1), value_key(4991));
  EXPECT_EQ(key(10), value_key(5000));
}

TEST_F(TableListsTest, ReopenedValueListShowsItsTopLine) {
  value_file(30);
  window(99, 10, 30);
  build_scroll_list(ctx, 7, 0);
  EXPECT_EQ(key(1), value_key(7));
}

TEST_F(TableListsTest, MissingValueFileSaysSo) {
  window(99, 8, 12);
  ctx.common.keys.KeyText[1] = "OLD";
  build_scroll_list(ctx, 1, 0);
  EXPECT_EQ(key(1), "OLD");
  EXPECT_TRUE(on_screen("Datei LUNA007.FIL existiert nicht."));
}

// The list opens with the code's entry on top if a full window still fits below it. Of 30 entries,
// 30 - 10 + 1 = 21 is the last possible top, so 0025 also opens at 21. A code that is not found
// opens at 1.
TEST_F(TableListsTest, PositionListOpensAtTheTakeoverCode) {
  struct Case {
    const char* code;
    int16_t first;
  } cases[] = {{"0005", 5}, {"0021", 21}, {"0025", 21}, {"0099", 1}};
  name_file(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    window(98, 10, 30);
    ctx.common.request.TakeoverCode = c.code;
    build_scroll_list(ctx, 1, 0);
    EXPECT_EQ(ctx.common.request.SelectedLine, c.first);
    EXPECT_EQ(key(1), " POS " + std::to_string(c.first) + std::string(16 - 4 - std::to_string(c.first).size(), ' ') + " ");
    // Item 11 is the first behind the window and holds entry 1 whichever entry is on top.
    EXPECT_EQ(ctx.common.keys.KeyValueText[11], "0001");
  }
  // A list longer than the table is written to SCROLL98.$$$ as well.
  name_file(70);
  window(98, 10, 70);
  build_scroll_list(ctx, 1, 0);
  const std::string work = file("KORVINE/SCROLL98.$$$");
  // Records are 22 bytes, so the second starts at offset 22. Its first 20 characters are the text
  // and the code; the last two are not compared.
  ASSERT_EQ(work.size(), 70u * 22u);
  EXPECT_EQ(work.substr(22, 20), " POS 2          0002");
}

TEST_F(TableListsTest, UnknownKindLeavesTheTable) {
  window(7, 5, 20);
  ctx.common.keys.KeyText[1] = "KEEP";
  build_scroll_list(ctx, 1, 0);
  EXPECT_EQ(key(1), "KEEP");
  EXPECT_TRUE(on_screen(kWrongKindMessage));
}

TEST_F(TableListsTest, MarksOfANumberListSurviveScrolling) {
  window(1, 5, 40);
  ctx.common.request.ListMode = 4;
  ctx.common.request.ListMarks.assign(20, '\0');
  ListProviders none;
  int16_t top = 1;
  scroll_list_command(ctx, none, top, "INIT");
  ctx.common.keys.KeyMark[3] = 1;  // entry 3 marked
  ctx.common.MK = 2;
  // A move of a whole window is cut to one line less (the window keeps a line).
  scroll_list_command(ctx, none, top, "SCRD5");
  scroll_list_command(ctx, none, top, "SCRD4");
  EXPECT_EQ(top, 9);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(ctx.common.keys.KeyMark[size_t(i)], 0);
  scroll_list_command(ctx, none, top, "SCRU4");
  scroll_list_command(ctx, none, top, "SCRU4");
  EXPECT_EQ(top, 1);
  EXPECT_EQ(ctx.common.keys.KeyMark[3], 1);
  EXPECT_EQ(list_mark(ctx.common.request.ListMarks, 3, 4), 1);
}

// A number too wide for its mask gives one star for each mask character. Decimals are rounded to
// the mask, and a value below 1 keeps its zero before the point. The text is also left in the
// request's FieldText.
TEST(FormatListNumber, DigitMasks) {
  struct Case {
    const char* mask;
    float value;
    const char* text;
  } cases[] = {{"###.##", 3.14159f, "  3.14"}, {"##", 123, "**"}, {"###.##", 0.5f, "  0.50"},
               {"####", 42, "  42"}};
  platform::Machine machine;
  screenui::ProgramContext ctx(machine);
  for (const Case& c : cases) {
    EXPECT_EQ(format_list_number(ctx, c.mask, c.value), c.text) << c.mask;
    EXPECT_EQ(ctx.common.request.FieldText, c.text);
  }
}

}  // namespace
}  // namespace projshell
