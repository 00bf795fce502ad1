// MENUTEST MASKE run headless in korvine-pc-test on a project of 1,000 positions: a new
// position's input mask with a number chosen from a table list, a value taken over from another
// position's results, F1 with a help text and a picture over an open list, a position chosen
// from the library list scrolled to its end, and the text window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "projshell/tests/fixture/project_fixture.h"
#include "runtime/help_records.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

using testsupport::slurp;

std::string L(const std::string& s) { return s + "\r\n"; }

class MenutestMask : public ::testing::Test {
 protected:
  MenutestMask() {
    c = tmp.mkdir("c");
    projshell::testing::FixtureProject p;
    p.directory_records = 51;  // 1,020 entries
    for (int n = 1; n <= 1000; ++n)
      p.positions.push_back({n, "POS " + std::to_string(n), "F.078", false});
    projshell::testing::build_fixture_project(c, p);
    for (const char* program : {"MENUTEST", "PELVO"})
      tmp.write(std::string("c/KORVINE/") + program + ".EXE",
                std::string("KORVINE-PC PROGRAM ") + program + "\r\n");
    tmp.write("c/KORVINE/BILD.PLT", "IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;");
    // Position 7 has results of kind M.
    std::string plan = slurp(c / "KORVINE/1/D1/PLANN");
    plan[6 * 400 + 6] = '1';
    plan.replace(6 * 400 + 366, 4, std::string("\x04\0\0\0", 4));
    tmp.write("c/KORVINE/1/D1/PLANN", plan);
    tmp.write("c/KORVINE/1/D1/DAT0007.007",
              L("BIEGEMOMENT    M     12.500") + L("AUFLAGER       AH     3.250"));
    // Help 1 a text, help 2 a picture.
    tmp.write("c/KORVINE/MENUTEST.NUM",
              runtime::pack_help_index({1, 2, "", 10, 15, 40, 2}) +
                  runtime::pack_help_index({0, 0, "BILD.PLT", 45, 3, 30, 8}));
    tmp.write("c/KORVINE/MENUTEST.HLP", runtime::pack_help_text("HILFE ZUR ANZAHL") +
                                            runtime::pack_help_text("ZWEITE ZEILE"));
  }
  testsupport::Outcome run(const std::string& keys) {
    tmp.write("keys", keys);
    snaps = tmp.mkdir("snaps");
    const testsupport::Outcome out = testsupport::run_program(
        KORVINE_PC_TEST,
        {"--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE", "--keys",
         (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--log",
         (tmp.path() / "log").string(), "--clock", "1996-05-01 09:00:00", "MENUTEST", "MAUS",
         "MASKE"});
    if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
      std::filesystem::copy(snaps, keep,
                            std::filesystem::copy_options::overwrite_existing |
                                std::filesystem::copy_options::recursive);
    return out;
  }
  std::string snap(const std::string& name) { return slurp(snaps / (name + ".txt")); }

  testsupport::TempDir tmp;
  std::filesystem::path c, snaps;
};

// Rows first..last (from 1) of a snapshot's text, columns 1..width, without trailing blanks.
std::string rows(const std::string& text, int first, int last, size_t width = 80) {
  std::string out;
  size_t at = 0;
  for (int row = 1; row <= last && at <= text.size(); ++row) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string cut = text.substr(at, std::min(end - at, width));
    cut.erase(cut.find_last_not_of(' ') + 1);
    if (row >= first) out += cut + "\n";
    at = end + 1;
  }
  return out;
}

TEST_F(MenutestMask, ListsTakeOverHelpAndTextWindow) {
  std::string keys =
      "expect \"H A U P T M E N U E\"\n"
      "type 1\n"
      "expect \"NEUE POSITION\"\n"
      "type NEU\nkey Enter\n"
      "expect \"Projekt\"\n"
      "key Enter\nkey Enter\nkey Enter\n"
      "expect \"MENUTEST EINGABE\"\n"
      // STUECK: the third number of the list, F1 over the open list.
      "key Down\nkey Down\n"
      "snap list\n"
      "key F1\n"
      "expect \"HILFE ZUR ANZAHL\"\n"
      "snap help\n"
      "key Space\n"
      "wait 0.2\n"
      "snap after_help\n"
      "key Enter\n"
      // WERT: the second value of position 7's results.
      "type L\n"
      "expect \"POS 7\"\n"
      "snap positions\n"
      "click left 200 119\n"
      "expect \"3.250\"\n"
      "snap values\n"
      "click left 230 133\n"
      "wait 0.2\n"
      "snap taken\n";
  // POSITION: the library list, half a window a click on the scroll bar's track above the down
  // arrow (until the knob stands there), then a line a click on the arrow down to the end; then
  // position 1,000 on the last line but one.
  for (int i = 0; i < 190; ++i) keys += "click left 460 273\n";
  for (int i = 0; i < 70; ++i) keys += "click left 460 287\n";
  keys +=
      "wait 0.2\n"
      "snap library_end\n"
      "click left 360 273\n"
      "expect \"Texteingabe\"\n"
      "key Down\n"
      "type \"ZWEITE ZEILE\"\nkey Enter\n"
      "snap text\n"
      "key PgDn\nkey Enter\n"
      "expect \"H A U P T M E N U E\"\n"
      "key Esc\n";
  const testsupport::Outcome out = run(keys);
  ASSERT_EQ(out.code, 0) << out.out << out.err;

  // The list comes back after the help window as it was before it, its keys, arrows and knob
  // (the outline the field drew round it when it opened is not drawn again).
  const std::string list = snap("list");
  EXPECT_NE(list.find("3 3 3"), std::string::npos) << list;
  EXPECT_EQ(rows(snap("after_help"), 6, 10, 52), rows(list, 6, 10, 52));
  EXPECT_NE(rows(snap("after_help"), 6, 6).find("\u2191"), std::string::npos) << "the up arrow";
  EXPECT_NE(rows(snap("after_help"), 10, 10).find("\u2193"), std::string::npos) << "the down arrow";
  EXPECT_NE(snap("help").find("ZWEITE ZEILE"), std::string::npos);
  const std::string log = slurp(tmp.path() / "log");
  EXPECT_NE(log.find("pelvo BILD.PLT"), std::string::npos) << log;

  EXPECT_EQ(snap("positions").find("POS 6"), std::string::npos) << "no results";
  EXPECT_NE(snap("taken").find("WERT:        3.250"), std::string::npos) << snap("taken");
  const std::string end = rows(snap("library_end"), 12, 21);
  // 1,001 entries with the new position itself, the last ten shown.
  EXPECT_NE(end.find("POS 992"), std::string::npos) << end;
  EXPECT_NE(end.find("NEU"), std::string::npos) << end;
  EXPECT_NE(snap("text").find(" 2  ZWEITE ZEILE"), std::string::npos) << snap("text");

  EXPECT_EQ(slurp(c / "KORVINE/1/D1/DAT1001.001"),
            L("MENUTEST DATEN NEU             ") + L("STUECK 3") + L("WERT 3.25") +
                L("POSITION POS 1000") + L("TEXT 1 MENUTEST TEXT") + L("TEXT 2 ZWEITE ZEILE"));
}

}  // namespace
