/*
 * Checks the conversions between numbers and text and the rounding to 16 and 32 bit integers.
 * Tables of inputs go through val, str_single and cint, with the edges of each range among them.
 * Results that do not fit must raise RuntimeError, and for val and cint its number must be
 * kOverflow.
 */
#include "runtime/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/errors.h"

namespace runtime {
namespace {

TEST(Val, ReadsTheLeadingNumberAndStopsAtTheFirstOtherCharacter) {
  struct Case {
    const char* text;
    double value;
  };
  // Text without a leading number gives 0 and is no error. D marks an exponent just as E does; an
  // exponent without digits is dropped, so "1E+" is 1. A value too small to represent, such as
  // "1E-400", becomes 0.
  const Case cases[] = {
      {"", 0},         {"   ", 0},        {"abc", 0},       {"-", 0},      {"42", 42},
      {"  \t 42", 42}, {"+3", 3},         {"-7.25", -7.25}, {".5", 0.5},   {"5.", 5},
      {"1.2.3", 1.2},  {"12abc", 12},     {"1 2", 1},       {"1E3", 1000}, {"1e3", 1000},
      {"2.5D2", 250},  {"2.5d-2", 0.025}, {"1E+2x", 100},   {"1E", 1},     {"1E+", 1},
      {"-.5E1", -5},   {"3,5", 3},        {"E5", 0},        {"1E-400", 0}, {"0x10", 0},
      {"007", 7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, AValueBeyondTheRangeIsOverflow) {
  try {
    val("1E400");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
}

TEST(StrSingle, FormatsLikeTheMenuProgramsRunTime) {
  struct Case {
    float value;
    const char* text;
  };
  // At most seven significant digits are printed, and the plain form is used as long as seven
  // digits on either side of the point are enough. So 0.000123 stays " .000123", but 0.00012345
  // would need eight decimals and turns into " 1.2345E-04"; likewise 9999999 is plain and 1e7 is
  // not.
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {100.0f, " 100"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {1.0f / 70.0f, " 1.428571E-02"},  // eight digits after the point would be needed
      {0.05f, " .05"},
      {0.000123f, " .000123"},
      {0.00012345f, " 1.2345E-04"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.5e-8f, " 1.5E-08"},
      {1000000.0f, " 1000000"},
      {9999999.0f, " 9999999"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-2.5e10f, "-2.5E+10"},
      {3.4e38f, " 3.4E+38"},
      {1234.5f, " 1234.5"},
      {99999.99f, " 99999.99"},
  };
  for (const auto& c : cases) EXPECT_EQ(str_single(c.value), c.text) << c.value;
}

TEST(StrInteger, LeadingBlankForNonNegativeValues) {
  EXPECT_EQ(str_integer(0), " 0");
  EXPECT_EQ(str_integer(17), " 17");
  EXPECT_EQ(str_integer(-32768), "-32768");
  EXPECT_EQ(str_integer(2147483647), " 2147483647");
}

TEST(Cint, RoundsHalvesToEven) {
  struct Case {
    double value;
    int16_t result;
  };
  // Ties go to the even neighbour: 2.5 gives 2 and 1.5 gives 2. The edge cases still fit after
  // rounding, as -32768.5 goes to -32768.
  const Case cases[] = {
      {0.5, 0},           {1.5, 2},         {2.5, 2},    {-0.5, 0},  {-1.5, -2},
      {-2.5, -2},         {2.4999, 2},      {2.5001, 3}, {-2.6, -3}, {32767.4, 32767},
      {-32768.5, -32768}, {32766.5, 32766}, {0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(cint(c.value), c.result) << c.value;
}

TEST(Cint, OutOfRangeIsOverflow) {
  // The range applies to the rounded value: 32767.5 ties to 32768 and -32768.6 rounds to -32769,
  // both just outside 16 bits.
  for (double v : {32767.5, 32768.0, -32768.6, -40000.0, 1e30, double(NAN), double(INFINITY)}) {
    try {
      cint(v);
      ADD_FAILURE() << v;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kOverflow) << v;
    }
  }
}

TEST(Clng, RoundsHalvesToEvenWithinThirtyTwoBits) {
  EXPECT_EQ(clng(100000.5), 100000);
  EXPECT_EQ(clng(100001.5), 100002);
  EXPECT_EQ(clng(-2147483648.0), INT32_MIN);
  // The tie rounds to 2147483648, one more than 32 signed bits hold.
  EXPECT_THROW(clng(2147483647.5), RuntimeError);
}

}  // namespace
}  // namespace runtime
