// The calculation path of the suite run headless from MENUTEST.BAT: a new position, a
// calculation of two marked positions handed through CHAIN.BAT to the batch calculation's
// stand-in STAPEL, which writes the results, prints them and hands back to MENUTEST.BAT; the
// result output of the new position handed to the output program's stand-in AUSG, which
// prints it and hands back; the menu then ends the chain.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devices/pointer_shapes.h"
#include "projshell/tests/fixture/project_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

using testsupport::slurp;

std::string padded30(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

// The pixels of a PNG snapshot as 0xRRGGBB, row by row; empty when it cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture read_png(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
  return picture;
}

// The colours of the arrow pointer's own pixels (its outline and fill masks) with the top-left
// corner at (x, y) of the picture.
std::vector<uint32_t> arrow_pixels(const Picture& picture, int x, int y) {
  const devices::PointerShape& arrow = devices::kPointerShapes[0];
  std::vector<uint32_t> pixels;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if ((arrow.outline[size_t(row)] | arrow.fill[size_t(row)]) & (0x8000 >> col))
        pixels.push_back(picture.at(x + col, y + row));
  return pixels;
}

// The programs and the suite's batch files on drive C: the menu program (started by the line
// menu), then whatever CHAIN.BAT names; START ends the chain.
void put_suite(testsupport::TempDir& tmp, const std::string& menu) {
  for (const char* program : {"MENUTEST", "STAPEL", "AUSG"})
    tmp.write(std::string("c/KORVINE/") + program + ".EXE",
              std::string("KORVINE-PC PROGRAM ") + program + "\r\n");
  tmp.write("c/KORVINE/MENUTEST.BAT", "@ECHO OFF\r\n" + menu + "\r\nCHAIN\r\n");
  tmp.write("c/KORVINE/START.BAT", "@ECHO OFF\r\nECHO ENDE DER KETTE\r\n");
}

