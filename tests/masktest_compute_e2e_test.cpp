// MASKTEST RECHNEN run headless in korvine-pc-test on the files a menu program hands over: the
// work list ARBI and the 43-line STAPCOM in the current directory, STEUERN, LPOSN and the
// position's input file in the project directory. Span and load of a single-span beam are
// typed into the mask, the moment goes into the result file and onto the printed page, and
// CHAIN.BAT hands back to the menu program; a missing mask file ends the chain instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

using testsupport::slurp;

std::string L(const std::string& s) { return s + "\r\n"; }
std::string padded30(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

std::string bconf() {
  std::string t;
  for (int i = 1; i <= 32; ++i) {
    std::string line = "0";
    if (i == 3) line = "0 349 639 0";
    if (i == 9) line = "60";  // page length
    if (i == 19) line = "15 1 11 14 1 15 0 7 8 15 0 0 3 15 14 3 0 7 4";
    if (i == 20) line = "   0";
    if (i == 30) line = "7 80 0 1 1 0 1";  // margins, header and footer, form feeds
    if (i == 32) line = " 320  175";
    t += L(line);
  }
  return t;
}

// The environment lines as the shell leaves them for one position; line 4 the output mode.
std::string stapcom(const std::string& output_mode) {
  std::string t;
  for (int i = 1; i <= 43; ++i) {
    std::string line = "0";
    if (i == 4) line = output_mode;
    if (i == 27) line = "2";  // page numbering from the first page number
    if (i == 29) line = "1";
    if (i >= 31 && i <= 33) line = "  0.000";
    if (i == 34) line = "TRAEGER 1";
    if (i == 35) line = "MENUTEST.BAT";
    if (i == 36) line = "PROJEKT AUS STAPCOM";
    if (i == 37) line = "ZWEITE ZEILE";
    if (i == 38 || i == 39) line = " ";
    t += L(line);
  }
  return t;
}

std::string work_list() {
  std::string t;
  for (int i = 1; i <= 20; ++i) {
    std::string line = "ARBI LINE " + std::to_string(i);
    if (i == 4) line = "   1";
    if (i == 6) line = "PROJEKT EINS";
    if (i == 9) line = "TRAEGER 1";
    if (i == 10) line = "DAT0001.001";
    if (i == 15) line = "DAT0001.003";
    if (i == 17) line = "DAT0001.";
    if (i == 18) line = "C:\\KORVINE\\1\\D1\\";
    if (i == 19) line = padded30("MENUTEST.BAT");
    t += L(line);
  }
  return t;
}

const char* const kMask =
    "#\r\n"
    "    2\r\n"
    "    2\r\n"
    " 4 3 1 50 0 0\r\n"
    " EINFELDTRAEGER UNTER GLEICHLAST\r\n"
    "X\r\n"
    "    1\r\n"
    " 8 5 3 30\r\n"
    "STUETZWEITE L [M]\r\n"
    " \r\n"
    "STRECKENLAST Q [KN/M]\r\n"
    "#\r\n";

class MasktestCompute : public ::testing::Test {
 protected:
  MasktestCompute() {
    c = tmp.mkdir("c");
    tmp.write("c/KORVINE/BCONF", bconf());
    tmp.write("c/KORVINE/STAPCOM", stapcom("0"));
    tmp.write("c/KORVINE/ARBI", work_list());
    tmp.write("c/KORVINE/VERSV", std::string("0.90 01.01.1990") + "1.00a01.05.1996");
    tmp.write("c/KORVINE/MASKTEST.MSK", kMask);
    tmp.write("c/KORVINE/MASKTEST.EXE", "KORVINE-PC PROGRAM MASKTEST RECHNEN\r\n");
    tmp.write("c/KORVINE/GRAFMODE.EXE", "KORVINE-PC PROGRAM GRAFMODE\r\n");
    tmp.write("c/KORVINE/START.BAT", "GRAFMODE\r\nMASKTEST\r\n");
    tmp.write("c/KORVINE/1/D1/STEUERN", L("2    ") + L("0    ") + L("0    ") + L("0    ") +
                                            L("0    "));
    tmp.write("c/KORVINE/1/D1/LPOSN", L("   1") + L("TRAEGER 1") + L("") + L("") + L("F.078"));
    tmp.write("c/KORVINE/1/D1/DAT0001.001", L("MENUTEST DATEN TRAEGER 1"));
    tmp.write("c/KORVINE/1/D1/PLANN", plan_record());
  }
  // Plan record 1 of a position not calculated (status character 3 "0").
  static std::string plan_record() {
    return "10000000000000000000" + std::string(380, ' ');
  }
  testsupport::Outcome run(const std::string& keys) {
    tmp.write("keys", keys);
    snaps = tmp.mkdir("snaps");
    const testsupport::Outcome out = testsupport::run_program(
        KORVINE_PC_TEST,
        {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE",
         "--keys", (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--printer",
         (tmp.path() / "printer").string(), "--clock", "1996-05-01 09:00:00", "START"});
    if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
      std::filesystem::copy(snaps, keep,
                            std::filesystem::copy_options::overwrite_existing |
                                std::filesystem::copy_options::recursive);
    return out;
  }
  std::string project(const std::string& name) { return slurp(c / "KORVINE/1/D1" / name); }

  testsupport::TempDir tmp;
  std::filesystem::path c, snaps;
};

TEST_F(MasktestCompute, TheMomentOfTheTypedBeamIsWrittenPrintedAndHandedBack) {
  const testsupport::Outcome out = run(
      "expect \"STRECKENLAST\"\n"
      "snap input\n"
      "type 6\nkey Enter\n"
      "type 12.5\nkey Enter\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string input = slurp(snaps / "input.txt");
  for (const char* text : {"EINFELDTRAEGER UNTER GLEICHLAST", "STUETZWEITE L [M]", "5.00",
                           "10.00", "MASKTEST  V1.00a"})
    EXPECT_NE(input.find(text), std::string::npos) << text << "\n" << input;

  // 12.5 kN/m over 6 m: 12.5 * 36 / 8 = 56.25 kNm.
  EXPECT_EQ(project("DAT0001.003"),
            L("POSITION=TRAEGER 1") + L("L=6.000") + L("Q=12.500") + L("MMAX=56.250"));
  EXPECT_EQ(project("DAT0001.001"), L("MENUTEST DATEN TRAEGER 1") + L("L=6.000") + L("Q=12.500"));
  std::string calculated = plan_record();
  calculated[2] = '1';
  EXPECT_EQ(project("PLANN"), calculated);
  const std::string printed = slurp(tmp.path() / "printer");
  EXPECT_NE(printed.find("VERSION: 1.00a"), std::string::npos) << printed;
  EXPECT_NE(printed.find("PROJEKT: PROJEKT EINS"), std::string::npos) << printed;
  EXPECT_NE(printed.find("SEITE:             1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("POSITION TRAEGER 1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("MAX M = Q * L * L / 8 =     56.250 KNM"), std::string::npos) << printed;
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), L(padded30("MENUTEST")) + L(padded30("CHAIN.BAT")));
}

// The values typed last time are the proposals; compute only prints nothing.
TEST_F(MasktestCompute, ComputeOnlyTakesTheProposalsAndPrintsNothing) {
  tmp.write("c/KORVINE/STAPCOM", stapcom("2"));
  tmp.write("c/KORVINE/1/D1/DAT0001.001", L("MENUTEST DATEN TRAEGER 1") + L("L=4.000") +
                                              L("Q=2.000"));
  const testsupport::Outcome out = run("expect \"STRECKENLAST\"\nkey Enter\nkey Enter\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(project("DAT0001.003"),
            L("POSITION=TRAEGER 1") + L("L=4.000") + L("Q=2.000") + L("MMAX=4.000"));
  EXPECT_EQ(slurp(tmp.path() / "printer"), "");
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), L(padded30("MENUTEST")) + L(padded30("CHAIN.BAT")));
}

