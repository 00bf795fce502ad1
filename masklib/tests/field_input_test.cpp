#include "masklib/field_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "masklib/tests/editor_fixture.h"

namespace masklib::testing {
namespace {

class FieldInputTest : public EditorTest {
 public:
  struct Number {
    float result = -99;
    int32_t exit = -99;
  };
  Number number(const std::string& format, float value, const Keys& k, float lower = -kNoLimit,
                float upper = kNoLimit, float default_value = 0) {
    keys(k);
    Number n;
    NUMEIN(ctx, 10, 5, int32_t(format.size()), format, value, default_value, n.exit, 2, n.result,
           lower, upper);
    return n;
  }
};
struct Session : FieldInputTest {
  void TestBody() override {}
};

// Formats against accepted and refused input. A refused input beeps and is edited again;
// the run's input then ends, which leaves the field with ESC and the value passed in.
TEST(FieldInputFormats, AcceptedAndRefusedInput) {
  struct Case {
    const char* format;
    float value;
    Keys keys;
    int32_t exit;
    float result;
    int beeps;
  } cases[] = {
      {"F8.2", 0, typed("3.14159") + kEnter, 0, 3.14f, 0},
      {"F8.2", 1, typed("12.") + kEnter, 0, 12.0f, 0},
      {"F8.2", 1, typed("-2,5") + kEnter, 0, -2.5f, 0},
      {"F5.1", 7, typed("123456") + kEnter, 3, 7.0f, 2},  // full field, then too wide: refused
      {"I5", 3, typed("42") + kEnter, 0, 42.0f, 0},
      {"I5", 3, typed("4.") + kEnter, 0, 4.0f, 1},            // the point is refused as it is typed
      {"I3", 3, typed("1E4") + kEnter, 3, 3.0f, 1},           // 10000 would show as "***"
      {"I12", 3, typed("99999999999") + kEnter, 3, 3.0f, 1},  // outside 32 bits
      {"I5", 3, typed("1E2") + kEnter, 0, 100.0f, 0},
      {"E10.3", 1, typed("2.5E6") + kEnter, 0, 2.5e6f, 0},
      {"F8.2", 1, typed("x1") + kEnter, 0, 1.0f, 1},
      {"F8.2", 1, typed("1-") + kEnter, 3, 1.0f, 1},  // does not read as a number
      {"F8.2", 5, Keys{kTab}, 0, 9.0f, 0},            // the default
      {"F8.2", 5, Keys{kPgDn}, 1, 5.0f, 0},           // the value passed in
  };
  for (const Case& c : cases) {
    Session t;
    const auto n = t.number(c.format, c.value, c.keys, -kNoLimit, kNoLimit, 9.0f);
    const std::string what = std::string(c.format) + " " + std::to_string(c.value);
    EXPECT_EQ(n.exit, c.exit) << what;
    EXPECT_FLOAT_EQ(n.result, c.result) << what;
    EXPECT_EQ(t.beeps, c.beeps) << what;
  }
}

TEST_F(FieldInputTest, OutsideTheLimitsBeepsAndShowsTheOldValueAgain) {
  keys(typed("150") + kEnter);
  // After the refusal the field shows its old value for the next try.
  at(0, [&](platform::Machine&) { EXPECT_EQ(cells(5, 10, 17), "   20.00"); });
  keys(typed("50") + kEnter);
  Number n;
  NUMEIN(ctx, 10, 5, 4, "F8.2", 20, 0, n.exit, 2, n.result, 0, 100);
  EXPECT_EQ(n.exit, 0);
  EXPECT_FLOAT_EQ(n.result, 50);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(cells(5, 10, 17), "   50.00");
}

TEST(FieldInputFormats, DisplayTexts) {
  EXPECT_EQ(number_display_text("E10.3", 1234.5f).substr(0, 10), "  1234.500");
  EXPECT_EQ(number_display_text("E10.3", 1.5e6f).substr(0, 10), " 0.150E+07");
  EXPECT_EQ(number_display_text("I5", 42.9f).substr(0, 5), "   42");
  EXPECT_EQ(number_display_text("F8.2", 3.14159f).substr(0, 8), "    3.14");
  EXPECT_EQ(picture_format("N8.2"), "F8.2");
  EXPECT_EQ(picture_format("N5.0"), "I5");
  EXPECT_EQ(picture_format("N8.10"), "F8.10");
}

TEST(FieldInputFormats, UnknownFormatsStopTheProgramWithTheirMessage) {
  struct Case {
    const char* format;
    const char* message;
  } cases[] = {
      {"I1234", "*F*NUMEIN: NCH>3"}, {"F20.2", "*F*NUMEIN: NFW>19"}, {"G8.2", "NUMEIN: F/I-FMT"},
      {"Fx.2", "NUMEIN: F/I-FMT"},   {"I", "NUMEIN: F/I-FMT"},       {"F8", "NUMEIN: F/I-FMT"},
  };
  for (const Case& c : cases) {
    Session t;
    try {
      t.number(c.format, 1, Keys{kEnter});
      ADD_FAILURE() << c.format << " was taken";
    } catch (const RunStop& stop) {
      EXPECT_STREQ(stop.what(), c.message) << c.format;
    }
  }
  struct TextCase {
    int32_t count, column, row;
    const char* message;
  } text_cases[] = {
      {0, 10, 5, "*F*ALFEIN: NCH<0"},
      {5, 0, 5, "*F*ALFEIN: NSPALT<0"},
      {5, 10, 0, "*F*ALFEIN: NZEIL<0"},
  };
  for (const TextCase& c : text_cases) {
    Session t;
    int32_t exit = 0;
    std::string result;
    EXPECT_THROW(
        try {
          ALFEIN(t.ctx, c.column, c.row, c.count, "ABC", "", exit, 2, result);
        } catch (const RunStop& stop) {
          EXPECT_STREQ(stop.what(), c.message);
          throw;
        },
        RunStop);
  }
}

TEST_F(FieldInputTest, ShowOnlyModeChangesNothing) {
  int32_t exit = 0;
  float result = -1;
  NUMEIN(ctx, 10, 5, 4, "F8.2", 2.5f, 0, exit, 1, result, -kNoLimit, kNoLimit);
  EXPECT_EQ(exit, 4);
  EXPECT_FLOAT_EQ(result, -1);
  EXPECT_EQ(cells(5, 10, 17), "    2.50");
  std::string text = "unchanged";
  ALFEIN(ctx, 10, 7, 5, "HALLO", "", exit, 1, text);
  EXPECT_EQ(exit, 4);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(cells(7, 10, 14), "HALLO");
}

TEST_F(FieldInputTest, InputFieldChoosesTheFormatFromThePicture) {
  int32_t exit = 0;
  float result = 0;
  std::string text;
  keys(typed("3.14159") + kEnter);
  input_field(ctx, 10, 5, 4, "N8.2", 0, "N", 0, "", exit, 2, result, text);
  EXPECT_FLOAT_EQ(result, 3.14f);
  keys(typed("12.7") + kEnter);
  input_field(ctx, 10, 6, 4, "N5.0", 0, "N", 0, "", exit, 2, result, text);
  EXPECT_EQ(beeps, 1);  // the point of an integer field
  EXPECT_FLOAT_EQ(result, 127.0f);
  keys(typed("abc") + kEnter);
  input_field(ctx, 10, 7, 6, "XXXXXX", 0, "A", 0, "", exit, 2, result, text);
  EXPECT_EQ(text, "abc   ");
}

TEST_F(FieldInputTest, TextFieldDefaultAndTypedText) {
  int32_t exit = 0;
  std::string result;
  keys(Keys{kTab});
  ALFEIN(ctx, 10, 5, 6, "ALT", "NEU", exit, 2, result);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(result, "NEU   ");
  keys(typed("Stahl") + kEnter);
  ALFEIN(ctx, 10, 5, 6, "ALT", "NEU", exit, 2, result);
  EXPECT_EQ(result, "Stahl ");
  EXPECT_EQ(cells(5, 10, 15), "Stahl ");
}

}  // namespace
}  // namespace masklib::testing
