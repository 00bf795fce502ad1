// The shell's services behind frame_service: the dispatch of the shell codes, the shell values
// of programs 078 and 082, the project-data initialisation, the name and project entries.
#include <gtest/gtest.h>

#include "projshell/records.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

FixtureProject project_with_positions() {
  FixtureProject p;
  p.positions = {{12, "WAND 12", "F.078", false}, {22, "DECKE 22", "F.082", true}};
  return p;
}

class ShellServicesTest : public ShellTest {
 public:
  // The context gets the address of this test's shell, so a test can set shell.statics and the
  // codes called through run work with those values.
  ShellServicesTest() : ShellTest(project_with_positions()) { ctx.install_shell(&shell); }
  // Gives a non-zero value to each word that one_shots_cleared looks at.
  void arm_one_shots() {
    ctx.common.request.OwnLayout = 1;
    ctx.common.HelpNumber = 12;
    ctx.common.MetafileNumber = 7;
    ctx.common.request.ListMode = -3;
    ctx.common.request.SCROLL = 991;
    ctx.frame.HelpSelector = -2;
  }
  // True only when all six words are zero; if some of them were cleared and others kept, the
  // result is false as well.
  bool one_shots_cleared() const {
    const screenui::SharedCommon& sc = ctx.common;
    return sc.request.OwnLayout == 0 && sc.HelpNumber == 0 && sc.MetafileNumber == 0 &&
           sc.request.ListMode == 0 && sc.request.SCROLL == 0 && ctx.frame.HelpSelector == 0;
  }
  Shell shell;
};