// No mask file: the error window, CHAIN.BAT ends the chain, the project is left as it was.
TEST_F(MasktestCompute, AMissingMaskFileEndsTheChainAndLeavesTheProject) {
  std::filesystem::remove(c / "KORVINE/MASKTEST.MSK");
  const std::string before = project("DAT0001.001");
  const testsupport::Outcome out = run("expect \"MASKTEST.MSK\"\nsnap fehler\nkey Space\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string shown = slurp(snaps / "fehler.txt");
  EXPECT_NE(shown.find("Fehler beim \xC3\x96" "ffnen von  MASKTEST.MSK  - ERROR=     2"),
            std::string::npos)
      << shown;
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), L(std::string(30, ' ')) + L(std::string(30, ' ')));
  EXPECT_EQ(project("DAT0001.001"), before);
  EXPECT_EQ(project("PLANN"), plan_record());
  EXPECT_FALSE(std::filesystem::exists(c / "KORVINE/1/D1/DAT0001.003"));
  EXPECT_EQ(slurp(tmp.path() / "printer"), "");
}

// ESC in a field: back to the menu program, nothing computed.
TEST_F(MasktestCompute, EscapeHandsBackWithoutAResult) {
  const testsupport::Outcome out = run("expect \"STRECKENLAST\"\nkey Esc\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_FALSE(std::filesystem::exists(c / "KORVINE/1/D1/DAT0001.003"));
  EXPECT_EQ(project("DAT0001.001"), L("MENUTEST DATEN TRAEGER 1"));
  EXPECT_EQ(project("PLANN"), plan_record());
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), L(padded30("MENUTEST")) + L(padded30("CHAIN.BAT")));
}

}  // namespace