TEST(MenutestCalculationRun, NewPositionCalculatedAndOutputThroughChainBatch) {
  testsupport::TempDir tmp;
  const std::filesystem::path c = tmp.mkdir("c");
  projshell::testing::FixtureProject project;
  project.positions = {{2, "DECKE 2", "F.082", false}};
  projshell::testing::build_fixture_project(c, project);
  put_suite(tmp, "MENUTEST KEINE");
  tmp.write("keys",
            "expect \"H A U P T M E N U E\"\n"
            "type 1\n"
            "expect \"NEUE POSITION\"\n"
            "type WAND 1\nkey Enter\n"
            "expect \"Projekt\"\n"
            "key Enter\nkey Enter\nkey Enter\n"
            "expect \"H A U P T M E N U E\"\n"
            "type 4\n"
            "expect \"Liste der zu berechnenden Positionen\"\n"
            "type *\nkey Enter\n"
            "expect \"Positions-Auswahl\"\n"
            "snap choice\n"
            // Both lines marked; ESC takes the marks.
            "key Enter\nkey Enter\nkey Esc\n"
            "expect \"AUSGABE DER BERECHNUNG\"\n"
            // Printer without input data, no page numbers, the continue key.
            "type 3\ntype N\nkey Enter\n"
            "snap output\n"
            "key Enter\n"
            "expect \"H A U P T M E N U E\"\n"
            "snap back\n"
            // The result output of the position calculated (proposed), on the printer.
            "type 6\n"
            "expect \"AUSGABE DER ERGEBNISSE\"\n"
            "key Enter\nkey Enter\n"
            "expect \"auf Drucker\"\n"
            "type 3\ntype N\nkey Enter\n"
            "snap results\n"
            "key Enter\n"
            "expect \"H A U P T M E N U E\"\n"
            "key Esc\n");
  const std::filesystem::path snaps = tmp.mkdir("snaps"), printer = tmp.path() / "printer";
  const testsupport::Outcome out = testsupport::run_program(
      KORVINE_PC_TEST,
      {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE",
       "--keys", (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--printer",
       printer.string(), "--clock", "1996-05-01 09:00:00", "MENUTEST.BAT"});
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
    std::filesystem::copy(snaps, keep,
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);

  const std::string choice = slurp(snaps / "choice.txt");
  EXPECT_NE(choice.find("WAND 1"), std::string::npos) << choice;
  EXPECT_NE(choice.find("DECKE 2"), std::string::npos) << choice;
  EXPECT_NE(slurp(snaps / "output.txt").find("OHNE EINGABEDATEN   3"), std::string::npos);

  // The calculation list and the work list the shell handed over.
  const std::string stap = slurp(c / "KORVINE/STAP");
  ASSERT_EQ(stap.size(), 60u * 36u);
  EXPECT_EQ(stap.substr(0, 36), "WAND 1          F.078   1           ");
  EXPECT_EQ(stap.substr(36, 36), "DECKE 2         F.082   2           ");
  // The work list of the result output, the last hand-over: the result file of position 1 in
  // the project directory, and the start batch to come back to.
  const std::string arbi = slurp(c / "KORVINE/ARBI");
  EXPECT_NE(arbi.find("\r\nWAND 1          \r\nDAT0001.001\r\n"), std::string::npos) << arbi;
  EXPECT_NE(arbi.find("\r\nDAT0001.003\r\n"), std::string::npos) << arbi;
  EXPECT_NE(arbi.find("\r\nC:\\KORVINE\\1\\D1\\\r\nMENUTEST.BAT\r\n"), std::string::npos)
      << arbi;

  // STAPEL: the results, the positions marked calculated, the printed lines.
  const std::filesystem::path d = c / "KORVINE/1/D1";
  EXPECT_EQ(slurp(d / "DAT0001.003"), "STAPEL ERGEBNIS WAND 1\r\n");
  EXPECT_EQ(slurp(d / "DAT0002.003"), "STAPEL ERGEBNIS DECKE 2\r\n");
  const std::string plann = slurp(d / "PLANN");
  EXPECT_EQ(plann.substr(2, 1), "1") << "position 1 calculated";
  // STAPEL's lines, then AUSG's page of the result output.
  EXPECT_EQ(slurp(printer),
            "ERGEBNIS POSITION WAND 1\r\nERGEBNIS POSITION DECKE 2\r\n"
            "AUSGABE WAND 1\r\nSTAPEL ERGEBNIS WAND 1\r\n");

  EXPECT_NE(slurp(snaps / "results.txt").find("OHNE EINGABEDATEN   3"), std::string::npos);

  // The menu came back through CHAIN.BAT and ESC ended the chain at the start batch.
  EXPECT_NE(slurp(snaps / "back.txt").find("BERECHNUNG                4"), std::string::npos);
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"),
            padded30("START") + "\r\n" + padded30("START") + "\r\n");
  EXPECT_NE(out.out.find("ENDE DER KETTE"), std::string::npos) << out.out;
}

