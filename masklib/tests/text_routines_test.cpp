/*
 * Checks the text routines as plain functions of their arguments: one table of calls with the
 * numbers they must return, and one test of copying into a target string.
 */
#include "masklib/text_routines.h"

#include <gtest/gtest.h>

namespace masklib {
namespace {

TEST(TextRoutines, LengthsAndPositions) {
  struct Case {
    int32_t got, want;
  };
  // A count past the end is cut to the text: len_trim(9, "AB C  ") looks at six characters and
  // gives 4.
  const Case cases[] = {
      {len_trim(5, "     "), 1},      {len_trim(0, "ABC"), 1},
      {len_trim(3, "AB   X"), 2},     {len_trim(9, "AB C  "), 4},
      {len_trim_points(6, "AB...."), 2}, {len_to_control(10, "AB\rCD"), 2},
      {len_to_control(4, "ABCDEF"), 4}, {len_to_control(-2, "\r"), -2},
      {index_of_char(5, "ABCBA", "B"), 2}, {index_of_char(1, "ABC", "B"), 0},
      {index_of_char(0, "ABC", "A"), 0}, {reals_close(1.5f, -1.50005f), 1},
      {reals_close(1.0f, 1.0002f), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
}

TEST(TextRoutines, CopySubstringBlanksTheRestOfTheTarget) {
  std::string target = "XXXXXXXXXX";
  copy_substring(target, 3, 8, "ABCDEFG", 2, 4);
  EXPECT_EQ(target, "XXBCD   XX");
  // The target grows from two to five characters; position 5 asks for source position 2, past
  // source_last, and stays blank.
  std::string shorter = "AB";
  copy_substring(shorter, 4, 5, "Q", 1, 1);
  EXPECT_EQ(shorter, "AB Q ");
}

}  // namespace
}  // namespace masklib
