// The main menu: its screen, the choice of its items, the finishing of a resume or a
// modification at its entry (LOEINFO), and leaving the shell with CHAIN.BAT and BCONF.
#include <gtest/gtest.h>

#include <vector>

#include "projshell/config_files.h"
#include "projshell/records.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

// A shell that records which menu items ran; every item comes back to the menu.
class RecordingShell : public Shell {
 public:
  // Item numbers in the order they ran. The list grows over several runs, so a test with more than
  // one case clears it first.
  std::vector<int> items;

 protected:
  DialogEnd new_position(screenui::ProgramContext&) override { return note(1); }
  DialogEnd resume(screenui::ProgramContext&) override { return note(2); }
  DialogEnd modify(screenui::ProgramContext&) override { return note(3); }
  DialogEnd calculation(screenui::ProgramContext&) override { return note(4); }
  DialogEnd input_listing(screenui::ProgramContext&) override { return note(5); }
  DialogEnd result_output(screenui::ProgramContext&) override { return note(6); }
  DialogEnd text_positions(screenui::ProgramContext&) override { return note(7); }
  DialogEnd position_library(screenui::ProgramContext&) override { return note(8); }

 private:
  // The empty result keeps the menu running, so a single run can take the keys 3 to 8 one after
  // another.
  DialogEnd note(int item) {
    items.push_back(item);
    return std::nullopt;
  }
};

// The single position has number 22, so its files are named DAT0022 and its PLANN record is the
// 22nd.
FixtureProject project() {
  FixtureProject p;
  p.positions = {{22, "DECKE 22", "F.078", false}};
  return p;
}

class MainMenuTest : public ShellTest {
 public:
  MainMenuTest() : ShellTest(project()) {
    ctx.install_shell(&shell);
    // Lower case, so that the start test can see the identifiers turned into upper case.
    ctx.common.ProgramId = "f.078";
    ctx.common.PartnerProgramId = "f.078";
    ctx.common.ProgramTitle = "1MENUTEST";
    ctx.common.VersionText = "1.00a";
    // The same position as the text "320,175" in the fixture's BCONF, which the tests search for
    // and replace.
    ctx.common.pointer.PtrX = 320;
    ctx.common.pointer.PtrY = 175;
  }
  std::string chain() { return file("KORVINE/CHAIN.BAT"); }
  RecordingShell shell;
};

// Lines of CHAIN.BAT are filled with blanks to 30 characters; s must not be longer than that.
std::string padded30(const std::string& s) {
  return s + std::string(30 - s.size(), ' ');
}

TEST_F(MainMenuTest, StartShowsTheMenuAndEscLeavesTheShell) {
  EXPECT_FALSE(run(13, {kEsc}).has_value()) << "leaving ends the program";
  ASSERT_FALSE(screens.empty());
  const std::vector<std::string>& menu = screens.front();
  EXPECT_NE(menu[4].find("H A U P T M E N U E"), std::string::npos);
  const char* items[] = {"NEUE POSITION", "WIEDERAUFNAHME",     "MODIFIKATION",
                         "BERECHNUNG",    "LISTEN DER EINGABE", "AUSGABE DER ERGEBNISSE",
                         "LUVANTE",       "BIBLIOTHEK"};
  // Item i stands on screen row 8 + i, counted from 0, with its digit in column 52: NEUE POSITION
  // with 1 on row 8, BIBLIOTHEK with 8 on row 15.
  for (int i = 0; i < 8; ++i) {
    const std::string& row = menu[size_t(8 + i)];
    EXPECT_NE(row.find(items[i]), std::string::npos) << row;
    EXPECT_EQ(row.substr(26 + 26, 1), std::to_string(i + 1)) << row;
  }
  snapshot("main_menu");

  // The start: upper-case identifiers, the version record, the library capacity.
  EXPECT_EQ(ctx.common.ProgramId, "F.078");
  // VERSV has records of 15 bytes, so the 14th starts at byte 195; the five characters of the
  // version are followed by ten blanks.
  EXPECT_EQ(file("KORVINE/VERSV").substr(13 * 15, 15), "1.00a          ");
  EXPECT_EQ(shell.statics.LibraryEntries, 40);
  EXPECT_EQ(shell.statics.LibraryId, "F.159");
  // Leaving: CHAIN.BAT starts the start batch, BCONF keeps its lines with the pointer in 32.
  EXPECT_EQ(chain(), crlf({padded30("START"), padded30("START")}));
  // The pointer stands where the menu left it.
  const auto& p = ctx.common.pointer;
  // The expected file is the fixture's own text with nothing but the pointer replaced, so a change
  // to another line fails the comparison.
  std::string bconf = config_bytes();
  bconf.replace(bconf.find("320,175"), 7, pointer_config_line(p.PtrX, p.PtrY));
  EXPECT_EQ(file("KORVINE/BCONF"), bconf);
  EXPECT_EQ(ctx.common.shell.HandOverMark, 999);
}

