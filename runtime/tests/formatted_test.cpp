/*
 * Checks conversion between values and text, and then the numbered file units, against results
 * known in advance. The conversion tests run tables of format, input and expected result through
 * write_formatted, read_formatted and read_list. The unit tests map drive C to a fresh host
 * directory, work through a UnitTable and compare the bytes on the host once the unit is closed,
 * so line ends and padding are checked exactly.
 */
#include "runtime/formatted.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/dos/dos.h"
#include "runtime/units.h"

namespace runtime {
namespace {

// Values worked out by hand.
TEST(Formatted, WritesNumbersAndTextsByTheirEdits) {
  struct Case {
    const char* format;
    WriteItem value;
    const char* text;
  };
  // Numbers are right-justified, and one that does not fit fills its field with asterisks. The
  // zero before the point is given up first: -0.00125 is "-0.125E-02" in ten columns and
  // "-.125E-02" in nine. A value that rounds to zero loses its sign, so -0.001 in F6.2 is "
  // 0.00". I4.2 asks for at least two digits, which makes -5 " -05".
  const Case cases[] = {
      {"(I4)", 12, "  12"},           {"(I1)", -3, "*"},
      {"(I2)", -3, "-3"},             {"(I3)", 1000, "***"},
      {"(I2.2)", 5, "05"},            {"(I3.3)", 7, "007"},
      {"(I4.2)", -5, " -05"},         {"(F7.3)", 3.14159f, "  3.142"},
      {"(F7.3)", -0.5, " -0.500"},    {"(F4.3)", 0.5, ".500"},
      {"(F5.2)", 123.456, "*****"},   {"(F6.2)", -0.001, "  0.00"},
      {"(F8.2)", 1234.5f, " 1234.50"},{"(E12.4)", 1234.5, "  0.1235E+04"},
      {"(E10.3)", -0.00125, "-0.125E-02"},{"(E9.3)", -0.00125, "-.125E-02"},
      {"(E10.3)", 0.0, " 0.000E+00"}, {"(E6.3)", 1.0, "******"},
      {"(A5)", std::string_view("AB"), "   AB"},
      {"(A2)", std::string_view("ABCD"), "AB"},
      {"(A)", std::string_view("ABC "), "ABC "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_formatted(c.format, {c.value}), c.text) << c.format;
  }
  EXPECT_EQ(write_formatted("(I4,1X,I4)", {12, 3}), "  12    3");
  EXPECT_EQ(write_formatted("(2I3,'/',A)", {1, 22, std::string_view("X")}), "  1 22/X");
}

TEST(Formatted, ReadsFieldsWithBlanksIgnoredAndImpliedDecimals) {
  struct Case {
    const char* format;
    const char* record;
    double value;
  };
  // Without a point in the field the last d digits are decimals, so "  314" under F5.2 is 3.14; a
  // written point overrides this and "3.5  " stays 3.5. Blanks inside a number are skipped ("1 2"
  // is 12), and an all-blank field or an empty record reads as 0.
  const Case cases[] = {
      {"(I3)", "  7", 7},       {"(I3)", "1 2", 12},     {"(I5)", "     ", 0},
      {"(I4)", " -12", -12},    {"(I2)", "123", 12},     {"(F5.2)", "  314", 3.14},
      {"(F5.2)", "3.5  ", 3.5}, {"(F7.3)", " 12.5  ", 12.5},
      {"(F7.3)", "-1.5E2 ", -150},{"(F6.0)", " 1 0 0", 100},
      {"(E20.0)", "  2.5E-1", 0.25}, {"(F3.1)", "", 0},
  };
  for (const Case& c : cases) {
    // Both targets start at a value that no case expects, so a read that stores nothing fails the
    // comparison.
    float f = -99;
    int32_t i = -99;
    // The target's type must suit the edit, so the kind of the first parsed edit chooses between
    // the integer and the float.
    if (parse_format(c.format)[0].kind == 'I') {
      read_formatted(c.format, c.record, {&i});
      EXPECT_EQ(i, int32_t(c.value)) << c.format << " '" << c.record << "'";
    } else {
      read_formatted(c.format, c.record, {&f});
      EXPECT_FLOAT_EQ(f, float(c.value)) << c.format << " '" << c.record << "'";
    }
  }
  std::string text;
  // 1X skips the "X", A4 takes "ABCD", and the target of length 6 is filled up with blanks.
  read_formatted("(1X,A4)", "XABCDEF", {TextTarget{&text, 6}});
  EXPECT_EQ(text, "ABCD  ");
  // A field wider than its target keeps the rightmost characters: eight read into three leave
  // "678".
  read_formatted("(A8)", "12345678", {TextTarget{&text, 3}});
  EXPECT_EQ(text, "678");
}

TEST(Formatted, BadFieldsAndFormatsAreErrors) {
  int32_t i = 0;
  float f = 0;
  // An integer field takes neither a letter, a second sign nor a point, and a sign needs at least
  // one digit after it.
  for (const char* record : {" 1A", "--1", " 1.", "+"}) {
    try {
      read_formatted("(I3)", record, {&i});
      ADD_FAILURE() << record;
    } catch (const FormatError& e) {
      EXPECT_EQ(e.number(), kFormatInputError);
    }
  }
  EXPECT_THROW(read_formatted("(F5.1)", "1.2.3", {&f}), FormatError);
  EXPECT_THROW(read_formatted("(F5.1)", "ABC", {&f}), FormatError);
  for (const char* format : {"(F7)", "(Q3)", "(I)", "(I4", "(A3.1)"}) {
    try {
      parse_format(format);
      ADD_FAILURE() << format;
    } catch (const FormatError& e) {
      EXPECT_EQ(e.number(), kFormatBadFormat);
    }
  }
}

TEST(Formatted, ListDirectedReadingTakesBlankOrCommaSeparatedValues) {
  int32_t a = 0, b = 0;
  float r = 0;
  std::string t;
  // A comma with blanks around it is one separator, as is a run of blanks. The quotes keep the
  // blank inside the text, which is then padded to its length of 5.
  read_list(" 12, -3   4.5 'AB C'", {&a, &b, &r, TextTarget{&t, 5}});
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_FLOAT_EQ(r, 4.5f);
  EXPECT_EQ(t, "AB C ");
  a = 77;
  read_list("  5", {&b, &a});
  EXPECT_EQ(b, 5);
  EXPECT_EQ(a, 77);  // no value left for it
  EXPECT_THROW(read_list("x", {&a}), FormatError);
}

class UnitsTest : public ::testing::Test {
 protected:
  // The test name in the path keeps the tests of this fixture apart, and clearing the directory
  // first removes whatever an earlier run left there.
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("units_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    dos.map_drive('C', root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // Reads in binary so that CR, LF and zero bytes arrive unchanged. A file that cannot be opened
  // gives an empty string.
  std::string host(const char* name) {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root;
  platform::dos::Dos dos;
};

TEST_F(UnitsTest, SequentialLinesEndWithCrLfAndReadingStopsAtCtrlZ) {
  {
    // The temporary stream closes at the end of this statement, so the bytes are on the disk
    // before the unit opens the file. The data mixes CR LF with a bare LF and puts text behind the
    // Ctrl-Z that must not be read.
    std::ofstream(root / "IN.TXT", std::ios::binary) << "one\r\ntwo\nthree\x1arest\r\n";
  }
  UnitTable units(dos);
  ASSERT_EQ(units.open(1, {"C:\\IN.TXT", UnitStatus::Old}), 0);
  std::string line;
  std::vector<std::string> lines;
  while (units.read_line(1, line) == 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(units.read_line(1, line), kUnitEndOfFile);
  // After the rewind one line is read, so the write lands behind "one" and becomes the last line.
  units.rewind(1);
  units.read_line(1, line);
  units.write_line(1, "NEU");  // the rest of the file goes
  units.close(1);
  EXPECT_EQ(host("IN.TXT"), "one\r\nNEU\r\n");

  // A failed open returns the DOS error number and leaves the unit closed, which the read on unit
  // 2 then confirms.
  EXPECT_EQ(units.open(2, {"C:\\MISSING", UnitStatus::Old}), platform::dos::kFileNotFound);
  EXPECT_EQ(units.open(2, {"C:\\IN.TXT", UnitStatus::New}), platform::dos::kFileExists);
  EXPECT_EQ(units.read_line(2, line), kUnitNotOpen);
  ASSERT_EQ(units.open(2, {"C:\\NEW.TXT", UnitStatus::Unknown}), 0);
  EXPECT_TRUE(std::filesystem::exists(root / "NEW.TXT"));
  // With true as the second argument, close deletes the file.
  units.close(2, true);
  EXPECT_FALSE(std::filesystem::exists(root / "NEW.TXT"));
}

TEST_F(UnitsTest, DirectRecordsAreFixedLength) {
  UnitTable units(dos);
  const UnitOpen how{"C:\\VERSV", UnitStatus::Unknown, false, UnitAccess::Direct, 15};
  ASSERT_EQ(units.open(3, how), 0);
  // The text is exactly the 15 bytes of a record. Writing record 2 first makes the file 30 bytes
  // long and leaves record 1 as zeros; numbers count from 1, so 0 and 3 are both refused.
  EXPECT_EQ(units.write_record(3, 2, "4.10a01.02.2026"), 0);
  std::string r;
  EXPECT_EQ(units.read_record(3, 1, r), 0);
  EXPECT_EQ(r, std::string(15, '\0'));
  EXPECT_EQ(units.read_record(3, 3, r), kUnitBadRecord);
  EXPECT_EQ(units.read_record(3, 0, r), kUnitBadRecord);
  units.close(3);
  EXPECT_EQ(host("VERSV"), std::string(15, '\0') + "4.10a01.02.2026");
}

}  // namespace
}  // namespace runtime
