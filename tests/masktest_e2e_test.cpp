// MASKTEST run headless in korvine-pc-test from a batch file that sets the graphics mode
// first: program start from its files, a mask with every drawing block kind and a picture
// shown by the metafile display program, the key and status line, two printed pages, a DOS
// command and the end; then the error window of a missing file and the fatal end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/formatted.h"
#include "runtime/help_records.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

using testsupport::slurp;

std::string L(const std::string& s) { return s + "\r\n"; }

// The lines of a text, without their ends (CR LF or LF).
std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(at, end - at);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    rows.push_back(row);
    at = end + 1;
  }
  return rows;
}

std::string bconf() {
  std::string t;
  for (int i = 1; i <= 34; ++i) {
    std::string line = std::to_string(i) + " 0 0 0 0 0 0 0 0 0 0";
    if (i == 3) line = "0 349 639 0";
    if (i == 5) line = "1 1 1 1 25 80";
    if (i == 9) line = "20";  // page length
    if (i == 10) line = "0";  // blank lines before the header
    if (i == 11) line = "2";  // top margin
    if (i == 19) line = "15 1 11 14 1 15 0 7 8 15 0 0 3 15 14 3 0 7 4";
    if (i == 20) line = "   0";
    if (i == 30) line = "7 80 0 1 1 0 1";  // margins, header and footer, form feeds
    if (i == 32) line = " 320  175";
    t += L(line);
  }
  return t;
}

std::string stapcom() {
  std::string t;
  for (int i = 1; i <= 43; ++i) {
    std::string line = "0";
    if (i == 27) line = "2";  // page numbering from the first page number
    if (i == 29) line = "1";
    if (i >= 31 && i <= 33) line = "  0.000";
    if (i == 34) line = "POS-12";
    if (i == 35) line = "TEXT12";
    if (i == 36) line = "PROJEKT MASKTEST";
    if (i == 37) line = "DECKE UEBER EG";
    if (i == 38 || i == 39) line = " ";
    t += L(line);
  }
  return t;
}

const char* const kMask =
    "#\r\n"
    "    1\r\n"
    "    1\r\n"
    " 2 3 2 40\r\n"
    "MASKENTEXT ZEILE EINS\r\n"
    "MASKENTEXT ZEILE ZWEI\r\n"
    "X\r\n"
    "    2*\r\n"
    " 6 3 3 30 0 0\r\n"
    " FENSTER DER MASKE\r\n"
    " ZWEITE ZEILE\r\n"
    " DRITTE ZEILE\r\n"
    "X\r\n"
    "    4\r\n"
    " 0 0 1\r\n"
    " 11 3 11 33 0 0 0 0 4 1\r\n"
    "X\r\n"
    "    3\r\n"
    " 0 0 1 0 15 5 50 12 75\r\n"
    "BILD.PLT\r\n"
    "#\r\n"
    // Mask 2: the window of the selection table, rows 3-19, columns 10-59, twelve list rows.
    "    2\r\n"
    "    6*\r\n"
    " 3 10 2 50 12 4 13 0\r\n"
    "PROFILTABELLE\r\n"
    "   NR   PROFIL   HOEHE         BREITE\r\n"
    "#\r\n";

// The key script's part for the fields of MASKTEST EINGABE: numbers typed, a text, a position
// picked from the scrolling list after two clicks on its lower arrow, two materials marked
// with the keys and "N" for the yes/no answer.
std::string input_script() {
  return
      "expect \"GANZZAHL\"\n"
      "type 42\nkey Enter\n"
      "type 3,25\nkey Enter\n"
      "type 2.5E6\nkey Enter\n"
      "type \"Beton C25\"\nkey Enter\n"
      "expect \"POS 06\"\n"
      "snap list\n"
      "click left 300 189\n"
      "wait 0.3\n"
      "click left 300 189\n"
      "wait 0.3\n"
      "expect \"POS 08\"\n"
      "snap list_moved\n"
      "click left 252 189\n"
      "key Down\nkey Enter\nkey Down\nkey Enter\n"
      "snap marked\n"
      "key Esc\n"
      "type n\nkey Enter\n";
}

