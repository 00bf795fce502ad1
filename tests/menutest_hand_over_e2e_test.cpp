// The menu's hand-overs to the outside programs run headless from MENUTEST.BAT through
// CHAIN.BAT and back: the input listing to the output program's stand-in AUSG, the text
// positions to the text module's stand-in STA1 and the library item to the library program's
// stand-in BIBV; each hands back to MENUTEST.BAT and the menu ends the chain.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "projshell/tests/fixture/project_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::slurp;

std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }
std::string padded30(const std::string& s) { return padded(s, 30); }
std::string L(const std::string& s) { return s + "\r\n"; }

// A project with an own calculated position and another program's position; the suite's
// batch files and the stand-ins on drive C.
class MenutestHandOver : public ::testing::Test {
 protected:
  MenutestHandOver() {
    c = tmp.mkdir("c");
    projshell::testing::FixtureProject project;
    project.positions = {{1, "WAND 1", "F.078", true}, {2, "DECKE 2", "F.082", false}};
    projshell::testing::build_fixture_project(c, project);
    for (const char* program : {"MENUTEST", "AUSG", "STA1", "BIBV"})
      tmp.write(std::string("c/KORVINE/") + program + ".EXE",
                std::string("KORVINE-PC PROGRAM ") + program + "\r\n");
    tmp.write("c/KORVINE/MENUTEST.BAT", "@ECHO OFF\r\nMENUTEST KEINE\r\nCHAIN\r\n");
    tmp.write("c/KORVINE/START.BAT", "@ECHO OFF\r\nECHO ENDE DER KETTE\r\n");
  }

