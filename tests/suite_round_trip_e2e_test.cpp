// The suite's round trip run headless in korvine-pc-test from one key script (samples/install.keys
// followed by samples/suite.keys): the installation from the sample medium under Windows 3.1,
// then the installed START.BAT: the menu program MENUTEST, a new position, its calculation
// handed through CHAIN.BAT to MASKTEST, which computes the beam and hands back, the result
// output through the output program AUSG on the printer, the position in the library list, the
// library program BIBV, and leaving the menu, which ends the chain. Then a fault in the middle of
// the chain: without MASKTEST's mask file the chain ends at MASKTEST and the project keeps
// what the menu program wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Outcome;
using testsupport::slurp;

std::string L(const std::string& s) { return s + "\r\n"; }
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

std::string source(const std::string& rel) {
  return slurp(fs::path(KORVINE_SOURCE_DIR) / rel);
}

// The host text as a DOS text (CR LF).
std::string dos_text(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Where each of the lines of the command log (LF) comes, in this order; npos when one is missing.
size_t in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& l : lines) {
    at = text.find("\n" + l + "\n", at);
    if (at == std::string::npos) return at;
    at += l.size();
  }
  return at;
}

class SuiteRoundTrip : public ::testing::Test {
 protected:
  SuiteRoundTrip() {
    c = tmp.mkdir("c");
    e = tmp.mkdir("e");
    f = tmp.mkdir("f");
    d = tmp.path() / "d";
    const std::string make = std::string("bash '") + KORVINE_SOURCE_DIR +
                             "/samples/make_medium.sh' '" + d.string() + "'";
    if (std::system(make.c_str()) != 0) ADD_FAILURE() << "cannot build the sample medium";
    // Windows 3.1 on the workstation: its set-up program takes C:\DEST.INI.
    tmp.write("c/WINDOWS/PROGMAN.INI", "[Groups]\r\n");
    tmp.write("f/RUNDEMO.BAT", dos_text(source("samples/RUNDEMO.BAT")));
  }
  Outcome run(const std::string& keys, const std::string& command) {
    tmp.write("keys", keys);
    snaps = tmp.mkdir("snaps");
    const Outcome out = testsupport::run_program(
        KORVINE_PC_TEST,
        {"--mouse", "none", "--drive", "C=" + c.string(), "--drive", "D=" + d.string(), "--drive",
         "E=" + e.string(), "--drive", "F=" + f.string(), "--cd", command == "START" ? "C" : "D",
         "--keys", (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--log",
         (tmp.path() / "log").string(), "--printer", (tmp.path() / "printer").string(), "--clock",
         "1996-05-01 09:00:00", command});
    if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
      fs::copy(snaps, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return out;
  }
  std::string project(const std::string& name) { return slurp(e / "KORVINE/1/D1" / name); }
  std::string shown(const std::string& snap) { return slurp(snaps / (snap + ".txt")); }

  testsupport::TempDir tmp;
  fs::path c, d, e, f, snaps;
};

const std::string kEnd = L(std::string(30, ' ')) + L(std::string(30, ' '));

TEST_F(SuiteRoundTrip, InstallationThenAPositionComputedThroughTheChain) {
  const Outcome out =
      run(source("samples/install.keys") + source("samples/suite.keys"), "F:\\RUNDEMO.BAT");
  ASSERT_EQ(out.code, 0) << out.out << out.err;

  // The installed suite; the program group took C:\DEST.INI.
  for (const char* file : {"START.BAT", "KORVINE/START.BAT", "KORVINE/MENUTEST.EXE",
                           "KORVINE/MASKTEST.EXE", "KORVINE/MASKTEST.MSK", "KORVINE/MASKTEST.NUM",
                           "KORVINE/MASKTEST.HLP", "KORVINE/BALKEN.PLT", "KORVINE/BCONF",
                           "WINDOWS/KORVINE.GRP"})
    EXPECT_TRUE(fs::exists(c / file)) << file;
  EXPECT_FALSE(fs::exists(c / "DEST.INI"));
  EXPECT_FALSE(fs::exists(c / "VORIDAN"));

  // The programs in the order the chain ran them.
  const std::string log = slurp(tmp.path() / "log");
  EXPECT_NE(in_order(log, {"CDINSTALL", "IF EXIST C:\\WINDOWS\\PROGMAN.INI D:\\TOVRIN", "CALL C:\\START.BAT", "START", "MENUTEST",
                           "CMDLAUNC", "CHAIN.BAT", "MASKTEST", "PELVO BALKEN.PLT 09",
                           "CHAIN.BAT", "MENUTEST", "CHAIN.BAT", "AUSG", "CHAIN.BAT",
                           "MENUTEST.BAT", "MENUTEST", "CHAIN.BAT", "BIBV", "CHAIN.BAT",
                           "MENUTEST.BAT", "MENUTEST", "CHAIN.BAT", "START",
                           "COPY KETTENDE.TXT CHAIN.BAT >NUL", "TEXTMODE"}),
            std::string::npos)
      << log;

  // The project: the new position in the directory and the plan, its input and result.
  EXPECT_EQ(project("POSITN").substr(0, 30), padded("TRAEGER 1", 16) + "F.078" + padded("", 9));
  EXPECT_EQ(project("POSITN").size(), 1200u);
  const std::string plan = project("PLANN");
  ASSERT_EQ(plan.size(), 400u);
  EXPECT_EQ(plan.substr(0, 20), "10100000000000000000") << "calculated";
  EXPECT_EQ(plan.substr(245, 121), padded("HALLE NORD", 50) + padded("DACHTRAEGER ACHSE 3", 50) +
                                       padded("TRAEGER 1", 16) + "F.078");
  EXPECT_NE(project("STAPCOM").find(L(padded("TRAEGER 1", 16))), std::string::npos);
  const std::string arbi = slurp(c / "KORVINE/ARBI");
  EXPECT_NE(arbi.find(L(padded("TRAEGER 1", 16)) + L("DAT0001.001")), std::string::npos) << arbi;
  EXPECT_NE(arbi.find(L("E:\\KORVINE\\1\\D1\\") + "MENUTEST.BAT"),
            std::string::npos)
      << arbi;
  // 12.5 kN/m over 6 m.
  EXPECT_EQ(project("DAT0001.003"),
            L("POSITION=TRAEGER 1") + L("L=6.000") + L("Q=12.500") + L("MMAX=56.250"));
  EXPECT_EQ(project("DAT0001.001"), L("MENUTEST DATEN TRAEGER 1       ") + L("L=6.000") +
                                        L("Q=12.500"));

  // The printed page with its header.
  const std::string printed = slurp(tmp.path() / "printer");
  EXPECT_NE(printed.find("      MASKTEST" + std::string(43, ' ') + "VERSION: 1.00a"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("PROJEKT: HALLE NORD"), std::string::npos) << printed;
  EXPECT_NE(printed.find("POS:       TRAEGER 1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("FELDMOMENT  MAX M = Q * L * L / 8 =     56.250 KNM"),
            std::string::npos);
  // Then the result output of the calculated position.
  EXPECT_NE(printed.find(L("AUSGABE TRAEGER 1") + L("POSITION=TRAEGER 1")), std::string::npos)
      << printed;
  EXPECT_NE(shown("results").find("AUSGABE DER ERGEBNISSE"), std::string::npos);

  // The screens: MASKTEST's mask, the menu again, the position in the library list.
  EXPECT_NE(shown("input").find("STRECKENLAST Q [KN/M]"), std::string::npos) << shown("input");
  EXPECT_NE(shown("help").find("Die Stuetzweite L des Einfeldtraegers in Metern,"),
            std::string::npos)
      << shown("help");
  EXPECT_NE(shown("back").find("H A U P T M E N U E"), std::string::npos);
  EXPECT_NE(shown("library").find("TRAEGER 1"), std::string::npos) << shown("library");
  // The library program's page of the project's positions.
  EXPECT_NE(shown("bibv").find("   1  TRAEGER 1         F.078"), std::string::npos)
      << shown("bibv");

  // Leaving the menu ended the chain.
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), kEnd);
}

TEST_F(SuiteRoundTrip, WithoutTheMaskFileTheChainEndsAtTheComputation) {
  ASSERT_EQ(run(source("samples/install.keys"), "INSTALL.BAT").code, 0);
  ASSERT_TRUE(fs::remove(c / "KORVINE/MASKTEST.MSK"));
  // The suite's keys up to the hand-over to MASKTEST, then its error window.
  std::string keys = source("samples/suite.keys");
  keys.resize(keys.find("# CHAIN.BAT hands over to MASKTEST"));
  keys += "expect \"MASKTEST.MSK\"\nsnap fehler\nkey Space\n";
  const Outcome out = run(keys, "START");
  ASSERT_EQ(out.code, 0) << out.out << out.err;

  EXPECT_NE(shown("fehler").find("Fehler beim \xC3\x96" "ffnen von  MASKTEST.MSK  - ERROR=     2"),
            std::string::npos)
      << shown("fehler");
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), kEnd);
  // The loop ended after MASKTEST: the menu program did not come back.
  const std::string log = slurp(tmp.path() / "log");
  const size_t at = log.find("\nMASKTEST\n");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("\nMENUTEST\n", at), std::string::npos) << log;
  EXPECT_NE(in_order(log.substr(at), {"SET KORVINE=", "SET KVSTART=", "TEXTMODE"}),
            std::string::npos)
      << log;
  // The project as the menu program left it: no result, the input untouched, nothing printed.
  EXPECT_FALSE(fs::exists(e / "KORVINE/1/D1/DAT0001.003"));
  EXPECT_EQ(project("DAT0001.001"), L("MENUTEST DATEN TRAEGER 1       "));
  EXPECT_EQ(project("PLANN").substr(0, 20), "10000000000000000000");
  EXPECT_EQ(slurp(tmp.path() / "printer"), "");
}

}  // namespace
