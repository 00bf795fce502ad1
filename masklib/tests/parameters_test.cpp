/*
 * Checks numbered parameters at two levels. The first two tests work on bare strings, finding a
 * number by its place in a line and replacing it there. The others go through a BCONF file in the
 * test directory: reading fills the context, getting and setting work on that copy, and writing
 * puts the lines back. Reading therefore has to come before the other calls, and a change reaches
 * the disk only through the write.
 */
#include "masklib/parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masklib/tests/mask_fixture.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

using testing::bconf_text;
using testing::MaskTest;

// Places count from 1, so field 5 of "3 4 5 6 10 11 " is 10. A place past the last field gives 0.
TEST(LineFields, FindNumbersAndRealsByTheirPlace) {
  struct Case {
    std::string line;
    int32_t n;
    int32_t integer;
    float real;
  };
  const Case cases[] = {
      {"3 4 5 6 10 11 ", 5, 10, 10.0f},
      {"  123456 7 ", 1, 123456, 123456.0f},
      {"12.5 7 ", 1, 0, 12.5f},  // no integer field (the point)
      {"12.5 7 ", 2, 7, 7.0f},
      {"1 2", 2, 0, 0.0f},       // the last field needs a blank behind it
      {"1 2 ", 3, 0, 0.0f},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    // Starting from -1 shows that a missing field is really set to 0 and not just left alone.
    float r = -1;
    parse_real_field(int32_t(c.line.size()), line, c.n, r);
    EXPECT_FLOAT_EQ(r, c.real) << c.line << " " << c.n;
    // The integer reader is left out for field 1 of "12.5 7 ", so the 0 in that row is never
    // compared; field 2 of the same line is read both ways.
    if (c.line.find('.') == std::string::npos || c.n == 2) {
      int32_t v = -1;
      parse_number_field(v, c.n, int32_t(c.line.size()), c.line);
      EXPECT_EQ(v, c.integer) << c.line << " " << c.n;
    }
  }
  int32_t v = 0;
  // A letter inside the field throws, and so do ten digits, although 1234567890 would fit an
  // int32_t.
  EXPECT_THROW(parse_number_field(v, 1, 10, "1A 2 "), runtime::FormatError);
  EXPECT_THROW(parse_number_field(v, 1, 12, "1234567890 "), runtime::FormatError);
  // A tab separates fields and becomes a blank in the line itself.
  std::string tabbed = "1\t2.5 ";
  float r = 0;
  parse_real_field(6, tabbed, 2, r);
  EXPECT_FLOAT_EQ(r, 2.5f);
  EXPECT_EQ(tabbed, "1 2.5 ");
}

TEST(LineFields, ReplacingAFieldMovesTheRestOfTheLine) {
  struct Case {
    int32_t value;
    std::string after;
  };
  // A field takes at most five characters: 99999 goes in, while 100000 and -10000 need six and
  // leave the line as it was. The line stays 80 long, so putting 123 for 5 uses up two of the
  // trailing blanks.
  for (const Case& c : {Case{123, "3 4 123 6 10 11"}, Case{-5, "3 4 -5 6 10 11"},
                        Case{100000, "3 4 5 6 10 11"}, Case{-10000, "3 4 5 6 10 11"},
                        Case{99999, "3 4 99999 6 10 11"}}) {
    std::string line = "3 4 5 6 10 11" + std::string(67, ' ');
    replace_number_field(c.value, 3, 80, line);
    EXPECT_EQ(line, c.after + std::string(80 - c.after.size(), ' ')) << c.value;
  }
}

class ParametersTest : public MaskTest {
 protected:
  void SetUp() override { standard_screen(); }
};