TEST_F(MainMenuTest, AnEmptyProgramNameFileLeavesTheTitleEmpty) {
  put("KORVINE/PRONAME", "");
  ctx.common.ProgramTitle = "MENUTEST";  // the header takes its title from PRONAME
  EXPECT_FALSE(run(13, {kEsc}).has_value());
  ASSERT_FALSE(screens.empty());
  EXPECT_NE(screens.front()[4].find("H A U P T M E N U E"), std::string::npos);
  EXPECT_EQ(file("KORVINE/PRONAME"), "") << "reading never writes it";
  // Filled beforehand, so the check proves that the read empties all four strings and does not
  // just leave them alone.
  std::string a = "x", b = "x", title = "x", d = "x";
  read_program_name(ctx, 14, a, b, title, d);
  EXPECT_EQ(a + b + title + d, "");
}

TEST_F(MainMenuTest, LeavingWithoutTheStartKeepsBconf) {
  struct Case {
    const char* what;
    std::string bconf, expected;
  } cases[] = {
      {"32 lines", config_bytes(), ""},
      {"five lines get line 32", crlf({"1", "KORVINE", "0,349,639,0", "0", "0"}),
       crlf({"1", "KORVINE", "0,349,639,0",
             "0", "0",       "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "",        "",
             "",  "@"})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("KORVINE/BCONF", c.bconf);
    // The common area outlives a run, so a line count left by the first case must not reach the
    // second.
    ctx.common.shell.ConfigLineCount = 0;
    ctx.common.pointer.PtrX = 100;
    ctx.common.pointer.PtrY = 50;
    EXPECT_FALSE(run(14, {kEsc}).has_value());
    const auto& p = ctx.common.pointer;
    // The expected line can be built only after the run, because the menu may have moved the
    // pointer away from 100,50.
    const std::string line32 = pointer_config_line(p.PtrX, p.PtrY);
    if (c.expected.empty()) {
      c.expected = config_bytes();
      c.expected.replace(c.expected.find("320,175"), 7, line32);
    } else {
      c.expected.replace(c.expected.find("@"), 1, line32);
    }
    EXPECT_EQ(file("KORVINE/BCONF"), c.expected);
  }
}

TEST_F(MainMenuTest, ItemsRunTheirDialogsAndOtherKeysOnlyRedraw) {
  struct Case {
    const char* what;
    int16_t last_choice;
    const char* name_copy;
    Keys keys;
    std::vector<int> items;
  } cases[] = {
      {"resume right after the start is a new position", 0, "", typed("2"), {1}},
      {"resume after a new position", 1, "WAND", typed("2"), {2}},
      {"resume without a position name", 1, "                ", typed("2"), {1}},
      {"resume after a calculation", 4, "WAND", typed("2"), {1}},
      {"every other item", 0, "", typed("345678"), {3, 4, 5, 6, 7, 8}},
      {"PgDn, PgUp, Up and Down redraw", 0, "", Keys{kPgDn, kPgUp, kUp, kDown}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.items.clear();
    // These two values decide what key 2 does. After choice 1 with the name WAND it resumes (item
    // 2); after choice 0 or 4, or with a blank name, it runs a new position (item 1).
    shell.statics.LastMenuChoice = c.last_choice;
    ctx.common.shell.PositionNameCopy = c.name_copy;
    // The added Esc ends the menu once the keys of the case are used up, hence the run without a
    // value.
    EXPECT_FALSE(run(14, c.keys + Keys{kEsc}).has_value());
    EXPECT_EQ(shell.items, c.items);
  }
}

// The menu entry after a resume or modification of position 22: the data file is compared with
// its backup; equal data with results mark the position calculated again.
TEST_F(MainMenuTest, MenuEntryFinishesTheLastPosition) {
  const std::string dir_prefix = kFixtureProjectDir;
  const std::string data = dir_prefix + "DAT0022.001", backup = dir_prefix + "DAT0022.$!$";
  // The mark becomes '1' when the menu choice was 2 or 3, the position was not stored as a new
  // one, results exist and every line of the backup is matched in the data. Extra data lines do
  // not count: A, B, C against the backup A, B gives '1', while A against A, B gives '0'.
  struct Case {
    const char* what;
    int16_t menu, save_as_new;
    const char* data;    // nullptr: no file
    const char* backup;  // nullptr: no file
    bool results;
    // Expected third status character, which must be the same in ARBI and in the PLANN record.
    char status3;
  } cases[] = {
      {"modified, unchanged, results", 3, 0, "A\r\nB\r\n", "A\r\nB\r\n", true, '1'},
      {"resumed, unchanged, results", 2, 0, "A\r\nB\r\n", "A\r\nB\r\n", true, '1'},
      {"data longer than the backup", 3, 0, "A\r\nB\r\nC\r\n", "A\r\nB\r\n", true, '1'},
      {"a line differs", 3, 0, "A\r\nX\r\n", "A\r\nB\r\n", true, '0'},
      {"backup longer", 3, 0, "A\r\n", "A\r\nB\r\n", true, '0'},
      {"no results", 3, 0, "A\r\n", "A\r\n", false, '0'},
      {"no backup", 3, 0, "A\r\n", nullptr, true, '0'},
      {"no data file", 3, 0, nullptr, "A\r\n", true, '0'},
      {"stored as a new position", 3, 1, "A\r\n", "A\r\n", true, '0'},
      {"after a new position", 1, 0, "A\r\n", "A\r\n", true, '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Finishing a position deletes the backup and can change PLANN, so each case starts from a
    // newly built project. The data file is then removed, so that a nullptr really means no file.
    build_fixture_project(dir.path(), project());
    std::filesystem::remove(dir.path() / "KORVINE/1/D1/DAT0022.001");
    if (c.data) put_project_file("DAT0022.001", c.data);
    if (c.backup) put_project_file("DAT0022.$!$", c.backup);
    if (c.results)
      put_project_file("DAT0022.003", "R\r\n");
    else
      std::filesystem::remove(dir.path() / "KORVINE/1/D1/DAT0022.003");
    std::string arbi = work_list_bytes();
    // The status starts with '0' at index 2, so a '1' found in ARBI later was set by the calls
    // below.
    arbi.replace(0, 11, "10000000000000000000");
    put("KORVINE/ARBI", arbi);
    // Has to come before finish_previous_position, which takes the position, the menu choice and
    // both file names from what is stored here.
    write_delete_info(ctx, 22, c.save_as_new, c.menu, data, backup);
    shell.finish_previous_position(ctx);
    EXPECT_EQ(ctx.common.CurrentPlanRecord, 22);
    EXPECT_EQ(file("KORVINE/ARBI")[2], c.status3);
    // PLANN records are 400 bytes long: record 22 starts at byte 21 * 400 = 8400, and its third
    // status character is byte 8402.
    EXPECT_EQ(project_file("PLANN")[21 * 400 + 2], c.status3);
    EXPECT_FALSE(dir.exists("KORVINE/1/D1/DAT0022.$!$")) << "the backup is deleted";
    EXPECT_FALSE(any_file_open());
  }
}

TEST_F(MainMenuTest, OnlyTheProjectsOwnBackupIsDeleted) {
  std::vector<std::string> log;
  machine.set_command_log([&](std::string_view line) { log.emplace_back(line); });
  put("AUTOEXEC.BAT", "@ECHO OFF\r\n");
  put_project_file("DAT0022.$!$", "A\r\n");
  put_project_file("DAT22.$!$", "A\r\n");
  // Each name breaks a different condition: a file outside the project directory, a number without
  // its four digits, and a data file in place of a backup.
  for (const char* name :
       {"C:\\AUTOEXEC.BAT", "C:\\KORVINE\\1\\D1\\DAT22.$!$", "C:\\KORVINE\\1\\D1\\DAT0022.001"}) {
    write_delete_info(ctx, 0, 0, 1, "", name);
    shell.finish_previous_position(ctx);
  }
  EXPECT_TRUE(dir.exists("AUTOEXEC.BAT"));
  EXPECT_TRUE(dir.exists("KORVINE/1/D1/DAT22.$!$"));
  EXPECT_TRUE(dir.exists("KORVINE/1/D1/DAT0022.001"));
  // One log line per refused name, and none from anything else in these calls.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("C:\\AUTOEXEC.BAT"), std::string::npos);
  // The right name in lower case is accepted, so the comparison with the project directory and the
  // file pattern ignores case.
  write_delete_info(ctx, 0, 0, 1, "", "c:\\korvine\\1\\d1\\dat0022.$!$");
  shell.finish_previous_position(ctx);
  EXPECT_FALSE(dir.exists("KORVINE/1/D1/DAT0022.$!$"));
}

}  // namespace
}  // namespace projshell::testing