// The key script's part for MASKTEST HILFE: "L" in the first field, the click on the title
// field over the position list (the list stays, the field goes on), the first position's
// first value; F1 on the help text and the picture fields.
std::string help_script() {
  return
      "expect \"UEBERNAHME\"\n"
      "type L\n"
      "expect \"POS C\"\n"
      "snap positions\n"
      "mouse 300 343\n"
      "click left\n"
      "expect \"Programminformation\"\n"
      "snap info\n"
      "key Space\n"
      "snap info_closed\n"
      "key Down\n"
      "key Enter\n"
      "expect \"QUERKRAFT\"\n"
      "snap values\n"
      "key Down\nkey Enter\n"
      "expect \"MIT HILFETEXT\"\n"
      "key F1\n"
      "expect \"HILFE ZEILE ZWEI\"\n"
      "snap help\n"
      "key Space\n"
      "snap help_closed\n"
      "key Enter\n"
      "expect \"MIT BILD\"\n"
      "key F1\n"
      "wait 0.3\n"
      "snap picture\n"
      "key Space\n"
      "snap picture_closed\n"
      "key Enter\n";
}

// The help part's screens in the snapshots of help_script: the help text in the bottom window
// (rows 22 and 23 from column 2), and the mask's rows as they were once the program
// information, the help text and the picture (its window at rows 5-12 from column 10 covers
// the labels of rows 6 and 8) are closed.
void expect_help_screens(const std::filesystem::path& snaps) {
  const std::vector<std::string> help = rows_of(slurp(snaps / "help.txt"));
  ASSERT_GE(help.size(), 23u);
  EXPECT_EQ(help[21].substr(1, 16), "HILFE ZEILE EINS");
  EXPECT_EQ(help[22].substr(1, 16), "HILFE ZEILE ZWEI");
  const std::vector<std::string> help_closed = rows_of(slurp(snaps / "help_closed.txt"));
  ASSERT_GE(help_closed.size(), 23u);
  EXPECT_EQ(help_closed[21].find("HILFE"), std::string::npos) << help_closed[21];
  EXPECT_EQ(help_closed[5].substr(4, 13), "MIT HILFETEXT");
  // The information window, opened over the position list, leaves rows 1-23 as they were
  // (from WINDOW9.TMP); the list is still there.
  const std::vector<std::string> positions = rows_of(slurp(snaps / "positions.txt"));
  const std::vector<std::string> info_closed = rows_of(slurp(snaps / "info_closed.txt"));
  ASSERT_GE(positions.size(), 23u);
  ASSERT_GE(info_closed.size(), 23u);
  EXPECT_NE(positions[6].find("POS C"), std::string::npos) << positions[6];
  for (size_t r = 0; r < 23; ++r) EXPECT_EQ(info_closed[r], positions[r]) << "row " << r + 1;
  const std::vector<std::string> picture_closed = rows_of(slurp(snaps / "picture_closed.txt"));
  ASSERT_GE(picture_closed.size(), 23u);
  EXPECT_EQ(picture_closed[5].substr(4, 13), "MIT HILFETEXT");
  EXPECT_EQ(picture_closed[7].substr(4, 8), "MIT BILD");
}

