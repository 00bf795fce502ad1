/*
 * Covers the way from the program list to the marked programs. The first tests feed lines to
 * parse_program_list and check cells, refusals and limits. The MenuTest cases put a small list and
 * mask on D: and call the steps in the order of the step loop: menu_loop_start reads the list into
 * the state, and the module screen, menu, module list and "all programs" work on that table. A
 * mark is the negative sign of a cell's Word, so the tests read choices from it. Error texts, the
 * command line and the space rule are checked on their own.
 */
#include "installer/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/checks.h"
#include "installer/durov.h"
#include "installer/steps.h"
#include "installer/tests/installer_fixture.h"

namespace installer {
namespace {

// Short names are stored filled with blanks to 30 characters. Longer names are stored uncut, so
// this helper, which would cut them, does not fit those.
std::string padded(std::string name) {
  name.resize(30, ' ');
  return name;
}

// An entry line is three digits of program number, one column character and the name: "0122FOO" is
// program 12, column 2, "FOO". Column 2 adds 20 to the row, so row 1 becomes cell row 21. The
// count starts again at 1 with each module line, and the blank in the column place of "511 A NAME"
// means the first column.
TEST(ProgramList, EntriesLandInTheirCells) {
  const ProgramListResult r = parse_program_list({
      "@3",
      "0122FOO",  // second column, row 1 of module 3
      "0201BAR",  // first column, row 2 (the row counter counts both columns)
      "031",      // 3 characters: skipped, no row
      "0411",     // 4 characters: skipped, no row
      "@ 10",     // module 10
      "511 A NAME LONGER THAN THIRTY CHARACTERS",
      "",
  });
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.table.Name[ProgramTable::cell(21, 3)], padded("FOO"));
  EXPECT_EQ(r.table.Word[ProgramTable::cell(21, 3)], 12);
  EXPECT_EQ(r.table.Name[ProgramTable::cell(2, 3)], padded("BAR"));
  EXPECT_EQ(r.table.Word[ProgramTable::cell(2, 3)], 20);
  EXPECT_TRUE(r.table.Name[ProgramTable::cell(3, 3)].empty());
  EXPECT_EQ(r.table.Name[ProgramTable::cell(1, 10)], "A NAME LONGER THAN THIRTY CHARACTERS");
  EXPECT_EQ(r.table.Word[ProgramTable::cell(1, 10)], 511);
}

// Rows 21 to 40 are the second column, so the 21st entry of the first column takes the cell where
// a second-column entry in row 1 would go.
TEST(ProgramList, TwentyOneFirstColumnEntriesRunIntoTheSecondColumn) {
  std::vector<std::string> lines = {"@1"};
  for (int i = 1; i <= 21; ++i) lines.push_back("1001P" + std::to_string(i));
  const ProgramListResult r = parse_program_list(lines);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.table.Name[ProgramTable::cell(21, 1)], padded("P21"));
}

// The name becomes part of the googletest test name, so it must be unique and made of letters,
// digits or underscores.
struct Refusal {
  const char* name;
  std::vector<std::string> lines;
  int line;
  const char* message;
};

class ProgramListRefusal : public ::testing::TestWithParam<Refusal> {};

// Builds module 2 with the given number of entries, all program 100. The module line comes first,
// so entry n is on line n + 1.
std::vector<std::string> module_with(int entries, char column) {
  std::vector<std::string> lines = {"@2"};
  for (int i = 0; i < entries; ++i) lines.push_back(std::string("100") + column + "X");
  return lines;
}

TEST_P(ProgramListRefusal, NamesTheLineAndTheReason) {
  const ProgramListResult r = parse_program_list(GetParam().lines);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, GetParam().line);
  EXPECT_EQ(r.message, GetParam().message);
  EXPECT_LE(r.message.size(), 78u);  // fits the box on the screen
}

