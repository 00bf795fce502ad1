/*
 * Runs read_bconf and program_end on BCONF files written into the test directory, with the
 * fixture's simulated machine supplying mouse and keyboard. bconf_text produces a well-formed
 * file, which the tests shorten or damage in one place. Where values left by an earlier read could
 * hide an error, a new MaskContext is built. The last test needs no machine and checks title_text
 * alone.
 */
#include <gtest/gtest.h>

#include "masklib/key_line.h"
#include "masklib/program_start.h"
#include "masklib/tests/mask_fixture.h"

namespace masklib {
namespace {

using testing::bconf_text;
using testing::MaskTest;

TEST_F(MaskTest, ReadBconfTakesLimitsColoursPointerAndDrawsTheKeyLine) {
  dir.write("BCONF", bconf_text());
  machine.mouse().set_present(true);
  read_bconf(ctx, 1);
  const ScreenSettings& s = ctx.screen;
  EXPECT_EQ(std::vector<int32_t>({s.x_min, s.x_max, s.y_min, s.y_max, s.rows}),
            std::vector<int32_t>({0, 639, 0, 349, 25}));  // y-max 479 is read and replaced
  EXPECT_EQ(s.colour[1], 15);
  EXPECT_EQ(s.colour[19], 4);
  EXPECT_EQ(s.pointer_device, PointerDevice::Mouse);
  EXPECT_EQ(s.pointer_x, 320);
  EXPECT_EQ(s.pointer_y, 175);
  EXPECT_EQ(ctx.editor.arrow_mode, 1);
  EXPECT_EQ(s.reserved_53_56[0], 255);
  EXPECT_EQ(cells(25, 2, 9), "HILFE=F1");
  snapshot("mask_bconf_start");
}

TEST_F(MaskTest, ReadBconfExchangesTheBackgroundColourWithBlack) {
  // The list fills colour[1] to colour[19], so its start 0 2 2 5 0 must come out as 2 0 0 5 2.
  // Changing only one direction would make two different colours equal.
  dir.write("BCONF", bconf_text(32, "   0", "0 2 2 5 0 1 1 1 1 1 1 1 1 1 1 1 1 1 2"));
  read_bconf(ctx, 0);
  const ScreenSettings& s = ctx.screen;
  EXPECT_EQ(s.background, 2);
  EXPECT_EQ(s.colour[1], 2);   // 0 became 2
  EXPECT_EQ(s.colour[2], 0);   // 2 became 0, the second entry too
  EXPECT_EQ(s.colour[3], 0);
  EXPECT_EQ(s.colour[5], 2);
  EXPECT_EQ(s.colour[19], 0);
  EXPECT_EQ(ctx.graphics.attribute_palette[0], 2);  // pixel value 0 shows colour 2
  EXPECT_EQ(ctx.graphics.attribute_palette[2], 0);
}

TEST_F(MaskTest, ReadBconfWithoutMouseOrTabletHasNoPointer) {
  machine.mouse().set_present(false);
  dir.write("BCONF", bconf_text());
  read_bconf(ctx, 0);
  EXPECT_EQ(ctx.screen.pointer_device, PointerDevice::None);
  // A tablet asked for but not answering leaves no device either.
  dir.write("BCONF", bconf_text(32, "   2"));
  read_bconf(ctx, 0);
  EXPECT_EQ(ctx.screen.pointer_device, PointerDevice::None);
}

TEST_F(MaskTest, UnreadableConfigLinesAreNamedAndTheDefaultsTaken) {
  struct Case {
    int line;
    std::string text;
  };
  for (const Case& c : {Case{20, "   7"}, Case{20, "  x1"}, Case{19, "15 0 B 14"},
                        Case{3, "0 349 6x9 0"}, Case{32, "12 Q"}}) {
    std::string bconf = bconf_text();
    // Replace line c.line of the fixture.
    size_t at = 0;
    for (int i = 1; i < c.line; ++i) at = bconf.find("\r\n", at) + 2;
    bconf.replace(at, bconf.find("\r\n", at) - at, c.text);
    dir.write("BCONF", bconf);
    machine.mouse().set_present(true);
    MaskContext fresh(machine);
    // The key has to be queued before the read, because the message waits for one; an empty
    // keyboard afterwards shows that the message appeared.
    press(' ');
    read_bconf(fresh, 0);
    EXPECT_TRUE(machine.keyboard().empty()) << "the message waited for its key: " << c.text;
    EXPECT_EQ(fresh.screen.rows, 25);
    if (c.line == 20) {
      EXPECT_EQ(fresh.screen.pointer_device, PointerDevice::Mouse);
    }
    if (c.line == 19) {
      EXPECT_EQ(fresh.screen.colour, kDefaultColours);
    }
    if (c.line == 3) {
      EXPECT_EQ(fresh.screen.x_max, 639);
    }
    if (c.line == 32) {
      EXPECT_EQ(fresh.screen.pointer_x, 0);
    }
  }
}

TEST_F(MaskTest, ReadBconfMissingOrShortIsARunTimeStop) {
  EXPECT_THROW(read_bconf(ctx, 0), RunStop);
  // One line fewer than the 32 needed; the stop must name the number 31.
  dir.write("BCONF", bconf_text(31));
  try {
    read_bconf(ctx, 0);
    FAIL();
  } catch (const RunStop& e) {
    EXPECT_NE(std::string(e.what()).find("31"), std::string::npos) << e.what();
  }
}

TEST_F(MaskTest, ProgramEndRewritesLine32AndKeepsEveryOtherLineByteForByte) {
  // With 32 lines the rewritten line is the last one; with 40 the lines behind it must survive
  // too.
  for (int lines : {32, 40}) {
    std::string bconf = bconf_text(lines);
    // A long line past 120 characters is kept whole, trailing blanks go.
    bconf.replace(bconf.find("ZEILE7"), 6, std::string(130, 'L') + "   ");
    dir.write("BCONF", bconf);
    MaskContext fresh(machine);
    read_bconf(fresh, 0);
    fresh.screen.pointer_x = 12;
    fresh.screen.pointer_y = 3;
    program_end(fresh);
    // Built from the undamaged text, so the three blanks added behind the long line are expected
    // to be gone. The position line is two four-column numbers with a blank between them.
    std::string expected = bconf_text(lines);
    expected.replace(expected.find("ZEILE7"), 6, std::string(130, 'L'));
    expected.replace(expected.find(" 320  175"), 9, "  12    3");
    EXPECT_EQ(dir.read("BCONF"), expected) << lines;
    EXPECT_FALSE(dir.exists("BCONF.$$$"));
  }
}

TEST_F(MaskTest, ProgramEndWritesAPositionThatDoesNotFitFourColumnsWhole) {
  dir.write("BCONF", bconf_text());
  read_bconf(ctx, 0);
  // -1234 needs five characters, so the line grows by one column instead of losing a digit.
  ctx.screen.pointer_x = -1234;
  ctx.screen.pointer_y = 5;
  program_end(ctx);
  const std::string text = dir.read("BCONF");
  EXPECT_NE(text.find("\r\n-1234    5\r\n"), std::string::npos);
  // The reader takes the same line back.
  MaskContext again(machine);
  read_bconf(again, 0);
  EXPECT_EQ(again.screen.pointer_x, -1234);
}

TEST(TitleText, CentresNameAndVersionInFortyColumns) {
  struct Case {
    std::string name, version;
    int name_column, version_column;
  };
  // "STATIK" and "  V4.10a" make 14 characters, leaving 13 blanks on the left and the name in
  // column 14. The 36-letter name does not fit beside the version, which starts in column 32 and
  // leaves 31 letters of it.
  for (const Case& c : {Case{"STATIK", "4.10a", 14, 20},
                        Case{std::string(36, 'N'), "4.10a", 1, 32}}) {
    const std::string t = title_text(c.name, c.version);
    EXPECT_EQ(t.find('N' == c.name[0] ? 'N' : 'S'), size_t(c.name_column - 1)) << c.name;
    EXPECT_EQ(t.find("  V4.10a"), size_t(c.version_column - 1)) << c.name;
  }
}

}  // namespace
}  // namespace masklib