class MasktestRun : public ::testing::Test {
 protected:
  MasktestRun() {
    c = tmp.mkdir("c");
    tmp.write("c/BCONF", bconf());
    tmp.write("c/STAPCOM", stapcom());
    tmp.write("c/STEUERN", L("1") + L("0") + L("0") + L("0") + L("0"));
    tmp.write("c/VERSV", std::string("0.90 01.01.1990") + "1.00a01.05.1996");
    tmp.write("c/MASKTEST.MSK", kMask);
    tmp.write("c/BILD.PLT", "IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU0,0;PD1000,1000;");
    for (const char* name : {"MASKTEST", "GRAFMODE", "PELVO"})
      tmp.write(std::string("c/") + name + ".EXE",
                std::string("KORVINE-PC PROGRAM ") + name + "\r\n");
    tmp.write("c/START.BAT", "GRAFMODE\r\nMASKTEST %1\r\n");
  }
  testsupport::Outcome run(const std::string& keys, const std::string& word = "",
                           const std::vector<std::string>& options = {}) {
    tmp.write("keys", keys);
    snaps = tmp.mkdir("snaps");
    std::vector<std::string> args = {"--drive", "C=" + c.string(), "--cd", "C",
                                     "--keys", (tmp.path() / "keys").string(),
                                     "--snap-dir", snaps.string(),
                                     "--printer", (tmp.path() / "printer").string(),
                                     "--log", (tmp.path() / "log").string(),
                                     "--clock", "1996-05-01 09:00:00"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("START");
    if (!word.empty()) args.push_back(word);
    const testsupport::Outcome out = testsupport::run_program(KORVINE_PC_TEST, args);
    if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
      std::filesystem::copy(snaps, keep,
                            std::filesystem::copy_options::overwrite_existing |
                                std::filesystem::copy_options::recursive);
    return out;
  }
  // A project of three positions (the second without results) with the result file of the
  // first, and the help index and text of MASKTEST with a help text and a picture record.
  void write_help_project() {
    tmp.write("c/NAMPR.TXT", L("C:\\PROJ\\"));
    tmp.write("c/PROJ/STEUERN", L("   1"));
    std::string positn;
    for (const char* name : {"POS A", "POS B", "POS C"})
      positn += std::string(name) + std::string(30 - std::string(name).size(), ' ');
    for (int k = 4; k <= 20; ++k) positn += std::string(16, 'x') + std::string(14, ' ');
    tmp.write("c/PROJ/POSITN", positn);
    auto plan = [](char results) {
      std::string r(400, ' ');
      r[6] = results;
      r.replace(366, 4, std::string("\x01\0\0\0", 4));
      return r;
    };
    tmp.write("c/PROJ/PLANN", plan('1') + plan('0') + plan('1'));
    tmp.write("c/PROJ/DAT0001.007", L("BIEGEMOMENT    M     12.500") + L("QUERKRAFT      Q      3.250"));
    runtime::HelpIndexRecord text{1, 2, std::string(12, ' '), 0, 0, 0, 0};
    runtime::HelpIndexRecord picture{0, 0, "BILD.PLT    ", 10, 5, 30, 8};
    tmp.write("c/MASKTEST.NUM", runtime::pack_help_index(text) + runtime::pack_help_index(picture));
    tmp.write("c/MASKTEST.HLP", runtime::pack_help_text("HILFE ZEILE EINS") +
                                    runtime::pack_help_text("HILFE ZEILE ZWEI"));
  }
  testsupport::TempDir tmp;
  std::filesystem::path c, snaps;
};

TEST_F(MasktestRun, MaskPrintCommandAndEnd) {
  const testsupport::Outcome out = run(
      "expect \"MASKENTEXT ZEILE EINS\"\n"
      "snap mask\n"
      "mouse 200 100\n"
      "click left\n");
  ASSERT_EQ(out.code, 0) << out.out << out.err;

  const std::string mask = slurp(snaps / "mask.txt");
  for (const char* text : {"MASKENTEXT ZEILE ZWEI", "FENSTER DER MASKE", "DRITTE ZEILE",
                           " HILFE=F1  ENDE=ESC ", "MASKTEST  V1.00a", "09:00:0"})
    EXPECT_NE(mask.find(text), std::string::npos) << text << "\n" << mask;

  // The commands the interpreter ran: the batch, the picture with the colour of colour number 15, the command.
  const std::string log = slurp(tmp.path() / "log");
  for (const char* line : {"GRAFMODE", "MASKTEST", "PELVO BILD.PLT 14",
                           "ECHO MASKTEST FERTIG>MASKTEST.OUT"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(slurp(c / "MASKTEST.OUT"), "MASKTEST FERTIG\r\n");

  // Two pages: header with page number, the captured titles, six and four lines.
  const std::string printed = slurp(tmp.path() / "printer");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  const std::string page1 = printed.substr(0, printed.find('\f'));
  EXPECT_NE(page1.find(L("      MASKTEST" + std::string(43, ' ') + "VERSION: 1.00a")),
            std::string::npos)
      << printed;
  EXPECT_NE(page1.find("PROJEKT: PROJEKT MASKTEST"), std::string::npos);
  EXPECT_NE(page1.find("SEITE:             1\r\n"), std::string::npos);
  EXPECT_NE(page1.find("POS:          POS-12\r\n"), std::string::npos);
  EXPECT_NE(page1.find(L("   NR      QUADRAT")), std::string::npos);
  EXPECT_NE(page1.find(L("          6           36")), std::string::npos);
  EXPECT_EQ(page1.find("          7           49"), std::string::npos);
  const std::string page2 = printed.substr(printed.find('\f') + 1);
  EXPECT_NE(page2.find("SEITE:             2\r\n"), std::string::npos);
  EXPECT_NE(page2.find(L("         10          100")), std::string::npos);

  // The files left: BCONF with the window of the picture in line 5 and the pointer where it
  // was clicked in line 32, everything else as it was (and a blank line 35); LPOSN made; no
  // CHAIN.BAT.
  std::string expected = bconf();
  expected.replace(expected.find("1 1 1 1 25 80"), 13, "51 13 75 6 25 80");
  expected.replace(expected.find(" 320  175"), 9, " 200  100");
  expected += "\r\n";  // the parameter file is written with at least 35 lines
  expected.insert(expected.size() - 2, " ");
  EXPECT_EQ(slurp(c / "BCONF"), expected);
  EXPECT_TRUE(std::filesystem::exists(c / "LPOSN"));
  EXPECT_FALSE(std::filesystem::exists(c / "CHAIN.BAT"));
}

TEST_F(MasktestRun, AMissingFileShowsTheErrorWindowAndEndsTheChain) {
  tmp.write("c/CHAIN.BAT", "STAT1\r\nCHAIN.BAT\r\n");
  const testsupport::Outcome out = run(
      "expect \"MASKENTEXT ZEILE EINS\"\n"
      "key Enter\n"
      "expect \"FEHLT.DAT\"\n"
      "snap fehler\n"
      "key Space\n",
      "FEHLT");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string shown = slurp(snaps / "fehler.txt");
  EXPECT_NE(shown.find("Fehler beim \xC3\x96" "ffnen von  FEHLT.DAT  - ERROR=     2"),
            std::string::npos)
      << shown;
  EXPECT_EQ(slurp(c / "CHAIN.BAT"), L(std::string(30, ' ')) + L(std::string(30, ' ')));
  EXPECT_EQ(slurp(tmp.path() / "printer"), "");
}

TEST_F(MasktestRun, TheFatalEndNamesTheNextProgram) {
  const testsupport::Outcome out = run("expect \"MASKENTEXT\"\nkey Enter\n", "KETTE");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(slurp(c / "CHAIN.BAT"),
            L("STAT2" + std::string(25, ' ')) + L("CHAIN.BAT" + std::string(21, ' ')));
}

// The mask of fields answered from a key script: numbers typed, a text, a position picked
// from the scrolling list after two clicks on its lower arrow, two materials marked with the
// keys and "N" for the yes/no answer; MASKTEST.TXT holds what was taken.
TEST_F(MasktestRun, FieldsAnsweredFromAKeyScript) {
  const testsupport::Outcome out = run(input_script(), "EINGABE");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(slurp(c / "MASKTEST.TXT"), L("GANZZAHL=42") + L("REELL=3.25") +
                                           L("EXPONENT=0.2500E+07") + L("TEXT=Beton C25") +
                                           L("LISTE=POS 08") + L("AUSWAHL=101") + L("JANEIN=N"));
}

// A key script that ends in the middle of a field: the run ends with the script's exit code
// and writes nothing.
TEST_F(MasktestRun, AScriptEndingInAFieldEndsTheRun) {
  const testsupport::Outcome out = run("expect \"GANZZAHL\"\ntype 4\n", "EINGABE");
  EXPECT_EQ(out.code, 66) << out.out << out.err;
  EXPECT_FALSE(std::filesystem::exists(c / "MASKTEST.TXT"));
}

// The same mask with the tablet in either protocol: the position is picked by the pen.
TEST_F(MasktestRun, FieldsAnsweredWithTheTablet) {
  for (const char* protocol : {"text", "binary"}) {
    std::string config = bconf();
    const std::string device = protocol[0] == 't' ? "1" : "2";
    config.replace(config.find("\r\n   0\r\n"), 8, "\r\n   " + device + "\r\n");
    tmp.write("c/BCONF", config);
    // Pixel (252, 174) is tablet point 2815, 2919: POS 05 in row 13.
    const testsupport::Outcome out = run(
        "expect \"GANZZAHL\"\n"
        "key Enter\nkey Enter\nkey Enter\nkey Enter\n"
        "expect \"POS 06\"\n"
        "tablet 2815 2919 1\nwait 0.1\ntablet 2815 2919 0\n"
        "expect \"POS 05\"\n"
        "key Esc\nkey Enter\n",
        "EINGABE", {"--tablet", protocol});
    ASSERT_EQ(out.code, 0) << protocol << out.out << out.err;
    EXPECT_EQ(slurp(c / "MASKTEST.TXT"),
              L("GANZZAHL=10") + L("REELL=1.50") + L("EXPONENT=0.1235E+04") + L("TEXT=MUSTER") +
                  L("LISTE=POS 05") + L("AUSWAHL=000") + L("JANEIN=J"))
        << protocol;
  }
}

// MASKTEST HILFE: "L" in a number field lists the positions of the project with results, Enter
// the values of the first, and the picked value ends the field; F1 shows a help text and a
// picture through PELVO; a click on the title field shows the program information.
TEST_F(MasktestRun, TakeOverHelpPictureAndProgramInformation) {
  write_help_project();
  const testsupport::Outcome out = run(help_script(), "HILFE");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string positions = slurp(snaps / "positions.txt");
  EXPECT_NE(positions.find("POS A"), std::string::npos) << positions;
  EXPECT_EQ(positions.find("POS B"), std::string::npos) << positions;  // no results
  EXPECT_NE(slurp(snaps / "values.txt").find("QUERKRAFT       =    3.250"), std::string::npos);
  expect_help_screens(snaps);
  const std::string info = slurp(snaps / "info.txt");
  EXPECT_NE(info.find("Version:1.00a/001"), std::string::npos) << info;
  EXPECT_NE(info.find("Library:  VORTIK.LIB"), std::string::npos) << info;
  const std::string log = slurp(tmp.path() / "log");
  EXPECT_NE(log.find("PELVO BILD.PLT 14"), std::string::npos) << log;
  EXPECT_EQ(rows_of(slurp(c / "BCONF"))[4], "10 12 39 5 25 80");
  EXPECT_TRUE(std::filesystem::exists(c / "WINDOW9.TMP"));
  EXPECT_EQ(slurp(c / "MASKTEST.TXT"),
            L("UEBERNAHME=  12.500") + L("HILFETEXT=   2.000") + L("BILD=   3.000"));
}

}  // namespace

namespace {

// The key script's part for the selection table of MASKTEST (40 lines, twelve rows from
// row 7, scroll bar in columns 58-59 from row 3 to row 19): Down to line 15, a click on the
// track below the thumb pages by eleven lines keeping the row, PgUp goes back to line 1,
// Down to line 40 and once more shows the end-of-window prompt, two clicks on the top arrow
// move the window back by two lines, Enter takes line 38.
std::string table_script() {
  std::string s =
      "expect \"PROFILTABELLE\"\n"
      "expect \"AKTUELLE ZEILE:   1\"\n"
      "snap table\n";
  for (int i = 0; i < 14; ++i) s += "key Down\n";
  s += "expect \"AKTUELLE ZEILE:  15\"\n"
       "snap table_down\n"
       "click left 460 231\n"
       "expect \"AKTUELLE ZEILE:  26\"\n"
       "snap table_paged\n"
       "key PgUp\n"
       "expect \"AKTUELLE ZEILE:   1\"\n";
  for (int i = 0; i < 40; ++i) s += "key Down\n";
  s += "expect \"[\xE2\x86\x93]\"\n"  // the prompt's down arrow, in UTF-8
       "snap table_end\n"
       "key Enter\n"
       "click left 460 35\n"
       "wait 0.3\n"
       "click left 460 35\n"
       "expect \"AKTUELLE ZEILE:  38\"\n"
       "snap table_back\n"
       "key Enter\n";
  return s;
}

// The rows 7-18 of a table snapshot: the numbers in the first column of the window.
std::vector<int> table_numbers(const std::string& snapshot) {
  std::vector<int> numbers;
  const std::vector<std::string> rows = rows_of(snapshot);
  for (size_t r = 6; r < 18 && r < rows.size(); ++r)
    numbers.push_back(std::atoi(rows[r].substr(11, 4).c_str()));
  return numbers;
}
std::vector<int> from(int first) {
  std::vector<int> v;
  for (int i = 0; i < 12; ++i) v.push_back(first + i);
  return v;
}

// MASKTEST TABELLE alone, walked with keys and mouse clicks.
TEST_F(MasktestRun, SelectionTableWithKeysAndClicks) {
  const testsupport::Outcome out = run(table_script(), "TABELLE");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(table_numbers(slurp(snaps / "table.txt")), from(1));
  EXPECT_EQ(table_numbers(slurp(snaps / "table_down.txt")), from(4));
  EXPECT_EQ(table_numbers(slurp(snaps / "table_paged.txt")), from(15));
  EXPECT_EQ(table_numbers(slurp(snaps / "table_end.txt")), from(29));
  EXPECT_EQ(table_numbers(slurp(snaps / "table_back.txt")), from(27));
  EXPECT_EQ(slurp(c / "MASKTEST.TXT"), L("TABELLE=38 HEB 840"));
}

// The selection table with the tablet as the pointer: the pen pressed on the thumb and moved
// to the track's last row shows the last twelve lines; held on the top arrow it scrolls back
// line by line until it is lifted, and stays there; Enter takes the current line, the first
// shown.
TEST_F(MasktestRun, SelectionTableThumbDraggedAndArrowHeldWithThePen) {
  std::string config = bconf();
  config.replace(config.find("\r\n   0\r\n"), 8, "\r\n   1\r\n");
  tmp.write("c/BCONF", config);
  // The pen held on the arrow: a "wait" is one step of the script, so the hold is made of
  // short ones, and the program reads the pen between them.
  std::string hold;
  for (int i = 0; i < 16; ++i) hold += "wait 0.05\n";
  // Tablet points of column 58 and of rows 4 (the thumb), 18 (the track's last row) and 3
  // (the top arrow).
  const testsupport::Outcome out = run(
      "expect \"AKTUELLE ZEILE:   1\"\n"
      "tablet 3140 3280 0\nwait 0.2\n"
      "tablet 3140 3280 1\nwait 0.2\n"
      "tablet 3140 3000 1\nwait 0.1\n"
      "tablet 3140 2718 1\nwait 0.2\n"
      "tablet 3140 2718 0\n"
      "expect \"AKTUELLE ZEILE:  29\"\n"
      "snap dragged\n"
      "tablet 3140 3320 1\n" + hold +
      "tablet 3140 3320 0\nwait 0.5\n"
      "snap held\n"
      "wait 1\n"
      "snap later\n"
      "key Enter\n",
      "TABELLE", {"--tablet", "text"});
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_EQ(table_numbers(slurp(snaps / "dragged.txt")), from(29));
  const std::vector<int> held = table_numbers(slurp(snaps / "held.txt"));
  ASSERT_FALSE(held.empty());
  const int first = held.front();
  EXPECT_EQ(held, from(first));
  EXPECT_GE(29 - first, 5);  // far more than one click's line
  EXPECT_GE(first, 2);       // let go before the top
  EXPECT_EQ(table_numbers(slurp(snaps / "later.txt")), held);
  const std::string current = "AKTUELLE ZEILE:" + runtime::write_integer(first, 4);
  EXPECT_NE(slurp(snaps / "held.txt").find(current), std::string::npos) << current;
  EXPECT_EQ(slurp(c / "MASKTEST.TXT"),
            L("TABELLE=" + std::to_string(first) + " HEB " + std::to_string(80 + 20 * first)));
}

// MASKTEST ALLES: every screen of the program from one key script: the fields with their
// scrolling list and multiple choice, the take-over picker, the help text, the picture, the
// program information, the selection table, then mask 1 with its picture, the printed pages,
// the command and the end.
TEST_F(MasktestRun, EveryScreenFromOneKeyScript) {
  write_help_project();
  const testsupport::Outcome out =
      run(input_script() + "expect \"UEBERNAHME\"\nsnap cleared\n" + help_script() +
              table_script() +
              "expect \"MASKENTEXT ZEILE EINS\"\n"
              "snap mask\n"
              "mouse 200 100\n"
              "click left\n",
          "ALLES");
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  // Each part's screen is drawn on a cleared work area.
  const std::vector<std::string> cleared = rows_of(slurp(snaps / "cleared.txt"));
  ASSERT_GE(cleared.size(), 24u);
  for (int r : {5, 7, 16, 20})  // rows of the fields before
    EXPECT_EQ(cleared[size_t(r - 1)].find_first_not_of(' ', 1), std::string::npos) << r;
  EXPECT_EQ(table_numbers(slurp(snaps / "table_paged.txt")), from(15));
  const std::string mask = slurp(snaps / "mask.txt");
  EXPECT_NE(mask.find("FENSTER DER MASKE"), std::string::npos) << mask;
  EXPECT_EQ(mask.find("PROFILTABELLE"), std::string::npos) << mask;
  EXPECT_NE(slurp(snaps / "info.txt").find("Version:1.00a/001"), std::string::npos);
  EXPECT_NE(slurp(snaps / "positions.txt").find("POS C"), std::string::npos);
  expect_help_screens(snaps);

  EXPECT_EQ(slurp(c / "EINGABE.TXT"), L("GANZZAHL=42") + L("REELL=3.25") +
                                          L("EXPONENT=0.2500E+07") + L("TEXT=Beton C25") +
                                          L("LISTE=POS 08") + L("AUSWAHL=101") + L("JANEIN=N"));
  EXPECT_EQ(slurp(c / "HILFE.TXT"),
            L("UEBERNAHME=  12.500") + L("HILFETEXT=   2.000") + L("BILD=   3.000"));
  EXPECT_EQ(slurp(c / "TABELLE.TXT"), L("TABELLE=38 HEB 840"));
  EXPECT_FALSE(std::filesystem::exists(c / "MASKTEST.TXT"));
  EXPECT_TRUE(std::filesystem::exists(c / "WINDOW9.TMP"));
  EXPECT_EQ(slurp(c / "MASKTEST.OUT"), "MASKTEST FERTIG\r\n");
  const std::string log = slurp(tmp.path() / "log");
  const size_t help_picture = log.find("PELVO BILD.PLT 14");
  ASSERT_NE(help_picture, std::string::npos) << log;
  EXPECT_NE(log.find("PELVO BILD.PLT 14", help_picture + 1), std::string::npos) << log;  // mask 1
  EXPECT_NE(log.find("ECHO MASKTEST FERTIG>MASKTEST.OUT"), std::string::npos) << log;
  const std::string printed = slurp(tmp.path() / "printer");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_NE(printed.find(L("         10          100")), std::string::npos) << printed;
  // BCONF: line 5 holds the window of the last picture (mask 1's), line 32 the pointer.
  const std::vector<std::string> config = rows_of(slurp(c / "BCONF"));
  ASSERT_GE(config.size(), 32u);
  EXPECT_EQ(config[4], "51 13 75 6 25 80");
  EXPECT_EQ(config[31], " 200  100");
}

}  // namespace