TEST_F(ShellServicesTest, DispatchOfTheShellCodes) {
  struct Case {
    const char* what;
    const char* id;
    float code, arg;
    // Codes 90, 92 and 99 come back unchanged and keep the one-shot words. The other codes in the
    // table come back as 0 with the words cleared.
    float code_out;
    bool cleared;         // the one-shot words after the call
    bool values_written;  // COMMON.T60 written
    int16_t plan_record;  // CurrentPlanRecord afterwards (set to 5 before)
  } cases[] = {
      {"90 for program 078", "F.078", 90, 0, 90, false, true, 5},
      {"90 for program 082", "F.082", 90, 0, 90, false, true, 5},
      {"90 for another program", "F.159", 90, 0, 90, false, false, 5},
      {"92 takes the rounded arg", "F.082", 92, 21.6f, 92, false, false, 22},
      {"92 for another program", "F.068", 92, 21.6f, 92, false, false, 5},
      {"unknown code 0", "F.078", 0, 0, 0, true, false, 5},
      {"unknown code 27", "F.078", 27, 0, 0, true, false, 5},
      {"unknown code 98", "F.078", 98, 0, 0, true, false, 5},
      {"do-nothing code 12", "F.078", 12, 0, 0, true, false, 5},
      {"do-nothing code 20", "F.078", 20, 0, 0, true, false, 5},
      {"re-entry with arg 3", "F.078", 14, 3, 0, true, false, 5},
      {"code 23 (not there yet)", "F.078", 23, 0, 0, true, false, 5},
      {"code 15 with no input", "F.078", 15, 0, 0, true, false, 5},
      {"code 24 (not there yet)", "F.078", 24, 0, 0, true, false, 5},
      {"99 keeps the one-shot words", "F.078", 99, 0, 99, false, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case, so that its presence afterwards means this call wrote it.
    std::filesystem::remove(dir.path() / "KORVINE/COMMON.T60");
    ctx.common.ProgramId = c.id;
    ctx.common.CurrentPlanRecord = 5;
    // Set again for each case, because a case that clears the words would leave nothing for the
    // next one to test.
    arm_one_shots();
    const std::optional<float> out = run(c.code, {}, c.arg);
    // run gives no value when the service ends the program, so none of these codes may do that.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.code_out);
    EXPECT_EQ(one_shots_cleared(), c.cleared);
    EXPECT_EQ(dir.exists("KORVINE/COMMON.T60"), c.values_written);
    EXPECT_EQ(ctx.common.CurrentPlanRecord, c.plan_record);
  }
}

TEST_F(ShellServicesTest, ShellValuesSurviveAProgramChange) {
  screenui::SharedCommon& sc = ctx.common;
  sc.ProgramId = "F.078";
  // Record 2 and slot 3 are position (2 - 1) * 20 + 3 = 23, in agreement with PositionNumber
  // below.
  shell.statics.DirRecord = 2;
  shell.statics.DirSlot = 3;
  shell.statics.LastMenuChoice = 3;
  shell.statics.LastPositionCount = 5;
  sc.shell.PositionNumber = 23;
  sc.shell.PositionName = "WAND 23         ";
  sc.shell.PositionNameCopy = "WAND 23         ";
  sc.shell.ProjectText = "PROJEKT";
  sc.MenuChoice = 3;
  sc.shell.LastPositionLines[1] = "  23";
  run(90);
  // Numbers are written with a blank on each side and texts as they are, one value a line. The
  // first line is DirRecord, the second the position, the fourth DirSlot and the seventh
  // LastPositionCount.
  EXPECT_EQ(file("KORVINE/COMMON.T60"),
            crlf({" 2 ", " 23 ", "WAND 23         ", " 3 ", "", kFixtureProjectDir, " 5 ", " 0 ",
                  "WAND 23         ", "", " 0 ", " 0 ", " 3 ", " 3 ", " 0 ", "PROJEKT", ""}));
  // Code 90 also writes the last position's lines, which go to LPOSN in the project directory and
  // not to COMMON.T60.
  EXPECT_EQ(project_file("LPOSN").substr(0, 6), "  23\r\n");

  Shell next;  // the program that follows
  ctx.install_shell(&next);
  // With a new Shell installed and the shared values emptied, what code 91 brings back can only
  // come from the files.
  sc.shell = {};
  sc.MenuChoice = 0;
  run(91);
  EXPECT_EQ(next.statics.DirRecord, 2);
  EXPECT_EQ(next.statics.LastMenuChoice, 3);
  EXPECT_EQ(next.statics.LastPositionCount, 5);
  EXPECT_EQ(sc.shell.PositionNumber, 23);
  EXPECT_EQ(sc.shell.ProjectText, "PROJEKT");
  EXPECT_EQ(sc.shell.LastPositionLines[1], "  23");
}

TEST_F(ShellServicesTest, PlanNumberOfCode95) {
  // CurrentPlanRecord selects the record to change; record 22 starts at byte 21 * 400.
  ctx.common.CurrentPlanRecord = 22;
  request_plan_number(ctx, 3);
  EXPECT_EQ(project_file("PLANN").substr(21 * 400 + 20, 10), "    3    0");
  // Code 95 drops the fraction, so 7.9 gives 7, whereas code 92 rounds its argument. The second
  // number and field 1 of the record stay as they were.
  run(95, {}, 7.9f);
  EXPECT_EQ(project_file("PLANN").substr(21 * 400 + 20, 10), "    7    0");
  EXPECT_EQ(project_file("PLANN").substr(21 * 400, 20), "10100000000000000000");
}

TEST_F(ShellServicesTest, ProjectDataForANewPosition) {
  screenui::SharedCommon& sc = ctx.common;
  sc.ProgramId = "F.078";
  sc.PartnerProgramId = "F.082";
  // With this set, the partner's id F.082 goes into the directory, ARBI, LPOSN and PLANN in place
  // of the program's own F.078.
  sc.shell.UsePartnerId = 1;
  // The first character is not part of the title that ARBI gets: "1MENUTEST" is written as
  // "MENUTEST".
  sc.ProgramTitle = "1MENUTEST";
  sc.VersionText = "1.00a";
  sc.StartBatchName = "MENUTEST.BAT";
  sc.MenuChoice = 1;
  sc.CurrentPlanRecord = 23;
  // These two name the directory entry to fill, entry 23, which starts at byte 22 * 30 = 660 of
  // POSITN.
  shell.statics.DirRecord = 2;
  shell.statics.DirSlot = 3;
  sc.shell.PositionName = "STUETZE         ";
  sc.shell.PositionNameCopy = "STUETZE         ";
  sc.shell.ProjectText = "HALLE";
  sc.shell.ProjectText2 = "NORD";
  run(3);

  EXPECT_EQ(project_file("POSITN").substr(22 * 30, 30), directory_entry("STUETZE", "F.082"));
  // Fifteen numbers of 5 characters and fifteen of 10, the same 75 and 150 characters that the
  // plan record has between field 1 and the project texts.
  std::string numbers, reals;
  for (int i = 0; i < 15; ++i) numbers += "    0";
  for (int i = 0; i < 15; ++i) reals += "      .000";
  EXPECT_EQ(file("KORVINE/ARBI"), crlf({"10000000000000000000",
                                        numbers,
                                        reals,
                                        "  23",
                                        "   1",
                                        "HALLE",
                                        "NORD",
                                        std::string(34, ' '),
                                        "STUETZE         ",
                                        "DAT0023.001",
                                        "F.082",
                                        "    1",
                                        "1.00a",
                                        "MENUTEST",
                                        "DAT0023.003",
                                        "DAT0023.002",
                                        "DAT0023.",
                                        kFixtureProjectDir,
                                        "MENUTEST.BAT",
                                        " "}));
  EXPECT_EQ(project_file("LPOSN"), crlf({"  23", "STUETZE         ", "HALLE", "NORD", "F.082"}));
  std::string plan = project_file("PLANN").substr(22 * 400, 400);
  std::string expected = plan_record("10000000000000000000", "STUETZE", "F.082");
  // The project texts start at 20 + 75 + 150 = 245 and take 50 characters each, HALLE with 45
  // blanks and NORD with 46.
  expected.replace(245, 100,
                   std::string("HALLE") + std::string(45, ' ') + "NORD" + std::string(46, ' '));
  EXPECT_EQ(plan, expected);
  // The data file is open for the caller as file 3.
  ASSERT_TRUE(ctx.files.is_open(3));
  ctx.files.print(3, {"X"});
  ctx.files.close(3);
  EXPECT_EQ(project_file("DAT0023.001"), "X\r\n");
  EXPECT_EQ(sc.shell.DataFileName, std::string(kFixtureProjectDir) + "DAT0023.001");
}

// Programs 078 and 082 take the values a program of their own left in COMMON.T60 back first.
TEST_F(ShellServicesTest, ProjectDataOfProgram078TakesTheShellValuesBack) {
  screenui::SharedCommon& sc = ctx.common;
  sc.ProgramId = "F.078";
  sc.MenuChoice = 1;
  // Record 1 and slot 1 would lead to position 1. The file below holds record 2 and slot 4,
  // position 24, and these must win.
  shell.statics.DirRecord = 1;
  shell.statics.DirSlot = 1;
  put("KORVINE/COMMON.T60",
      crlf({" 2 ", " 24 ", "BALKEN", " 4 ", "", kFixtureProjectDir, " 5 ", " 0 ", "BALKEN", "",
            " 24 ", " 24 ", " 1 ", " 1 ", " 0 ", "HALLE", ""}));
  run(3);
  // Code 3 leaves the data file open as file 3, so the test has to close it.
  ctx.files.close(3);
  EXPECT_EQ(project_file("POSITN").substr(23 * 30, 30), directory_entry("BALKEN", "F.078"));
  // Entry 1 is still free, so the values set before the call were not used for the directory.
  EXPECT_EQ(project_file("POSITN").substr(0, 30), directory_entry("", "xxxxx"));
  EXPECT_TRUE(dir.exists("KORVINE/1/D1/DAT0024.001"));
  EXPECT_EQ(sc.shell.ProjectText, "HALLE");
}

TEST_F(ShellServicesTest, PlainModificationKeepsTheDirectory) {
  screenui::SharedCommon& sc = ctx.common;
  sc.ProgramId = "F.078";
  sc.MenuChoice = 3;
  shell.statics.SaveAsNew = 0;
  // A plain modification takes its position from here, with no entry searched or written: 12 gives
  // PositionNumber 12 and DAT0012.001.
  sc.CurrentPlanRecord = 12;
  const std::string directory = project_file("POSITN");
  run(3);
  EXPECT_EQ(project_file("POSITN"), directory);
  EXPECT_EQ(sc.shell.PositionNumber, 12);
  EXPECT_EQ(project_file("DAT0012.001"), "");  // opened anew for output
  ctx.files.close(3);
  std::string arbi = file("KORVINE/ARBI");
  // The line ends on both sides make sure that the number stands on a line of its own.
  EXPECT_NE(arbi.find("\r\n  12\r\n"), std::string::npos);
}

TEST_F(ShellServicesTest, NoDirectoryEntryWithoutAPlaceForIt) {
  struct Case {
    const char* what;
    // Three meanings: nullptr keeps the fixture's directory, an empty text removes the file, and
    // other text replaces its contents.
    const char* positn;  // nullptr: as the fixture has it
    int16_t record, slot;
  } cases[] = {
      {"no entry found before", nullptr, 0, 0},
      {"a directory of 7 bytes", "1234567", 1, 1},
      {"a missing directory", "", 1, 1},
      {"a record beyond the directory", nullptr, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew each time, because the case before may have damaged or removed POSITN.
    build_fixture_project(dir.path(), project_with_positions());
    if (c.positn && *c.positn) put_project_file("POSITN", c.positn);
    if (c.positn && !*c.positn) std::filesystem::remove(dir.path() / "KORVINE/1/D1/POSITN");
    const std::string plan = project_file("PLANN"), arbi = file("KORVINE/ARBI");
    // shown searches every screen recorded so far, so the box of an earlier case would otherwise
    // satisfy the check.
    screens.clear();
    ctx.common.MenuChoice = 1;
    shell.statics.DirRecord = c.record;
    shell.statics.DirSlot = c.slot;
    // The Enter key answers the box. The place is checked before anything is written, so PLANN and
    // ARBI stay as they were and no data file appears.
    run(3, {kEnter});
    EXPECT_TRUE(shown("POSITN")) << "a box names the directory";
    EXPECT_EQ(project_file("PLANN"), plan);
    EXPECT_EQ(file("KORVINE/ARBI"), arbi);
    EXPECT_FALSE(dir.exists("KORVINE/1/D1/DAT0000.001"));
    EXPECT_FALSE(any_file_open());
  }
}

TEST_F(ShellServicesTest, PositionNameAndProjectEntries) {
  screenui::SharedCommon& sc = ctx.common;
  run(6, typed("WAND 7") + Keys{kEnter});
  // The name is padded to 16 characters, the width of the name in a directory entry; the project
  // text further down is kept without padding.
  EXPECT_EQ(sc.shell.PositionName, "WAND 7          ");
  EXPECT_EQ(sc.shell.PositionNameCopy, "WAND 7          ");
  EXPECT_TRUE(shown("Position:"));
  // An empty name is asked again; ESC leaves 16 blanks.
  run(6, Keys{kEnter} + typed("X") + Keys{kEnter});
  EXPECT_EQ(sc.shell.PositionName, "X               ");
  run(6, Keys{kEsc});
  EXPECT_EQ(sc.shell.PositionName, std::string(16, ' '));

  sc.shell.ProjectText = "ALT";
  run(7, typed("NEU") + Keys{kEnter});
  EXPECT_EQ(sc.shell.ProjectText, "NEU");
  EXPECT_TRUE(shown("Projekt"));
}

TEST_F(ShellServicesTest, ListLineAndProjectEnvironment) {
  // Code 19 writes to file 4, which the caller must have opened; it adds one line holding a single
  // blank.
  ctx.files.open(4, "LISTE.TXT", runtime::FileMode::Output);
  run(19);
  ctx.files.close(4);
  EXPECT_EQ(file("KORVINE/LISTE.TXT"), " \r\n");
  ctx.common.OutputMode = 2;
  run(21);
  // The fourth number is the OutputMode set above.
  EXPECT_EQ(project_file("STAPCOM").substr(0, 10), "0,0,0,2,0,");
}

TEST(PointerDevices, ShellAndMaskLibraryNumbering) {
  // shell: 0 none, 1 tablet text, 2 mouse, 3 tablet binary; mask library: 0, 1 mouse, 2 tablet
  // text, 3 tablet binary.
  const int16_t pairs[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  // Numbers 1 and 2 change places between the two sides while 0 and 3 stay, and each pair is
  // checked in both directions.
  for (const auto& p : pairs) {
    EXPECT_EQ(mask_pointer_device(p[0]), p[1]);
    EXPECT_EQ(shell_pointer_device(p[1]), p[0]);
  }
  // A number outside the table counts as no device.
  EXPECT_EQ(mask_pointer_device(7), 0);
}

}  // namespace
}  // namespace projshell::testing