// As a person runs it: the launcher's default mouse; the positions marked by clicks on their
// lines of the library list.
TEST(MenutestCalculationRun, PositionsMarkedWithTheMouse) {
  testsupport::TempDir tmp;
  const std::filesystem::path c = tmp.mkdir("c");
  projshell::testing::FixtureProject project;
  project.positions = {{1, "WAND 1", "F.078", false}, {2, "DECKE 2", "F.082", false},
                       {3, "DACH 3", "F.078", false}};
  projshell::testing::build_fixture_project(c, project);
  tmp.write("c/KORVINE/MENUTEST.EXE", "KORVINE-PC PROGRAM MENUTEST\r\n");
  tmp.write("keys",
            "expect \"H A U P T M E N U E\"\n"
            "type 4\n"
            "expect \"Liste der zu berechnenden Positionen\"\n"
            "type *\nkey Enter\n"
            "expect \"Positions-Auswahl\"\n"
            // The lines of WAND 1 and DACH 3 (rows 9 and 11 from column 58).
            "click left 500 119\n"
            "click left 500 147\n"
            "snap marked\n"
            "key Esc\n"
            // The pointer still rests on " MIT  EINGABEDATEN   4 ": that answer is taken, the
            // page numbering and the first page follow.
            "expect \"Seitenz\"\n"
            "snap output\n"
            "key Enter\nkey Enter\nkey Enter\n");
  const std::filesystem::path snaps = tmp.mkdir("snaps");
  const testsupport::Outcome out = testsupport::run_program(
      KORVINE_PC_TEST, {"--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE",
                        "--keys", (tmp.path() / "keys").string(), "--snap-dir", snaps.string(),
                        "MENUTEST"});
  if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
    std::filesystem::copy(snaps, keep,
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  const std::string stap = slurp(c / "KORVINE/STAP");
  ASSERT_EQ(stap.size(), 60u * 36u);
  EXPECT_EQ(stap.substr(0, 25), "WAND 1          F.078   1");
  EXPECT_EQ(stap.substr(36, 25), "DACH 3          F.078   3");
  EXPECT_EQ(stap.substr(72, 4), "xxxx");
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT").substr(0, 6), "STAPEL");
  EXPECT_NE(slurp(snaps / "output.txt").find("Seitenz"), std::string::npos);
  // A printer answer: output mode 0 in line 4 of the environment lines.
  const std::string env = slurp(c / "KORVINE/STAPCOM");
  size_t at = 0;
  for (int line = 1; line < 4 && at != std::string::npos; ++line) at = env.find("\r\n", at) + 2;
  EXPECT_EQ(env.substr(at, 16), "0" + std::string(13, ' ') + "\r\n") << env;
}

// As a person runs it with the launcher's default mouse: the result output's name "*" opens
// the library list; a click beside it brings back the name the dialog proposed and the dialog
// waits at its continue key; Up, "*" again, and a click on another position's line takes that
// position, which the output program's stand-in AUSG prints through CHAIN.BAT.
TEST(MenutestCalculationRun, ResultPositionChosenWithTheMouse) {
  testsupport::TempDir tmp;
  const std::filesystem::path c = tmp.mkdir("c");
  projshell::testing::FixtureProject project;
  project.positions = {{1, "WAND 1", "F.078", true}, {2, "DECKE 2", "F.078", true},
                       {3, "DACH 3", "F.078", true}};
  projshell::testing::build_fixture_project(c, project);
  // The last position worked on, which the result output proposes.
  tmp.write("c/KORVINE/1/D1/LPOSN", "   3\r\nDACH 3          \r\n \r\n \r\nF.078\r\n");
  tmp.write("c/KORVINE/1/D1/DAT0002.003", "ERGEBNIS DECKE 2\r\n");
  put_suite(tmp, "MENUTEST");  // with its pointer: no "KEINE"
  tmp.write("keys",
            "expect \"H A U P T M E N U E\"\n"
            "type 6\n"
            "expect \"AUSGABE DER ERGEBNISSE\"\n"
            "type *\nkey Enter\n"
            "expect \"Positions-Auswahl\"\n"
            "snap list\n"
            // Beside the list (column 20, row 20).
            "click left 156 273\n"
            "expect \"Position       DACH 3\"\n"
            "snap beside\n"
            "key Up\n"
            "type *\nkey Enter\n"
            "expect \"Positions-Auswahl\"\n"
            // The line of DECKE 2 (row 10 from column 60); then the pointer goes aside, off
            // the output dialog's keys.
            "click left 500 133\n"
            "expect \"Position       DECKE 2\"\n"
            "mouse 156 273\n"
            "snap chosen\n"
            "key Enter\n"
            "expect \"auf Drucker\"\n"
            "type 3\ntype N\nkey Enter\nkey Enter\n"
            "expect \"H A U P T M E N U E\"\n"
            "snap back\n"
            "key Esc\n");
  const std::filesystem::path snaps = tmp.mkdir("snaps"), printer = tmp.path() / "printer";
  const testsupport::Outcome out = testsupport::run_program(
      KORVINE_PC_TEST,
      {"--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE", "--keys",
       (tmp.path() / "keys").string(), "--snap-dir", snaps.string(), "--printer",
       printer.string(), "--clock", "1996-05-01 09:00:00", "MENUTEST.BAT"});
  if (const char* keep = std::getenv("KORVINE_SNAP_DIR"))
    std::filesystem::copy(snaps, keep,
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
  ASSERT_EQ(out.code, 0) << out.out << out.err;

  // Each click took the list off the screen and put its name into the field.
  const std::string list = slurp(snaps / "list.txt"), beside = slurp(snaps / "beside.txt"),
                    chosen = slurp(snaps / "chosen.txt");
  EXPECT_NE(list.find("DECKE 2"), std::string::npos) << list;
  for (const std::string* screen : {&beside, &chosen})
    EXPECT_EQ(screen->find("Positions-Auswahl"), std::string::npos) << *screen;
  EXPECT_NE(beside.find("    Position       DACH 3         _"), std::string::npos) << beside;
  EXPECT_NE(chosen.find("    Position       DECKE 2        _"), std::string::npos) << chosen;
  // The pointer moved aside from the line it clicked and left no picture of itself there: the
  // pointer's pixels at the click differ from those where it now rests.
  const Picture picture = read_png(snaps / "chosen.png");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  EXPECT_NE(arrow_pixels(picture, 500, 133), arrow_pixels(picture, 156, 273));

  // The hand-over names the position clicked: its name, number, result file and project.
  const std::string arbi = slurp(c / "KORVINE/ARBI");
  EXPECT_NE(arbi.find("\r\n   2\r\n   1\r\n"), std::string::npos) << arbi;
  EXPECT_NE(arbi.find("\r\nDECKE 2         \r\nDAT0002.001\r\n"), std::string::npos) << arbi;
  EXPECT_NE(arbi.find("\r\nDAT0002.003\r\nDAT0002.002\r\nDAT0002.\r\nC:\\KORVINE\\1\\D1\\\r\n"
                      "MENUTEST.BAT\r\n"),
            std::string::npos)
      << arbi;
  EXPECT_EQ(slurp(printer), "AUSGABE DECKE 2\r\nERGEBNIS DECKE 2\r\n");
  EXPECT_EQ(slurp(c / "KORVINE/1/D1/LPOSN").substr(0, 22), " 2\r\nDECKE 2         \r\n");
  // AUSG handed back to the menu, whose ESC ended the chain at the start batch.
  EXPECT_NE(slurp(snaps / "back.txt").find("BERECHNUNG                4"), std::string::npos);
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"),
            padded30("START") + "\r\n" + padded30("START") + "\r\n");
  EXPECT_NE(out.out.find("ENDE DER KETTE"), std::string::npos) << out.out;
}

// A hand-over without its calculation list: STAPEL names the file and ends the chain with two
// blank lines in CHAIN.BAT (else the batch file would start it again and again); the project
// stays as it was.
TEST(MenutestCalculationRun, BatchCalculationWithoutItsListWritesNothing) {
  testsupport::TempDir tmp;
  const std::filesystem::path c = tmp.mkdir("c");
  projshell::testing::build_fixture_project(c, {});
  tmp.write("c/KORVINE/STAPEL.EXE", "KORVINE-PC PROGRAM STAPEL\r\n");
  tmp.write("c/KORVINE/CHAIN.BAT", "before\r\n");
  std::string arbi;
  for (int i = 1; i <= 20; ++i)
    arbi += (i == 18 ? "C:\\KORVINE\\1\\D1\\" : i == 19 ? "MENUTEST.BAT" : "") + std::string("\r\n");
  tmp.write("c/KORVINE/ARBI", arbi);
  const std::string plann = slurp(c / "KORVINE/1/D1/PLANN");
  const std::filesystem::path snaps = tmp.mkdir("snaps");
  const testsupport::Outcome out = testsupport::run_program(
      KORVINE_PC_TEST,
      {"--mouse", "none", "--drive", "C=" + c.string(), "--cd", "C", "--dir", "C=\\KORVINE",
       "--snap-dir", snaps.string(), "STAPEL"});
  EXPECT_NE(out.code, 0) << out.out << out.err;
  const std::string screen = slurp(snaps / "final.txt");
  EXPECT_NE(screen.find("STAP:"), std::string::npos) << screen;
  EXPECT_EQ(slurp(c / "KORVINE/CHAIN.BAT"), padded30("") + "\r\n" + padded30("") + "\r\n");
  EXPECT_EQ(slurp(c / "KORVINE/1/D1/PLANN"), plann);
  EXPECT_FALSE(std::filesystem::exists(c / "KORVINE/STAP"));
}

}  // namespace
