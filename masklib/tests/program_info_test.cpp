/*
 * Opens the program information window and checks its text cell by cell, both while it waits and
 * after it has closed. The fixture supplies the program's name and version, the project texts and
 * a data path, from which the window derives station and area. A release text has to be stored
 * first, because without one the call returns with the screen untouched.
 */
#include "masklib/program_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masklib/field_drawing.h"
#include "masklib/print_header_file.h"
#include "masklib/tests/editor_fixture.h"

namespace masklib {
namespace {

class ProgramInfoTest : public testing::EditorTest {
 protected:
  // Drive D gets a directory of its own, apart from the working one. Only the first line of $.NAM
  // appears in the window, as the name of area 05.
  ProgramInfoTest() {
    machine.dos().map_drive('D', data.path());
    data.write("KORVINE/05/$.NAM", "Hochbau Nord\r\nzweite Zeile\r\n");
    ctx.identity.info_name = "STATIK DER TRAEGER";
    ctx.identity.info_version = "2.30 ";
    ctx.position.text1 = "Projekt Eins";
    ctx.position.text2 = "POS 12";
    ctx.position.text4 = "zweite Projektzeile";
    set_header_line(ctx, 2, 0, "D:\\KORVINE\\05\\D1\\");
  }
  testsupport::TempDir data;
};

TEST_F(ProgramInfoTest, WithoutAReleaseTextNothingIsShown) {
  const std::vector<std::string> before = text();
  show_program_information(ctx, "002  ");
  EXPECT_TRUE(waiting_screen.empty());
  EXPECT_EQ(text(), before);
  EXPECT_FALSE(dir.exists("WINDOW9.TMP"));
}

TEST_F(ProgramInfoTest, TheWindowShowsTheProgramAndPutsTheRowsBack) {
  std::string release = "001  ";
  release_text(ctx, release, 1);
  std::string got;
  get_release_text(ctx, got);
  EXPECT_EQ(got, "001  ");
  // Puts text where the window will lie, so that a failure to restore the rows would show.
  write_text_at(ctx, 1, 2, 12, 14, 20, "UNTER DEM FENSTER   ", 0);
  const std::vector<std::string> before = text();
  at(0, [this](platform::Machine&) { snapshot("program_information"); });
  show_program_information(ctx, "002  ");
  ASSERT_FALSE(waiting_screen.empty());
  // Rows and columns count from 1. This lambda hides the fixture's function of the same name, so
  // anything scheduled for the wait has to be set up above it.
  const auto at = [&](int row, int column, int length) {
    return waiting_screen[size_t(row - 1)].substr(size_t(column - 1), size_t(length));
  };
  EXPECT_EQ(at(9, 30, 19), "Programminformation");
  EXPECT_EQ(at(11, 12, 28), "Programm: STATIK DER TRAEGER");
  EXPECT_EQ(at(11, 51, 17), "Version:2.30 /001");
  EXPECT_EQ(at(12, 12, 20), "Library:  VORTIK.LIB");
  EXPECT_EQ(at(12, 59, 9), " 2.1 /002");
  EXPECT_EQ(at(14, 12, 12), "Station:  D:");
  EXPECT_EQ(at(15, 20, 16), "05: Hochbau Nord");
  EXPECT_EQ(at(17, 22, 6), "POS 12");
  EXPECT_EQ(at(18, 22, 12), "Projekt Eins");
  EXPECT_EQ(at(19, 22, 19), "zweite Projektzeile");
  // The rows under the window are back; the last row keeps the clock the wait showed.
  std::vector<std::string> after = text();
  EXPECT_EQ(after[24].substr(61, 8), "14:05:09");
  after[24] = before[24];
  EXPECT_EQ(after, before);
  EXPECT_TRUE(dir.exists("WINDOW9.TMP"));
  EXPECT_EQ(ctx.identity.info_station, "D:   ");
  EXPECT_EQ(ctx.identity.info_area, "05");
}

TEST_F(ProgramInfoTest, StationAndAreaComeFromTheDataPath) {
  struct Case {
    std::string path, station, area;
  };
  const Case cases[] = {
      {"D:\\KORVINE\\05\\D1\\", "D:   ", "05"},
      {"D:\\KORVINE\\5\\D1\\", "D:   ", "5"},
      {"NOPATH", "old  ", "9"},  // no backslash: the last values stay
      {"STATION7\\A1\\", "STATI", "A1"},
  };
  // The station is the text before the first backslash, padded or cut to five characters: "D:"
  // becomes "D:   " and "STATION7" becomes "STATI". Both results start with old values to show
  // that a path without a backslash changes neither.
  for (const Case& c : cases) {
    std::string station = "old  ", area = "9";
    station_and_area(c.path, station, area);
    EXPECT_EQ(station, c.station) << c.path;
    EXPECT_EQ(area, c.area) << c.path;
  }
}

}  // namespace
}  // namespace masklib
