/*
 * Runs the program start against a set of small environment files and checks where each value ends
 * up in the context. STAPCOM fills the environment values, STEUERN and LPOSN the control and
 * position data, BCONF the parameters and VERSV the version. Some targets are written twice, so
 * the order of reading decides which value remains. Further tests cover absent and short files,
 * the layout of the files written, and the program end, which relies on a start having run before
 * it.
 */
#include "masklib/program_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "masklib/parameters.h"
#include "masklib/tests/mask_fixture.h"

namespace masklib {
namespace {

using testing::bconf_text;
using testing::MaskTest;

// A STAPCOM whose integer lines hold their line number (line 1 as "  7", trimmed length 3),
// reals 1.5, 2.25 and 3.125, and texts that name their line.
std::string stapcom_text() {
  std::string t;
  for (int i = 1; i <= 43; ++i) {
    std::string line;
    if (i == 1) line = "  7";
    else if (i == 30) line = "1";
    else if (i == 31) line = "  1.500";
    else if (i == 32) line = "  2.250";
    else if (i == 33) line = "  3.125";
    else if (i == 34) line = "POSITION-ID-16CH";
    else if (i == 35) line = "TEXT12345678";
    else if (i == 36) line = "PROJEKT DES TESTS";
    else if (i == 37) line = "POSITION VIER";
    else if (i == 38 || i == 39) line = "UNBENUTZT";
    else if (i >= 27 && i <= 29) line = std::to_string(10000 + i);
    else line = std::to_string(i);
    t += line + "\r\n";
  }
  return t;
}

class ProgramStartTest : public MaskTest {
 protected:
  // Also called again inside a test to bring back files that were removed. VERSV has no line ends:
  // a record is 15 characters, five of version and ten of date.
  void SetUp() override {
    dir.write("BCONF", bconf_text());
    dir.write("STAPCOM", stapcom_text());
    dir.write("STEUERN", "4    \r\n55   \r\n666  \r\n0    \r\n9    \r\n");
    dir.write("LPOSN", "12   \r\nTEXTZWEI\r\nTEXT DREI\r\nTEXT VIER\r\nFUENF\r\n");
    // Record 1 belongs to program 65, record 2 to program 66.
    dir.write("VERSV", std::string("3.00a01.01.2000") + "4.10a02.02.2001");
  }
  // The digits of the code choose the VERSV record: 66 - 64 = 2. The two long texts are each cut
  // into five parts, of 12 and of 5 characters. The version stays unset, so it is read from the
  // file.
  ProgramStartArgs args() {
    ProgramStartArgs a;
    a.s1 = 1;
    a.s2 = 2;
    a.s3 = 3;
    a.s4 = 4;
    a.s5 = 5;
    a.code = "PR066";
    a.name = "STATIK";
    a.texts12 = std::string(60, 'T');
    a.texts5 = "AAAAABBBBBCCCCCDDDDDEEEEE";
    return a;
  }
};

TEST_F(ProgramStartTest, ReadsEveryFileIntoItsBlocksAndDrawsTheTitle) {
  program_start(ctx, args());
  snapshot("mask_program_start");
  const EnvironmentValues& e = ctx.env;
  EXPECT_EQ(e[1], 7);
  EXPECT_EQ(e[8], 4);    // line 4
  EXPECT_EQ(e[25], 21);  // line 21
  EXPECT_EQ(ctx.units[1], 22);
  EXPECT_EQ(ctx.units[4], 24);
  EXPECT_EQ(e[58], 10027);
  EXPECT_EQ(e[57], 10028);
  EXPECT_EQ(e[60], 10029);
  // Reals share the integer array as bit patterns and have to be converted back before they are
  // compared.
  EXPECT_FLOAT_EQ(bits_real(e[65]), 1.5f);
  EXPECT_FLOAT_EQ(bits_real(e[67]), 3.125f);
  EXPECT_EQ(e[61], 40);
  EXPECT_EQ(e[64], 43);
  EXPECT_EQ(ctx.identity.environment_text, "TEXT12345678");
  // Text 1 of STAPCOM is replaced by the third line of LPOSN.
  EXPECT_EQ(ctx.position.text1.substr(0, 10), "TEXT DREI ");
  // STEUERN line 1 and 5, then LPOSN (its number read and set back to 0).
  EXPECT_EQ(ctx.units[7], 4);
  EXPECT_EQ(e[53], 0);  // STEUERN line 5 (9), then parameter 70 of line 30
  EXPECT_EQ(ctx.position.text2, "TEXTZWEI        ");
  EXPECT_EQ(ctx.position.text4.substr(0, 9), "TEXT VIER");
  EXPECT_EQ(ctx.position.text5, "FUENF");
  EXPECT_EQ(ctx.position.number, 0);
  // The version came from record 66 - 64 of VERSV.
  EXPECT_EQ(ctx.identity.version, "4.10a");
  EXPECT_EQ(ctx.identity.texts5[4], "EEEEE");
  EXPECT_EQ(ctx.identity.texts12[0], std::string(12, 'T'));
  // Parameters: line 5 "3 4 5 6 10 11" gives 6-11; parameter 10 goes to entry 46.
  int32_t p8 = 0;
  get_param(ctx, 8, p8);
  EXPECT_EQ(p8, 5);
  EXPECT_EQ(e[46], 10);
  EXPECT_EQ(e[26], 30);  // parameter 67
  EXPECT_EQ(e[28], 77);  // parameter 68 (0) is not above entry 26: 77
  // The 14 characters stand in the middle of the 80 columns, with 33 blanks on either side.
  EXPECT_EQ(cells(25, 34, 47), "STATIK  V4.10a");
}

TEST_F(ProgramStartTest, AGivenVersionIsWrittenToItsRecord) {
  ProgramStartArgs a = args();
  a.version = "5.00b";
  a.date = "03.03.2003";
  program_start(ctx, a);
  // Record 2 is overwritten in place, and record 1 in front of it has to stay as it was.
  EXPECT_EQ(dir.read("VERSV"), std::string("3.00a01.01.2000") + "5.00b03.03.2003");
}

TEST_F(ProgramStartTest, MissingEnvironmentFilesEndThroughTheFatalEnd) {
  for (const char* file : {"VERSV", "STAPCOM", "STEUERN"}) {
    // Restores the file removed in the pass before, so that just one is absent each time. The
    // context is new as well, so nothing from an earlier start can stand in for the absent file.
    SetUp();
    std::filesystem::remove(dir.path() / file);
    MaskContext fresh(machine);
    press(' ');
    EXPECT_THROW(program_start(fresh, args()), ProgramStopped) << file;
    EXPECT_EQ(dir.read("CHAIN.BAT"), std::string(30, ' ') + "\r\n" + std::string(30, ' ') + "\r\n");
  }
  // Mode 1 needs none of them; LPOSN is created when missing.
  std::filesystem::remove(dir.path() / "LPOSN");
  // STEUERN is still gone from the last pass of the loop, so this start runs without it and
  // without LPOSN. VERSV and STAPCOM are present again.
  MaskContext fresh(machine);
  ProgramStartArgs a = args();
  a.mode = 1;
  program_start(fresh, a);
  EXPECT_FALSE(dir.exists("LPOSN"));
}

TEST_F(ProgramStartTest, AShortStapcomIsARunTimeStop) {
  dir.write("STAPCOM", "1\r\n2\r\n");
  try {
    program_start(ctx, args());
    FAIL();
  } catch (const RunStop& e) {
    // An absent file ends in ProgramStopped, but one that is too short throws RunStop naming the
    // first line it could not read, here the third.
    EXPECT_NE(std::string(e.what()).find("STAPCOM: Zeile 3"), std::string::npos) << e.what();
  }
}

TEST_F(ProgramStartTest, ControlAndPositionFilesAreWrittenInTheirLayout) {
  runtime::UnitOpen how{"C:\\STEUERN", runtime::UnitStatus::Unknown};
  ASSERT_EQ(ctx.files.open(4, how), 0);
  // The values are not written in argument order: 7, -3, 45, a fixed 0, then 123, each padded to
  // five characters. The caller opens and closes the unit.
  write_control_values(ctx, 7, 123, 45, -3, 4);
  ctx.files.close(4);
  EXPECT_EQ(dir.read("STEUERN"), "7    \r\n-3   \r\n45   \r\n0    \r\n123  \r\n");
  int32_t status = 0;
  // This call needs no unit opened beforehand. The widths are 5, 16, 50, 50 and 5, so "ZWEI" gains
  // 12 blanks and "FUENFX" loses its last letter.
  write_position_file(ctx, 5, status, 12, "ZWEI", "DREI", "VIER", "FUENFX");
  EXPECT_EQ(dir.read("LPOSN"), "12   \r\nZWEI            \r\nDREI" + std::string(46, ' ') +
                                   "\r\nVIER" + std::string(46, ' ') + "\r\nFUENF\r\n");
  int32_t number = 0;
  std::string t2, t3, t4, t5;
  read_position_file(ctx, 5, status, number, t2, t3, t4, t5);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(t2, "ZWEI            ");
  EXPECT_EQ(t5, "FUENF");
  // An unreadable first line keeps what the targets held.
  dir.write("LPOSN", "X1\r\nNEU\r\n");
  // The number is read first, and when that fails the remaining lines are not taken either: "NEU"
  // never reaches the second text.
  number = 5;
  read_position_file(ctx, 5, status, number, t2, t3, t4, t5);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(t2, "ZWEI            ");
}

TEST_F(ProgramStartTest, ProgramEndRunsTheHookAndRewritesLine32) {
  program_start(ctx, args());
  bool hooked = false;
  ctx.end_hook = [&](MaskContext&) { hooked = true; };
  ctx.screen.pointer_x = 12;
  ctx.screen.pointer_y = 3;
  program_end(ctx);
  EXPECT_TRUE(hooked);
  // The pointer position is written right-aligned, x before y, as a line of its own.
  EXPECT_NE(dir.read("BCONF").find("\r\n  12    3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace masklib
