// MENUTEST run headless in korvine-pc-test on a fixture project: the shell's start and main
// menu, a new position (return code 4, the data written through file 3) and leaving with ESC
// (CHAIN.BAT back to the start batch, BCONF with the pointer position).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "projshell/tests/fixture/project_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

using testsupport::slurp;

// The subtraction is unsigned, so s may have at most 30 characters: a longer one wraps the count
// and the string constructor throws. START gets 25 blanks.
std::string padded30(const std::string& s) {
  return s + std::string(30 - s.size(), ' ');
}

// GoogleTest builds a new object for each test, so the constructor lays out drive C again and a
// test body can change files before it starts the program.
class MenutestRun : public ::testing::Test {
 protected:
  MenutestRun() {
    c = tmp.mkdir("c");
    projshell::testing::build_fixture_project(c, {});
    tmp.write("c/KORVINE/MENUTEST.EXE", "KORVINE-PC PROGRAM MENUTEST\r\n");
  }
  // Sets snaps as well, so a test can read snapshots only after this call.
  testsupport::Outcome run(const std::string& keys) {
    tmp.write("keys", keys);
    snaps = tmp.mkdir("snaps");
    return testsupport::run_program(
        KORVINE_PC_TEST, {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir",
                          "C=\\KORVINE", "--keys", (tmp.path() / "keys").string(), "--snap-dir",
                          snaps.string(), "--clock", "1996-05-01 09:00:00", "MENUTEST", "KEINE"});
  }
  std::string project(const std::string& name) { return slurp(c / "KORVINE/1/D1" / name); }

  testsupport::TempDir tmp;
  std::filesystem::path c, snaps;
};

TEST_F(MenutestRun, NewPositionThenLeave) {
  // The snap names become menu.txt and new.txt, read below; the second is taken before the name is
  // typed.
  const testsupport::Outcome out =
      run("expect \"H A U P T M E N U E\"\n"
          "snap menu\n"
          "type 1\n"
          "expect \"NEUE POSITION\"\n"
          "snap new\n"
          "type WAND 1\nkey Enter\n"
          "expect \"Projekt\"\n"
          "key Enter\nkey Enter\nkey Enter\n"
          "expect \"H A U P T M E N U E\"\n"
          "key Esc\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  // Copied ahead of the content checks, so the screens are kept even when one of those fails; a
  // non-zero exit code has already ended the test above.
  if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
    std::filesystem::copy(snaps, keep,
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);

  const std::string menu = slurp(snaps / "menu.txt");
  for (const char* item : {"H A U P T M E N U E", "NEUE POSITION             1",
                           "MENUTEST  V 1.00a", "BIBLIOTHEK                8", "VERSION 1.00a"})
    EXPECT_NE(menu.find(item), std::string::npos) << item << "\n" << menu;
  EXPECT_NE(slurp(snaps / "new.txt").find("Anzahl der freien Positionen  40"), std::string::npos);

  // The first free entry of the directory is the new position 1.
  EXPECT_EQ(project("POSITN").substr(0, 30),
            projshell::testing::directory_entry("WAND 1", "F.078"));
  // The name fills a field of 16: WAND 1 and 10 blanks.
  EXPECT_EQ(project("DAT0001.001"), "MENUTEST DATEN WAND 1          \r\n");
  // Only the first of the 20 flags is set for a position that is entered but not calculated.
  EXPECT_EQ(project("PLANN").substr(0, 20), "10000000000000000000");
  EXPECT_EQ(project("LPOSN").substr(0, 6), "   1\r\n");
  const std::string arbi = slurp(c / "KORVINE/ARBI");
  // The line ends on both sides make this match whole lines, with F.078 directly after the data
  // file's name.
  EXPECT_NE(arbi.find("\r\nDAT0001.001\r\nF.078\r\n"), std::string::npos) << arbi;
  EXPECT_NE(arbi.find("\r\nMENUTEST.BAT\r\n"), std::string::npos) << arbi;

  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"),
            padded30("START") + "\r\n" + padded30("START") + "\r\n");
  // Without a pointing device the pointer follows the menu's list cursor: it last stood at the
  // bottom right of item 1 (column 54, row 9).
  std::string bconf = projshell::testing::config_bytes();
  // Cells are 8 by 14 pixels, so the last pixel of column 54 is 54 * 8 - 1 = 431 and that of row 9
  // is 9 * 14 - 1 = 125. The fixture's bytes must contain 320,175, else replace throws.
  bconf.replace(bconf.find("320,175"), 7, " 431 125");
  EXPECT_EQ(slurp(c / "KORVINE/BCONF"), bconf);
  // Entries are 15 bytes wide, so offset 195 is the fourteenth.
  EXPECT_EQ(slurp(c / "KORVINE/VERSV").substr(13 * 15, 15), "1.00a          ");
}

TEST_F(MenutestRun, MissingInstallationStatusEndsWithTheRuntimeMessage) {
  std::filesystem::remove(c / "KORVINE/ASTAT.TXT");
  const testsupport::Outcome out = run("key Esc\n");
  EXPECT_NE(out.code, 0);
  EXPECT_FALSE(std::filesystem::exists(c / "KORVINE/CHAIN.BAT"));
}

// As a person runs it: a mouse (the launcher's default), the item clicked.
TEST_F(MenutestRun, ClickOnAnItemWithTheMouse) {
  // Writes the script itself because run() turns the mouse off. Pixel 300,118 lies in column 38,
  // row 9 (118 / 14 = 8, counted from 0), the row of item 1.
  tmp.write("keys",
            "expect \"H A U P T M E N U E\"\n"
            "click left 300 118\n"
            "expect \"NEUE POSITION\"\n"
            "type DECKE\nkey Enter\n"
            "expect \"Projekt\"\n"
            "key Enter\nkey Enter\nkey Enter\n"
            "expect \"H A U P T M E N U E\"\n"
            "mouse 100 60\n"
            "key Esc\n");
  const testsupport::Outcome out = testsupport::run_program(
      KORVINE_PC_TEST, {"--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE", "--keys",
                        (tmp.path() / "keys").string(), "MENUTEST"});
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(project("POSITN").substr(0, 30), projshell::testing::directory_entry("DECKE", "F.078"));
  const std::string bconf = slurp(c / "KORVINE/BCONF");
  // The script's last mouse move, made just before ESC, must be the position saved, not that of
  // the click.
  EXPECT_NE(bconf.find("\r\n 100 60\r\n"), std::string::npos) << "the pointer where it was left";
}

}  // namespace
