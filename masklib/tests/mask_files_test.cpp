#include "masklib/mask_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "masklib/program_start.h"
#include "masklib/table_window.h"
#include "masklib/tests/mask_fixture.h"

namespace masklib {
namespace {

using testing::bconf_text;
using testing::MaskTest;

// Mask 1 holds a block of every kind (and one of an unknown kind); mask 2 follows it.
const char* const kMaskFile =
    "VORSPANN\r\n"
    "#\r\n"
    "    2\r\n"
    "    1\r\n"
    " 3 1 1 20\r\n"
    "ANDERE MASKE\r\n"
    "#\r\n"
    "    1\r\n"
    "    1\r\n"
    " 2 5 2 30\r\n"
    "Erste Zeile des Textes\r\n"
    "Zweite Zeile\r\n"
    "X\r\n"
    "    2*\r\n"
    " 5 10 3 30 0 0\r\n"
    " FENSTERZEILE EINS\r\n"
    " FENSTERZEILE ZWEI\r\n"
    " FENSTERZEILE DREI\r\n"
    "X\r\n"
    "    4\r\n"
    " 0 0 2\r\n"
    " 10 10 10 40 0 0 0 0 4 1\r\n"
    " 11 10 12 40 0 0 0 0 3 4\r\n"
    "X\r\n"
    "    5\r\n"
    " 7 8 2 20 3 4 5\r\n"
    " LISTE A\r\n"
    " LISTE B\r\n"
    "X\r\n"
    "    3\r\n"
    " 0 0 1 0 0 2 3 4 5\r\n"
    "ECHO HALLO\r\n"
    "X\r\n"
    "    9\r\n"
    " 20 1 1 20\r\n"
    "NICHT GEZEIGT\r\n"
    "#\r\n"
    "    4\r\n";

class MaskFilesTest : public MaskTest {
 protected:
  void SetUp() override {
    dir.write("BCONF", bconf_text());
    read_bconf(ctx, 0);
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
  }
  std::vector<std::string> log;
};

TEST_F(MaskFilesTest, EveryBlockKindIsDrawnOrKept) {
  dir.write("TEST.MSK", kMaskFile);
  load_mask(ctx, "TEST    .MSK", 1);
  snapshot("mask_every_block");

  EXPECT_EQ(cells(2, 5, 26), "Erste Zeile des Textes");
  EXPECT_EQ(cells(3, 5, 16), "Zweite Zeile");
  EXPECT_EQ(cells(5, 11, 27), "FENSTERZEILE EINS");
  EXPECT_EQ(cells(7, 11, 27), "FENSTERZEILE DREI");
  EXPECT_EQ(text()[19].find("NICHT"), std::string::npos);  // the unknown kind draws nothing
  // Kind 4: a line in colour 4 from the anchor of (10, 10) to that of (10, 40).
  EXPECT_EQ(pixel(9 * 8 + 4 + 100, 9 * 14 + 6), ctx.screen.colour[4]);
  // Kind 2 was marked: it is the current mask.
  EXPECT_EQ(get_mask_value(ctx, 1), 5);
  EXPECT_EQ(get_mask_value(ctx, 4), 30);
  EXPECT_EQ(get_mask_line(ctx, 2).substr(0, 18), " FENSTERZEILE ZWEI");
  EXPECT_EQ(get_mask_value(ctx, 0), 0);
  EXPECT_EQ(get_mask_value(ctx, 16), 0);
  EXPECT_EQ(get_mask_line(ctx, 25), std::string(80, ' '));
  // Kind 5: list 1 with H5, H2, H1, H3, H4, -, H6, H7 and its lines.
  EXPECT_EQ(ctx.lists.value[0][1], 3);
  EXPECT_EQ(ctx.lists.value[1][1], 8);
  EXPECT_EQ(ctx.lists.value[2][1], 7);
  EXPECT_EQ(ctx.lists.value[7][1], 5);
  EXPECT_EQ(ctx.lists.text[2][1].substr(0, 8), " LISTE B");
  // Kind 3: the window went into line 5 of BCONF, then the command ran.
  EXPECT_NE(dir.read("BCONF").find("\r\n4 -10 -64 3 10 11\r\n"), std::string::npos);
  EXPECT_NE(std::find(log.begin(), log.end(), "ECHO HALLO"), log.end());
  EXPECT_FALSE(ctx.files.is_open(31));
}

TEST_F(MaskFilesTest, MissingAndDamagedMasksAreShownAndTheScreenRestored) {
  struct Case {
    std::string file;
    int32_t number;
    std::string message;
  };
  const std::string damaged_kind = std::string(kMaskFile).replace(
      std::string(kMaskFile).find("    4\r\n 0 0 2"), 5, "  VIER");
  const std::string cut = std::string(kMaskFile).substr(0, std::string(kMaskFile).find(" LISTE B"));
  const Case cases[] = {
      {kMaskFile, 3, "    Maskennummer   3 in TEST    .MSK nicht gefunden!    "},
      {"#\r\n  ZWEI\r\n", 1, " Lesefehler in TEST    .MSK Nr.:   1/  0 - ERROR=   100 "},
      {damaged_kind, 1, " Lesefehler in TEST    .MSK Nr.:   1/ 16 - ERROR=   100 "},
      // A block that promises more lines than the file holds.
      {cut, 1, "    Maskennummer   1 in TEST    .MSK nicht gefunden!    "},
  };
  for (const Case& c : cases) {
    dir.write("TEST.MSK", c.file);
    load_mask(ctx, "TEST    .MSK", 99);  // draws nothing, shows the message
    const std::vector<std::string> before = text();
    press(' ');
    load_mask(ctx, "TEST    .MSK", c.number);
    EXPECT_TRUE(machine.keyboard().empty()) << c.message;
    // The message was on the screen while the loader waited; afterwards the screen is back.
    EXPECT_EQ(text()[14], before[14]) << c.message;
    EXPECT_EQ(c.message.size(), 56u);
  }
  // The message texts themselves.
  EXPECT_EQ(mask_not_found_text("TEST    .MSK", 3), cases[0].message);
  EXPECT_EQ(mask_read_error_text("TEST    .MSK", 1, 16, 100), cases[2].message);
  EXPECT_EQ(mask_open_error_text("TEST    .MSK", 2),
            "  Fehler beim \x99" "ffnen von TEST    .MSK   - ERROR=     2  ");
}

TEST_F(MaskFilesTest, TheMessageWindowShowsTheTextWhileItWaits) {
  dir.write("TEST.MSK", kMaskFile);
  std::vector<std::string> shown;
  machine.set_idle_handler([&] {
    if (shown.empty()) {
      shown = text();
      press(' ');
    }
  });
  load_mask(ctx, "TEST    .MSK", 3);
  machine.set_idle_handler(nullptr);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[14].substr(12, 56), mask_not_found_text("TEST    .MSK", 3));
}

TEST_F(MaskFilesTest, TheTableWindowBlockDrawsTheWindowOfTheMarkedBlock) {
  // A block of an unknown kind marked "*" describes the table: rows from 4, column 10, two
  // header lines (the first is the title), width 40, 8 rows raised and lowered, title box at
  // offset 3 with 6 characters; the kind-6 block draws it.
  dir.write("TEST.MSK",
            "#\r\n    1\r\n    7*\r\n 4 10 2 40 1108 3 6 0\r\n TITEL\r\nSPALTE A  SPALTE B\r\n"
            "X\r\n    6\r\n 0\r\n#\r\n");
  load_mask(ctx, "TEST    .MSK", 1);
  snapshot("mask_table_window");
  EXPECT_EQ(get_mask_value(ctx, 5), 8);  // the additions are taken out
  const TableState& t = ctx.table;
  EXPECT_EQ(std::vector<int32_t>({t.visible_rows, t.bar_column, t.base_row, t.bar_top,
                                  t.bar_bottom, t.text_column, t.text_width}),
            std::vector<int32_t>({8, 48, 7, 3, 17, 12, 35}));
  EXPECT_EQ(cells(6, 11, 28), "SPALTE A  SPALTE B");
  // The scroll bar: arrows at the bar's top and bottom rows, the thumb below the top arrow.
  EXPECT_EQ(cells(3, 48, 48), "\x18");
  EXPECT_EQ(cells(17, 48, 48), "\x19");
  EXPECT_EQ(cells(4, 48, 48), "\xfe");
  // A second table window of the same mask no longer raises or lowers the frame.
  show_table_rows(ctx, -1);
  EXPECT_EQ(ctx.table.bar_top, 4);
  EXPECT_EQ(ctx.table.bar_bottom, 16);
}

TEST_F(MaskFilesTest, ABlockOfThirtyLinesReadsTwentyFour) {
  std::string file = "#\r\n    1\r\n    1\r\n 1 1 30 10\r\n";
  for (int i = 1; i <= 24; ++i) file += "Z" + std::to_string(i) + "\r\n";
  file += "#\r\n";  // the 25th text line is taken as the separator
  dir.write("TEST.MSK", file);
  load_mask(ctx, "TEST    .MSK", 1);
  EXPECT_TRUE(machine.keyboard().empty());
  EXPECT_EQ(get_mask_value(ctx, 3), 24);
  EXPECT_EQ(get_mask_line(ctx, 24).substr(0, 3), "Z24");
  EXPECT_EQ(cells(24, 1, 3), "Z24");
}

TEST_F(MaskFilesTest, MoreThanTenListsIsARunTimeStop) {
  std::string file = "#\r\n    1\r\n";
  for (int i = 1; i <= 11; ++i) file += "    5\r\n 1 1 1 10\r\nL\r\n" + std::string(i < 11 ? "X" : "#") + "\r\n";
  dir.write("TEST.MSK", file);
  EXPECT_THROW(load_mask(ctx, "TEST    .MSK", 1), RunStop);
}

TEST_F(MaskFilesTest, AMissingMaskFileEndsTheProgramThroughTheFatalEnd) {
  press(' ');
  EXPECT_THROW(load_mask(ctx, "FEHLT   .MSK", 1), ProgramStopped);
  EXPECT_EQ(dir.read("CHAIN.BAT"), std::string(30, ' ') + "\r\n" + std::string(30, ' ') + "\r\n");
}

}  // namespace
}  // namespace masklib
