/*
 * Checks the conversion between CP437 bytes and UTF-8, the change of letter case on CP437 text,
 * and the fitting of text to a fixed length. Conversions are compared in both directions, and
 * malformed UTF-8 must turn into question marks.
 */
#include <gtest/gtest.h>

#include "runtime/cp437.h"
#include "runtime/fixed_text.h"

namespace runtime {
namespace {

TEST(Cp437, ConvertsToAndFromUtf8) {
  struct Case {
    const char* cp437;
    const char* utf8;
  };
  const Case cases[] = {
      {"gen\x81gend", "gen\xC3\xBCgend"},           // ü
      {"\x84\x94\x81\x8E\x99\x9A\xE1", "äöüÄÖÜß"},  // the German letters
      {"\xC9\xCD\xBB\xBA\xC8\xBC", "╔═╗║╚╝"},       // double box lines
      {"\xDA\xC4\xBF\xB3\xC0\xD9\xC5", "┌─┐│└┘┼"},  // single box lines
      {"\xB0\xB1\xB2\xDB\xDC\xDF", "░▒▓█▄▀"},       // shades and blocks
      {"\xF8\xF1\xFD\xE6\xFF", "°±²µ\xC2\xA0"},     // degree, plus-minus, nbsp
      {"a\r\nb", "a\r\nb"},                         // controls kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_utf8(c.cp437), c.utf8);
    EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437);
  }
}

TEST(Cp437, EveryByteSurvivesTheRoundTripInBothControlForms) {
  std::string all;
  // Built byte by byte so that zero is included, which a plain string literal would end at.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all, Controls::Keep)), all);
  EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all.substr(1), Controls::Glyphs)), all.substr(1));
  // In the glyph form control bytes turn into the pictures the screen shows for them, where Keep
  // passes them on as controls.
  EXPECT_EQ(cp437_to_utf8("\x01\x0D\x7F", Controls::Glyphs), "☺♪⌂");
}

TEST(Cp437, UnknownCharactersAndBrokenSequencesBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp437("a€b"), "a?b");
  EXPECT_EQ(utf8_to_cp437("a\xC3"), "a?");
  EXPECT_EQ(utf8_to_cp437("\xFFx"), "?x");
  // The cut-off sequence gives one question mark for its two bytes, and the "x" that broke it off
  // is kept.
  EXPECT_EQ(utf8_to_cp437("\xE2\x95x"), "?x");
  // Overlong forms and surrogates are malformed too, never the character they spell.
  EXPECT_EQ(utf8_to_cp437("\xC0\xAFz"), "?z");
  // Two malformed sequences, of three and two bytes, give one question mark each rather than one
  // for every byte.
  EXPECT_EQ(utf8_to_cp437("\xE0\x83\x87\xC1\x81"), "??");
  EXPECT_EQ(utf8_to_cp437("\xED\xA0\x80z"), "?z");
}

TEST(Ucase, UpperCasesAsciiLettersOnly) {
  // The umlaut bytes must come through unchanged although CP437 has capitals for them.
  EXPECT_EQ(ucase("dir /w \x84\x94\x81 z"), "DIR /W \x84\x94\x81 Z");
  EXPECT_EQ(lcase("ABC \x8E"), "abc \x8E");
}

TEST(FixedText, PadsCutsAndTrims) {
  EXPECT_EQ(fixed_text("AB", 5), "AB   ");
  EXPECT_EQ(fixed_text("ABCDEF", 3), "ABC");
  EXPECT_EQ(fixed_text("", 2), "  ");
  // Only trailing blanks are left out of the length, and the result is at least 1, even for blank
  // or empty text.
  EXPECT_EQ(len_trim("AB  "), 2);
  EXPECT_EQ(len_trim(" A B "), 4);
  EXPECT_EQ(len_trim("    "), 1);
  EXPECT_EQ(len_trim(""), 1);
}

}  // namespace
}  // namespace runtime