TEST_F(ParametersTest, ReadSetAndWriteBackKeepsTheFile) {
  std::string bconf = bconf_text(40);
  bconf.replace(bconf.find("2 0 0"), 5, "2.75 7");  // line 2: two reals
  bconf.replace(bconf.find("15 0 0 0 0 0 0 0"), 16, "15 8 9 1 2 3 4 5");
  bconf.replace(bconf.find("ZEILE36"), 7, std::string(100, 'W'));  // past 80 and line 35
  dir.write("BCONF", bconf);
  int32_t status = 0, v = 0;
  read_text_lines(ctx, status, 9);
  get_param(ctx, 6, v);
  EXPECT_EQ(v, 3);
  get_param(ctx, 11, v);
  EXPECT_EQ(v, 11);
  EXPECT_FLOAT_EQ(get_param_real(ctx, 64), 2.75f);
  EXPECT_FLOAT_EQ(get_param_real(ctx, 65), 7.0f);
  get_param(ctx, 33, v);  // line 15, field 5
  EXPECT_EQ(v, 2);
  // Numbers 0 and 101 are ignored when set, but reading 101 stops the run. Parameter 7 keeps
  // 100000 in memory only; the file still shows its old 4.
  set_param(ctx, 8, 123);
  set_param(ctx, 7, 100000);  // the entry changes, the line cannot hold it
  set_param(ctx, 0, 1);
  set_param(ctx, 101, 1);
  get_param(ctx, 7, v);
  EXPECT_EQ(v, 100000);
  write_param_file(ctx, status, 9);
  std::string expected = bconf;
  expected.replace(expected.find("3 4 5 6 10 11"), 13, "3 4 123 6 10 11");
  EXPECT_EQ(dir.read("BCONF"), expected);
  EXPECT_THROW(get_param(ctx, 101, v), RunStop);
}

TEST_F(ParametersTest, AShortOrDamagedParameterFileIsARunTimeStop) {
  int32_t status = 0;
  dir.write("BCONF", bconf_text(19));
  EXPECT_THROW(read_text_lines(ctx, status, 9), RunStop);
  std::string bad = bconf_text(20);
  bad.replace(bad.find("3 4 5"), 5, "3 X 5");
  dir.write("BCONF", bad);
  try {
    read_text_lines(ctx, status, 9);
    // Reached only if the damaged line was accepted; the message has to name the line.
    FAIL();
  } catch (const RunStop& e) {
    EXPECT_NE(std::string(e.what()).find("Zeile 5"), std::string::npos) << e.what();
  }
  // Twenty lines are enough; the lines up to 35 are written back blank.
  dir.write("BCONF", bconf_text(20));
  read_text_lines(ctx, status, 9);
  write_param_file(ctx, status, 9);
  std::string expected = bconf_text(20);
  for (int i = 21; i <= 35; ++i) expected += " \r\n";
  EXPECT_EQ(dir.read("BCONF"), expected);
}

TEST_F(ParametersTest, RunWithParamFileHandsTheWindowOverAndRunsTheCommand) {
  dir.write("BCONF", bconf_text());
  std::vector<std::string> log;
  machine.set_command_log([&](std::string_view line) { log.emplace_back(line); });
  // 9.7 is cut to 9 before 1 is added, as rounding would give 11. The -9 shows that results below
  // zero are written as they are.
  run_with_param_file(ctx, 9, "REM GRAFIK", 10, 0, 9.7f, 20.0f, 4.0f, 2.0f);
  // p6 = 9 + 1, p7 = p10 (10) - 4, p8 = p11 (11) - 20, p9 = 2 + 1.
  EXPECT_NE(dir.read("BCONF").find("\r\n10 6 -9 3 10 11\r\n"), std::string::npos);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "REM GRAFIK");
}

TEST_F(ParametersTest, ParameterLinesByNumber) {
  dir.write("BCONF", bconf_text());
  int32_t status = 0;
  read_text_lines(ctx, status, 9);
  std::string text;
  get_param_line(ctx, 5, 6, text);
  EXPECT_EQ(text, "3 4 5 ");
  set_param_line(ctx, 6, 3, "ABCDEF");
  get_param_line(ctx, 6, 80, text);
  EXPECT_EQ(text, "ABC" + std::string(77, ' '));
  EXPECT_THROW(get_param_line(ctx, 36, 5, text), RunStop);
}

}  // namespace
}  // namespace masklib
