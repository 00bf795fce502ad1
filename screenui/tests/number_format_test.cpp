#include "screenui/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace screenui {
namespace {

struct Case {
  const char* format;
  float value;
  const char* result;
  int16_t overflow;
  float rounded;  // the caller's variable afterwards
};

TEST(FormatNumber, MasksValuesOverflowNegativesAndRounding) {
  const Case cases[] = {
      {"##.##", 12.345f, "12.35", 0, 12.35f},
      {"##.##", 0.5f, " 0.50", 0, 0.5f},
      {"##.##", -0.5f, " -.50", 0, -0.5f},
      {"##.##", -1.5f, "-1.50", 0, -1.5f},
      {"##.##", 0.0f, " 0.00", 0, 0.0f},
      {"##.##", -0.004f, " 0.00", 0, 0.0f},
      {"###", 12.7f, " 12", 0, 12.7f},  // no point: the fraction is cut
      {"###", 0.0f, "  0", 0, 0.0f},
      {"##", -5.0f, "-5", 0, -5.0f},
      {"##", -10.0f, "**", 1, -10.0f},  // the minus sign takes a position
      {"##.#", 123.4f, "****", 1, 123.4f},
      {"#.##", 0.05f, "0.05", 0, 0.05f},
      {".##", 0.5f, ".50", 0, 0.5f},
      {"#.######", 0.00001f, "0.000010", 0, 0.00001f},
      {"#.######", -0.00001f, "-.000010", 0, -0.00001f},
      {"#######.#", 1234.56f, "   1234.6", 0, 1234.6f},
      {"##########.#", 640000.0f, "    640000.0", 0, 640000.0f},
      // Rounding that carries into a new integer digit: the rounded value is shown when it
      // fits and overflows when it does not.
      {"###", 12.9996f, " 13", 0, 13.0f},
      {"##.#", 9.96f, "10.0", 0, 10.0f},
      {"##", 99.9996f, "**", 1, 100.0f},
      {"#.##", 9.999f, "****", 1, 10.0f},
      // A mask with no position before the point: values below 1 fit, zero included.
      {".##", 0.0f, ".00", 0, 0.0f},
      {".##", 0.004f, ".00", 0, 0.0f},
      {".##", 0.996f, "***", 1, 1.0f},
      {".##", -0.5f, "***", 1, -0.5f},
      // Without a point a negative value above -1 is cut to zero, not to a lone sign.
      {"##", -0.4f, " 0", 0, -0.4f},
      // Magnitudes whose number text has an exponent are written out in full.
      {"##########.#", 12345678.0f, "  12345680.0", 0, 12345678.0f},
      {"#######.#", 12345678.0f, "*********", 1, 12345678.0f},
      {"", 5.0f, "", 1, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
    float value = c.value;
    std::string result = "old";
    int16_t overflow = 7;
    format_number(c.format, value, result, overflow);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_FLOAT_EQ(value, c.rounded);
  }
}

TEST(FormatNumber, AnyMaskCharacterIsADigitPositionAndNonFiniteValuesOverflow) {
  float value = 42.0f;
  std::string result;
  int16_t overflow = 0;
  format_number("AUSWAHL: ###", value, result, overflow);  // a whole prompt used as a mask
  EXPECT_EQ(result, "          42");
  value = std::numeric_limits<float>::infinity();
  format_number("###.#", value, result, overflow);
  EXPECT_EQ(result, "*****");
  EXPECT_EQ(overflow, 1);
}

}  // namespace
}  // namespace screenui