INSTANTIATE_TEST_SUITE_P(
    Capacity, ProgramListRefusal,
    ::testing::Values(Refusal{"ModuleZero",
                              {"@0", "0011A"},
                              1,
                              " PROGRAMMLISTE ZEILE 1: MODUL AUSSERHALB 1 BIS 10 "},
                      Refusal{"ModuleEleven",
                              {"@1", "0011A", "@11"},
                              3,
                              " PROGRAMMLISTE ZEILE 3: MODUL AUSSERHALB 1 BIS 10 "},
                      Refusal{"EntryBeforeModule",
                              {"0011A"},
                              1,
                              " PROGRAMMLISTE ZEILE 1: PROGRAMM VOR DER ERSTEN MODULZEILE "},
                      Refusal{"ProgramNumber512",
                              {"@1", "5121A"},
                              2,
                              " PROGRAMMLISTE ZEILE 2: PROGRAMMNUMMER AUSSERHALB 1 BIS 511 "},
                      Refusal{"ProgramNumberZero",
                              {"@1", "0001A"},
                              2,
                              " PROGRAMMLISTE ZEILE 2: PROGRAMMNUMMER AUSSERHALB 1 BIS 511 "},
                      Refusal{"FortyOneEntries", module_with(41, '1'), 42,
                              " PROGRAMMLISTE ZEILE 42: MEHR ALS 40 PROGRAMME IN MODUL 2 "},
                      Refusal{"SecondColumnPastRow40", module_with(21, '2'), 22,
                              " PROGRAMMLISTE ZEILE 22: ZEILE UEBER 40 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest lists that still fit. Both end in row 40: forty entries in the first column, or
// twenty in the second with 20 added.
TEST(ProgramList, FortyEntriesAreAccepted) {
  EXPECT_TRUE(parse_program_list(module_with(40, '1')).ok);
  EXPECT_TRUE(parse_program_list(module_with(20, '2')).ok);
}

// The text also ends with a blank, and a line number of 0 is printed, not left out.
TEST(ErrorText, HasABlankInFrontOfEveryWordAndNumber) {
  EXPECT_EQ(error_text(53, 0), " FEHLER 53 IN ZEILE 0 ");
  EXPECT_EQ(error_text(76, 12), " FEHLER 76 IN ZEILE 12 ");
}

// "NT" anywhere in the tail, in either case, switches the mode on and leaves the level at 0, even
// with a number in front. "INTERN" therefore counts too. Otherwise the number is rounded, 2.6 to
// 3, and held at 32767, the largest 16-bit value.
TEST(CommandLine, TraceLevelAndNtMode) {
  struct Case {
    const char* tail;
    int16_t level;
    const char* nt;
  };
  for (const Case& c : {Case{"", 0, ""}, Case{" 2", 2, ""}, Case{" 5", 5, ""},
                        Case{" 2 NT", 0, "NT"}, Case{" NT", 0, "NT"}, Case{" 1 INTERN", 0, "NT"},
                        Case{" 2.6", 3, ""}, Case{" 2 nt", 0, "NT"}, Case{" 99999", 32767, ""}}) {
    InstallerState st;
    parse_command_line(st, c.tail);
    EXPECT_EQ(st.TraceLevel, c.level) << "tail \"" << c.tail << "\"";
    EXPECT_EQ(st.NtMode, c.nt) << "tail \"" << c.tail << "\"";
  }
}

using testing::InstallerTest;

class MenuTest : public InstallerTest {
 public:
  MenuTest() {
    // Module 1 has six programs, one more than the five that "all programs" leaves unmarked. In
    // module 4 the second entry is in column 2, so program 102 lies in row 2 + 20 = 22.
    dir.write("d/KORVINE/SETUP/PROGNAM",
              "@1\r\n0651PROG A\r\n0661PROG B\r\n0671PROG C\r\n0681PROG D\r\n0691PROG E\r\n"
              "0701PROG F\r\n@4\r\n1011MASSIV 1\r\n1022MASSIV 2\r\n");
    dir.write("d/KORVINE/SETUP/DUROV.MSK",
              "#\r\n1\r\n0\r\n3\r\n5\r\nERSTE ZEILE\r\n6\r\nZWEITE ZEILE\r\n7\r\nDRITTE "
              "ZEILE\r\n#\r\n2\r\n3\r\n3\r\n4\r\n6\r\n16\r\n");
    in->state.MaskPath = "\\KORVINE\\SETUP\\DUROV.MSK";
  }
  // Reads the signed cell value: the sign is the mark, and the remainder modulo 512 is the program
  // number.
  int16_t word(int row, int module) {
    return in->state.Programs.Word[static_cast<size_t>(ProgramTable::cell(row, module))];
  }
};

TEST_F(MenuTest, ModuleScreenShowsTheMaskTextsTheDrivesAndTheMenu) {
  EXPECT_EQ(menu_loop_start(*in), Step::ModuleScreen);
  // The start drive is kept with its colon, the target drives as the bare letter.
  EXPECT_EQ(in->state.StartDrive, "D:");
  EXPECT_EQ(in->state.ProgramDrive, "C");
  EXPECT_EQ(module_screen(*in), Step::InstallerMenu);
  // MK selects the pass: 1 draws the menu and returns the menu's own step, so that the step loop
  // calls it again. The second call below relies on the value the first one leaves.
  in->ui.common.MK = 1;
  EXPECT_EQ(installer_menu(*in), Step::InstallerMenu);  // the draw pass
  // The input pass opens the list of the 13 entries.
  keys("expect \"INSTALLATION STARTEN\"\nsnap menu\nkey Esc\n");
  EXPECT_EQ(installer_menu(*in), Step::Finish);
  const std::string text = screen();
  EXPECT_NE(text.find("ERSTE ZEILE"), std::string::npos) << text;
  EXPECT_NE(text.find("DRITTE ZEILE"), std::string::npos) << text;
  EXPECT_NE(text.find(" Ziellaufwerk f\x81r Programme C:  Ziellaufwerk f\x81r Daten C: "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ALLE PROGRAMME"), std::string::npos) << text;
}

TEST_F(MenuTest, MenuChoicesLeadToTheirSteps) {
  struct Case {
    const char* typed;
    Step step;
  };
  // One reading of the list serves all the choices, since installer_menu only returns the next
  // step and the test does not run it.
  menu_loop_start(*in);
  for (const Case& c : {Case{"4", Step::ModuleList}, Case{"11", Step::AllPrograms},
                        Case{"12", Step::TargetDrives}, Case{"13", Step::Confirmation},
                        Case{"14", Step::InstallerMenu}, Case{"0", Step::InstallerMenu}}) {
    keys(std::string("type ") + c.typed + "\nkey Enter\n");
    // Goes straight to the input pass. It is set for every round because the step changes MK. The
    // numbers 14 and 0 lie outside the 13 entries and stay in the menu.
    in->ui.common.MK = 2;
    EXPECT_EQ(installer_menu(*in), c.step) << c.typed;
  }
  keys("key Esc\n");
  in->ui.common.MK = 2;
  EXPECT_EQ(installer_menu(*in), Step::Finish);
}

TEST_F(MenuTest, MarksOfAModuleListStayUntilTheListIsReadAgain) {
  menu_loop_start(*in);
  in->state.CurrentModule = 4;
  // Draw pass, then mark the first entry with Enter and leave with ESC.
  keys("key Enter\nkey Esc\n");
  EXPECT_EQ(module_list(*in), Step::ModuleScreen);
  EXPECT_NE(screen().find("KOR      M A S S I V B A U"), std::string::npos) << screen();
  EXPECT_LT(word(1, 4), 0);
  // The value is negated before the remainder is taken, because in C++ the remainder of a negative
  // number is negative. Program numbers end at 511, so they fit below 512 and the rest of the
  // value is free for other use.
  EXPECT_EQ(-word(1, 4) % 512, 101);
  EXPECT_GT(word(22, 4), 0);
  EXPECT_EQ(word(22, 4) % 512, 102);
  // Shown again: the mark is still there and ESC keeps it.
  keys("key Esc\n");
  module_list(*in);
  EXPECT_LT(word(1, 4), 0);
  menu_loop_start(*in);
  // Compared without the remainder: reading the list again restores the plain number and drops the
  // mark with it.
  EXPECT_EQ(word(1, 4), 101);
}

TEST_F(MenuTest, RefusedListEndsThroughTheFinishAfterItsBox) {
  dir.write("d/KORVINE/SETUP/PROGNAM", "@12\r\n0651PROG A\r\n");
  keys("key Enter\n");
  // The refusal is shown in a box that waits for a key, and the step then returns Finish in place
  // of the module screen.
  EXPECT_EQ(menu_loop_start(*in), Step::Finish);
  EXPECT_NE(screen().find("PROGRAMMLISTE ZEILE 1: MODUL AUSSERHALB 1 BIS 10"), std::string::npos)
      << screen();
  // Nothing of the refused list reaches the installer's own table, not even the entry after the
  // faulty line.
  EXPECT_TRUE(in->state.Programs.Name[ProgramTable::cell(1, 1)].empty());
}

// The free space is in bytes. shown lists texts that must appear on the screen and is empty where
// only the outcome matters.
struct SpaceCase {
  const char* name;
  const char* data_drive;
  uint64_t c_free, e_free;
  bool enough;
  std::vector<const char*> shown;
};

class AllProgramsTest : public MenuTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(AllProgramsTest, MarksAllButTheFirstFiveOfModuleOneOnlyWithEnoughSpace) {
  const SpaceCase& c = GetParam();
  dir.mkdir("e");
  machine.dos().map_drive('E', dir.path() / "e");
  // The overrides replace the real free space of the temporary folders, which would differ from
  // one computer to the next.
  machine.dos().set_free_space_override('C', c.c_free);
  machine.dos().set_free_space_override('E', c.e_free);
  menu_loop_start(*in);
  // Set after menu_loop_start, because that step presets the target drives.
  in->state.DataDrive = c.data_drive;
  keys("key Enter\n");
  const Step next = all_programs(*in);
  const std::string text = screen();
  for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  if (c.enough) {
    EXPECT_EQ(next, Step::ModuleScreen);
    // The first five programs of module 1 must stay unmarked, while row 6 and both columns of
    // module 4 get their marks.
    for (int r = 1; r <= 5; ++r) EXPECT_GT(word(r, 1), 0) << r;
    EXPECT_LT(word(6, 1), 0);
    EXPECT_LT(word(1, 4), 0);
    EXPECT_LT(word(22, 4), 0);
  } else {
    // Going back to the start of the menu loop reads the list again, unlike the return to the
    // module screen, which keeps the new marks.
    EXPECT_EQ(next, Step::MenuLoopStart);
    EXPECT_GT(word(6, 1), 0);
  }
}

// A megabyte is 1,000,000 bytes here, so 79,900,000 is shown as 79.9 MB. Having exactly the need
// is still refused. With data on E:, its 1.0 MB is tested separately, and the 120 MB free on C:
// cannot make up for it.
INSTANTIATE_TEST_SUITE_P(
    Space, AllProgramsTest,
    ::testing::Values(SpaceCase{"OneDriveShort",
                                "C",
                                79900000,
                                0,
                                false,
                                {"Gesamtinstallation    vorhanden ", "         79.9 MB",
                                 "Gesamtinstallation     ben\x94tigt ", "         80.0 MB"}},
                      SpaceCase{"OneDriveExactlyTheNeed", "C", 80000000, 0, false, {}},
                      SpaceCase{"OneDriveEnough", "C", 120000000, 0, true, {"       120.0 MB"}},
                      SpaceCase{"DataDriveExactlyTheNeed",
                                "E",
                                120000000,
                                1000000,
                                false,
                                {"f\x81r Programme    vorhanden", "        120.0 MB",
                                 "f\x81r Daten        ben\x94tigt ", "          1.0 MB"}},
                      SpaceCase{"TwoDrivesEnough", "E", 90000000, 2000000, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace installer

namespace installer {
namespace {

// The programs need 80,000,000 bytes and data on another drive 1,000,000, and each drive must have
// at least one byte more. With one common drive the second figure is ignored, so 0 passes. Moving
// the data away does not lower the need of the program drive, as the last case shows.
TEST(SpaceEnough, FreeSpaceMustBeAboveTheNeed) {
  struct Case {
    const char *program, *data;
    double program_free, data_free;
    bool enough;
  };
  for (const Case& c :
       {Case{"C", "C", 80000000, 0, false}, Case{"C", "C", 80000001, 0, true},
        Case{"C", "E", 80000001, 1000000, false}, Case{"C", "E", 80000001, 1000001, true},
        Case{"C", "E", 80000000, 5000000, false}}) {
    InstallerState st;
    st.ProgramDrive = c.program;
    st.DataDrive = c.data;
    EXPECT_EQ(space_enough(st, c.program_free, c.data_free), c.enough)
        << c.data << " " << c.program_free << " " << c.data_free;
  }
}

}  // namespace
}  // namespace installer
