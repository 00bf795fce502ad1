/*
 * Checks field drawing by the cells and pixels it leaves on the screen, and the helper services by
 * tables of inputs and expected results. The drawing tests share the context of the program
 * fixture, so a list mode set for one call stays until it is set back. The services hand results
 * back through reference arguments; the tests therefore pass copies and often start them at a
 * value that cannot be the answer. The file comparison runs on a machine of its own with a
 * temporary folder as drive C.
 */
#include "screenui/field_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"

namespace screenui {
namespace {

class FieldDisplayTest : public testing::ProgramTest {};

TEST_F(FieldDisplayTest, FieldTextIsCutOrPaddedToItsWidth) {
  struct Case {
    std::string text;
    int16_t width;
    std::string shown;  // the cells of the field and the one after it
  };
  const Case cases[] = {
      {"ABCDEFG", 5, "ABCDE "},
      {"AB", 5, "AB    "},
      {"", 3, "    "},
  };
  int16_t row = 2;
  // A cell is 8 by 14 pixels, so column 10 starts at x 72 and row 2 at y 14. Each case moves two
  // rows down and finds an unused row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int16_t col = 10, fg = 15, bg = 1, frame = 0, framecolour = 0;
    show_field_value(ctx, col, row, c.width, fg, bg, c.text, frame, framecolour);
    EXPECT_EQ(cells(row, 10, 10 + c.width), c.shown);
    // The padding blanks are painted in the background colour, the cell after is untouched.
    EXPECT_EQ(pixel(8 * 9 + 8 * (c.width - 1), 14 * (row - 1) + 6), bg);
    EXPECT_EQ(pixel(8 * 9 + 8 * c.width, 14 * (row - 1) + 6), 0);
    row = int16_t(row + 2);
  }
}

TEST_F(FieldDisplayTest, FrameListModeThreeAndThePlainForm) {
  const int16_t col = 20, row = 5, width = 4, fg = 15, bg = 1, framed = 1, framecolour = 14;
  show_field_value(ctx, col, row, width, fg, bg, "1234", framed, framecolour);
  EXPECT_EQ(cells(5, 20, 23), "1234");
  // The outline lies one pixel outside the cells on the left and right.
  EXPECT_EQ(pixel(8 * 19 - 1, 14 * 4 + 6), framecolour);
  EXPECT_EQ(pixel(8 * 23, 14 * 4 + 6), framecolour);
  // The top edge runs on the first pixel line of the row itself, y 56 for row 5, not above it.
  EXPECT_EQ(pixel(8 * 20, 14 * 4), framecolour);

  const std::vector<uint8_t> before = planes();
  // Mode 3 must keep both routines from drawing. All planes are compared, so a single pixel of the
  // text 9999 would show.
  ctx.common.request.ListMode = 3;
  show_field_value(ctx, col, row, width, fg, bg, "9999", framed, framecolour);
  show_field_value_plain(ctx, col, row, width, fg, bg, "9999");
  EXPECT_EQ(planes(), before);

  ctx.common.request.ListMode = 0;
  const int16_t row2 = 7;
  show_field_value_plain(ctx, col, row2, width, fg, bg, "ABCDEF");
  // Reads one cell more on each side to show that the six letters were cut to four.
  EXPECT_EQ(cells(7, 19, 24), " ABCD ");
  EXPECT_EQ(pixel(8 * 19 - 1, 14 * 6 + 6), 0);  // no outline
}

// Mode 1 trims the right end and -1 the left. Mode 0 removes the inner blanks as well, so " A B "
// becomes "AB", and another mode such as 2 changes nothing.
TEST(FieldTextServices, TrimBlanks) {
  struct Case {
    int16_t mode;
    std::string text, result;
  };
  const Case cases[] = {
      {0, " A B ", "AB"}, {1, " A B ", " A B"}, {-1, " A B ", "A B "}, {1, "   ", ""},
      {-1, "   ", ""},    {0, "   ", ""},       {2, " A ", " A "},     {1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + "/" + std::to_string(c.mode));
    int16_t mode = c.mode;
    std::string text = c.text;
    trim_blanks(mode, text);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST(FieldTextServices, TrimmedLength) {
  struct Case {
    std::string text;
    int16_t mode, length;
  };
  const Case cases[] = {
      {"  AB  ", 0, 2}, {"  AB  ", 1, 4}, {"  AB  ", -1, 4}, {"  AB  ", 3, 6},
      {"    ", 0, 0},   {"    ", 1, 0},   {"    ", -1, 0},   {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' " + std::to_string(c.mode));
    // Starts at -1 so that an expected length of 0 has to be written by the call.
    int16_t length = -1;
    trimmed_length(c.text, c.mode, length);
    EXPECT_EQ(length, c.length);
  }
}

// A word keeps its leading blanks and the one blank that ends it. In "AB  CD" the second blank
// therefore belongs to word 2, " CD". A number past the end gives the last piece: "CD" for "AB
// CD", but nothing when the text ends in a blank.
TEST(FieldTextServices, NthWord) {
  struct Case {
    std::string text;
    int16_t n;
    std::string word;
  };
  const Case cases[] = {
      {"  AB CD", 1, "  AB "}, {"  AB CD", 2, "CD"}, {"AB CD", 3, "CD"}, {"AB CD ", 2, "CD "},
      {"AB CD ", 3, ""},       {"AB  CD", 2, " CD"}, {"", 1, ""},        {"AB", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' " + std::to_string(c.n));
    std::string word = "x";
    nth_word(c.text, c.n, word);
    EXPECT_EQ(word, c.word);
  }
}

// When the first character has a capital the string is cut to that capital, so "ab" gives "A";
// otherwise it stays whole, as "Ab" does. The bytes above 0x7F are the CP437 umlauts and the sharp
// s, which has no capital there.
TEST(FieldTextServices, UpcaseChar) {
  const std::pair<std::string, std::string> cases[] = {
      {"a", "A"},       {"ab", "A"},      {"z", "Z"}, {"\x84", "\x8E"}, {"\x94", "\x99"},
      {"\x81", "\x9A"}, {"\xE1", "\xE1"}, {"7", "7"}, {"Ab", "Ab"},     {"", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string ch = in;
    upcase_char(ch);
    EXPECT_EQ(ch, out) << in;
  }
}

TEST(FieldTextServices, RoundUp) {
  struct Case {
    float value;
    int16_t digits;
    float scaled;
    int16_t result;
  };
  const Case cases[] = {
      {12.0f, 0, 12.0f, 12}, {12.01f, 0, 12.01f, 13}, {1234.5f, -2, 12.345f, 1300},
      {-7.2f, 0, -7.2f, -7}, {2.31f, 1, 23.1f, 2},    {1e9f, 0, 1e9f, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    float value = c.value;
    int16_t result = 0;
    round_up(value, c.digits, result);
    EXPECT_FLOAT_EQ(value, c.scaled);
    EXPECT_EQ(result, c.result);
  }
}

TEST(FieldTextServices, PackedFieldAccess) {
  // Write entry 10 of width 1: bit 1 of the second character.
  std::string text(2, '\0');
  int16_t n = 10, value = 1, dir = -1;
  const int16_t w1 = 1;
  packed_field_access(text, n, w1, value, dir);
  EXPECT_EQ(text, std::string("\0\x02", 2));
  EXPECT_EQ(n, 10);
  EXPECT_EQ(dir, -1);

  struct Read {
    std::string text;
    int16_t n, width, value;
  };
  // Entries count from 1, lowest bits first: 0xA7 is 1010 0111, so entry 1 of width 4 is 7, entry
  // 2 is 10, and entry 4 of width 2 is binary 10. Width 3 is refused with -1.
  const Read reads[] = {
      {std::string("\0\x02", 2), 10, 1, 1},
      {std::string("\0\x02", 2), 9, 1, 0},
      {"\xA7", 1, 4, 7},
      {"\xA7", 2, 4, 10},
      {"\xA7", 4, 2, 2},
      {"\xA7", 1, 8, 167},
      {"\xA7", 1, 3, -1},
      {"\xA7", 9, 1, 0},  // beyond the text
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(::testing::Message() << int(r.n) << " of width " << r.width);
    std::string t = r.text;
    int16_t entry = r.n, v = -9, d = 1;
    packed_field_access(t, entry, r.width, v, d);
    EXPECT_EQ(v, r.value);
    EXPECT_EQ(t, r.text);
    EXPECT_EQ(entry, r.n);
    EXPECT_EQ(d, 1);
  }

  // Writing one entry leaves its neighbours alone; values are cut to the width.
  std::string nibbles = "\xA7";
  int16_t e2 = 2, v2 = 0x13, d2 = -1;
  const int16_t w4 = 4;
  // 0x13 is cut to its low four bits, 3, which replace the A in 0xA7.
  packed_field_access(nibbles, e2, w4, v2, d2);
  EXPECT_EQ(nibbles, "\x37");
  // A direction of 0 does nothing and comes back 0.
  int16_t e3 = 1, v3 = 5, d3 = 0;
  packed_field_access(nibbles, e3, w4, v3, d3);
  EXPECT_EQ(nibbles, "\x37");
  EXPECT_EQ(v3, 5);
  // The entry number is set to 0 too, while the value keeps its 5.
  EXPECT_EQ(e3, 0);
  EXPECT_EQ(d3, 0);
}

// The members are built in this order because ctx needs the machine. Drive 2 is C, counted from A
// as 0, so bare file names land in the temporary folder.
class CompareFilesTest : public ::testing::Test {
 protected:
  CompareFilesTest() {
    EXPECT_TRUE(machine.dos().map_drive('C', c.path()).ok());
    machine.dos().select_drive(2);
  }
  testsupport::TempDir c;
  platform::Machine machine;
  ProgramContext ctx{machine};
};

TEST_F(CompareFilesTest, LineByLine) {
  c.write("A.TXT", "eins\r\nzwei\r\n");
  c.write("SAME.TXT", "eins\nzwei\n");
  c.write("MORE.TXT", "eins\r\nzwei\r\ndrei\r\n");
  c.write("OTHER.TXT", "eins\r\nZWEI\r\n");
  c.write("SHORT.TXT", "eins\r\n");
  struct Case {
    const char *first, *second;
    int16_t result;
  };
  // Here -1 means no difference and 1 a difference. Line ends of CR LF and LF alone count as
  // equal, upper and lower case do not.
  const Case cases[] = {
      {"A.TXT", "SAME.TXT", -1},
      {"A.TXT", "MORE.TXT", 1},
      {"A.TXT", "OTHER.TXT", 1},
      {"A.TXT", "SHORT.TXT", -1},  // the first may go on past the second's end
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.first) + " " + k.second);
    int16_t result = 0, missing = 9;
    const int16_t unit1 = 3, unit2 = 4;
    compare_text_files(ctx, k.first, unit1, k.second, unit2, result, missing);
    EXPECT_EQ(result, k.result);
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(ctx.files.is_open(3));
    EXPECT_FALSE(ctx.files.is_open(4));
  }

  int16_t result = 7, missing = 0;
  const int16_t unit1 = 3, unit2 = 4;
  compare_text_files(ctx, "A.TXT", unit1, "NONE.TXT", unit2, result, missing);
  EXPECT_EQ(missing, 1);
  // With a file missing the result is left as it was, so missing has to be looked at first.
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(ctx.files.is_open(3));
}

}  // namespace
}  // namespace screenui