  // Runs MENUTEST.BAT with the key script; the menu's ESC at the end leaves the chain.
  testsupport::Outcome run(const std::string& keys) {
    tmp.write("keys", keys + "expect \"H A U P T M E N U E\"\nsnap back\nkey Esc\n");
    snaps = tmp.mkdir("snaps");
    const testsupport::Outcome out = testsupport::run_program(
        KORVINE_PC_TEST,
        {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE",
         "--keys", (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--printer",
         (tmp.path() / "printer").string(), "--log", (tmp.path() / "log").string(), "--clock",
         "1996-05-01 09:00:00", "MENUTEST.BAT"});
    if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
      fs::copy(snaps, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return out;
  }

  std::string shown(const std::string& snap) { return slurp(snaps / (snap + ".txt")); }
  std::string file(const std::string& rel) { return slurp(c / rel); }

  // The menu came back after the hand-over, and its ESC ended the chain at the start batch.
  void expect_back_and_ended(const testsupport::Outcome& out) {
    EXPECT_NE(shown("back").find("BERECHNUNG                4"), std::string::npos);
    EXPECT_EQ(file("KORVINE/CHAIN.BAT"), L(padded30("START")) + L(padded30("START")));
    EXPECT_NE(out.out.find("ENDE DER KETTE"), std::string::npos) << out.out;
  }

  testsupport::TempDir tmp;
  fs::path c, snaps;
};

TEST_F(MenutestHandOver, InputListingPrintedByTheOutputProgram) {
  const testsupport::Outcome out = run(
      "expect \"H A U P T M E N U E\"\n"
      "type 5\n"
      "expect \"LISTEN DER EINGABE\"\n"
      "type WAND 1\nkey Enter\nkey Enter\n"
      "expect \"AUF DRUCKER\"\n"
      "snap listing\n"
      "type 1\ntype N\nkey Enter\nkey Enter\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_NE(shown("listing").find("AUF BILDSCHIRM"), std::string::npos);
  // The menu program wrote the listing of the input data, the shell handed it to AUSG.
  EXPECT_EQ(file("KORVINE/DRUCK.LST"), L("DATEN WAND 1") + L("ZEILE 2"));
  const std::string arbi = file("KORVINE/ARBI");
  EXPECT_NE(arbi.find(L("WAND 1          ") + L("DAT0001.001")), std::string::npos) << arbi;
  EXPECT_NE(arbi.find(L("DRUCK.LST") + L("DAT0001.002") + L("DAT0001.") + L("") +
                      L("MENUTEST.BAT")),
            std::string::npos)
      << arbi;
  EXPECT_EQ(slurp(tmp.path() / "printer"), L("AUSGABE WAND 1") + L("DATEN WAND 1") + L("ZEILE 2"));
  expect_back_and_ended(out);

  // Again with the screen answer (the position proposed now): AUSG shows the listing until a
  // key is pressed and prints nothing.
  fs::remove(tmp.path() / "printer");
  const testsupport::Outcome again = run(
      "expect \"H A U P T M E N U E\"\n"
      "type 5\n"
      "expect \"LISTEN DER EINGABE\"\n"
      "key Enter\nkey Enter\n"
      "expect \"AUF DRUCKER\"\n"
      "type 2\nkey Enter\n"
      "expect \"Weiter mit einer Taste\"\n"
      "snap page\n"
      "key Enter\n");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  const std::string page = shown("page");
  EXPECT_NE(page.find("AUSGABE WAND 1\nDATEN WAND 1\nZEILE 2"), std::string::npos) << page;
  EXPECT_FALSE(fs::exists(tmp.path() / "printer") && !slurp(tmp.path() / "printer").empty());
  expect_back_and_ended(again);
}

TEST_F(MenutestHandOver, TextPositionWrittenByTheTextModule) {
  const testsupport::Outcome out = run(
      "expect \"H A U P T M E N U E\"\n"
      "type 7\n"
      "expect \"LUVANTE\"\n"
      "type WAND 1\nkey Enter\nkey Enter\n"
      "expect \"Weiter mit einer Taste\"\n"
      "snap text\n"
      "key Enter\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const fs::path d = c / "KORVINE/1/D1";
  EXPECT_EQ(slurp(d / "DAT0001.002"), L("TEXTPOSITION WAND 1") + L("ERGEBNIS"));
  EXPECT_EQ(slurp(d / "DAT0001.003"), L("ERGEBNIS"));
  const std::string text = shown("text");
  EXPECT_NE(text.find("STA1  DAT0001.002"), std::string::npos) << text;
  EXPECT_NE(text.find("TEXTPOSITION WAND 1"), std::string::npos) << text;
  const std::string arbi = file("KORVINE/ARBI");
  EXPECT_NE(arbi.find(L("DAT0001.003") + L("DAT0001.002") + L("DAT0001.") +
                      L("C:\\KORVINE\\1\\D1\\") + L("MENUTEST.BAT")),
            std::string::npos)
      << arbi;
  EXPECT_FALSE(fs::exists(tmp.path() / "printer") && !slurp(tmp.path() / "printer").empty());
  expect_back_and_ended(out);
}

TEST_F(MenutestHandOver, LibraryShownByTheLibraryProgram) {
  const testsupport::Outcome out = run(
      "expect \"H A U P T M E N U E\"\n"
      "type 8\n"
      "expect \"Weiter mit einer Taste\"\n"
      "snap library\n"
      "key Enter\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string library = shown("library");
  EXPECT_NE(library.find("BIBV  MENUTEST"), std::string::npos) << library;
  EXPECT_NE(library.find("2 von 40 Positionen"), std::string::npos) << library;
  EXPECT_NE(library.find("   1  WAND 1            F.078"), std::string::npos) << library;
  EXPECT_NE(library.find("   2  DECKE 2           F.082"), std::string::npos) << library;
  // The shell's hand-over: the start batch in ARBI line 19, the title and the start batch in
  // the environment lines the library program reads.
  EXPECT_NE(file("KORVINE/ARBI").find(L("ARBI LINE 18") + L("MENUTEST.BAT") + L("ARBI LINE 20")),
            std::string::npos);
  const std::string env = file("KORVINE/STAPCOM");
  EXPECT_NE(env.find(L("MENUTEST.BAT") + L("6             ") + L(padded("MENUTEST", 50))),
            std::string::npos)
      << env;
  expect_back_and_ended(out);
}

// A hand-over that cannot be read: the stand-in names the file and shows the run-time message,
// ends with an exit code other than 0, writes nothing and ends the chain with two blank lines
// in CHAIN.BAT (else the batch file would start it again and again).
TEST_F(MenutestHandOver, StandInsWithoutTheirFilesWriteNothing) {
  struct Case {
    const char* program;
    const char* removed;  // below drive C
    const char* named;    // on the screen
  } cases[] = {
      {"STA1", "KORVINE/1/D1/DAT0001.003", "DAT0001.003:"},
      {"BIBV", "KORVINE/1/D1/POSITN", "POSITN:"},
      {"AUSG", "KORVINE/1/D1/DAT0001.003", "DAT0001.003:"},
  };
  std::string arbi;
  for (int i = 1; i <= 20; ++i)
    arbi += L(i == 9    ? "WAND 1"
              : i == 15 ? "DAT0001.003"
              : i == 16 ? "DAT0001.002"
              : i == 18 ? "C:\\KORVINE\\1\\D1\\"
              : i == 19 ? "MENUTEST.BAT"
                        : "");
  tmp.write("c/KORVINE/ARBI", arbi);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.program);
    const fs::path removed = c / k.removed;
    const std::string kept = slurp(removed);
    fs::remove(removed);
    tmp.write("c/KORVINE/CHAIN.BAT", "before\r\n");
    const fs::path shots = tmp.mkdir(std::string("fault-") + k.program);
    const testsupport::Outcome out = testsupport::run_program(
        KORVINE_PC_TEST, {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir",
                          "C=\\KORVINE", "--snap-dir", shots.string(), k.program});
    EXPECT_NE(out.code, 0) << out.out << out.err;
    const std::string screen = slurp(shots / "final.txt");
    EXPECT_NE(screen.find(k.named), std::string::npos) << screen;
    EXPECT_NE(screen.find("Run-time error 53"), std::string::npos) << screen;
    EXPECT_EQ(file("KORVINE/CHAIN.BAT"), L(padded30("")) + L(padded30("")));
    EXPECT_FALSE(fs::exists(c / "KORVINE/1/D1/DAT0001.002"));
    tmp.write(fs::relative(removed, tmp.path()).string(), kept);
  }
}

}  // namespace
