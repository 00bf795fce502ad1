/*
 * Runs DOS commands, checked file opens and fatal program ends on a simulated machine, and
 * compares the command log, the beeps, the screen text and the files left behind. An error window
 * waits for a key, so a test that expects one either presses a key beforehand or hands the action
 * to screen_while_waiting, which reads the window and then presses it. After that the program
 * stops by exception, and CHAIN.BAT tells what is to follow.
 */
#include "masklib/dos_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "masklib/key_line.h"
#include "masklib/program_start.h"
#include "masklib/tests/mask_fixture.h"
#include "platform/shell/program.h"

namespace masklib {
namespace {

using testing::bconf_text;
using testing::MaskTest;

// CHAIN.BAT with nothing to follow: two records of 30 blanks, as long as the records that name a
// program.
const std::string kEndOfChain = std::string(30, ' ') + "\r\n" + std::string(30, ' ') + "\r\n";

class DosServicesTest : public MaskTest {
 protected:
  void SetUp() override {
    standard_screen();
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
    machine.speaker().set_sink([this](const platform::io::Tone&) { ++beeps; });
  }
  // The screen text while the next wait for a key runs (the key is then given).
  std::vector<std::string> screen_while_waiting(const std::function<void()>& action) {
    std::vector<std::string> shown;
    // Only the first wait is captured and given a key; an action that waited a second time would
    // get none from here.
    machine.set_idle_handler([&] {
      if (shown.empty()) {
        shown = text();
        press(' ');
      }
    });
    action();
    // The handler refers to locals of this function, so it must be gone before the return.
    machine.set_idle_handler(nullptr);
    return shown;
  }
  std::vector<std::string> log;
  int beeps = 0;
};

TEST_F(DosServicesTest, CommandsRunThroughTheInterpreterWithTheirPrefixAndSuffix) {
  ctx.screen.colour[9] = 5;
  machine.programs().add("FAILS", [](platform::shell::ProgramContext&) { return 3; });
  dir.write("FAILS.EXE", "KORVINE-PC PROGRAM FAILS\r\n");
  struct Case {
    std::string command;
    int32_t length, n;
    std::string logged;  // "" for nothing run
    int beeps;
  };
  // The length, not the string, ends the command: 12 characters of the second row leave out XYZ,
  // and the trailing blanks go too. With n = 9 the suffix is colour 9 as two digits, so the 5 set
  // above becomes 05; n = -1 keeps the prefix but adds no suffix.
  const Case cases[] = {
      {"REM ABCDE   ", 12, 0, "REM ABCDE", 0},
      {"REM ABCDE   XYZ", 12, 0, "REM ABCDE", 0},
      {"BILD.PLT", 8, 9, "PELVO BILD.PLT 05", 0},
      {"BILD.PLT", 8, -1, "PELVO BILD.PLT", 0},
      {"FAILS", 5, 0, "FAILS", 1},
      // 60 characters do not fit with the closing NUL: refused, not cut.
      {"REM " + std::string(56, 'X'), 60, 0, "", 1},
      {"REM " + std::string(54, 'X'), 58, 0, "REM " + std::string(54, 'X'), 0},
  };
  for (const Case& c : cases) {
    log.clear();
    beeps = 0;
    run_dos_command(ctx, c.command, c.length, c.n);
    if (c.logged.empty())
      EXPECT_TRUE(log.empty()) << c.command;
    else
      EXPECT_EQ(log.empty() ? "" : log.front(), c.logged);
    EXPECT_EQ(beeps, c.beeps) << c.command;
  }
}

TEST_F(DosServicesTest, OpenFileCheckedCodes) {
  dir.write("DA.TXT", "X\r\n");
  // With kOpenTest the status is a pure answer, 0 for missing and 1 for present, so the 7 must be
  // overwritten.
  int32_t status = 7;
  open_file_checked(ctx, 5, status, 7, "FEHLT.X", kOpenTest, 1, 0, 0, 0);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(dir.exists("FEHLT.X"));
  open_file_checked(ctx, 5, status, 6, "DA.TXT", kOpenTest, 1, 0, 0, 0);
  EXPECT_EQ(status, 1);
  status = -1;  // a missing file returns quietly
  open_file_checked(ctx, 5, status, 7, "FEHLT.X", kOpenOld, 1, 0, 0, 0);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(ctx.files.is_open(5));
  status = 0;
  open_file_checked(ctx, 5, status, 7, "NEU.TXT", kOpenUnknown, 1, 0, 0, 0);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ctx.files.is_open(5));
  EXPECT_TRUE(dir.exists("NEU.TXT"));
  open_file_checked(ctx, 6, status, 6, "DA.TXT", kOpenDelete, 1, 0, 0, 0);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(dir.exists("DA.TXT"));
  // The directory of the number goes in front of the name.
  dir.mkdir("SUB");
  dir.write("SUB/IN.TXT", "1\r\n");
  // The last argument of the open picks this entry. Path and name are joined as they are, so the
  // path brings its own closing backslash.
  ctx.directories.path[3] = "C:\\SUB\\";
  open_file_checked(ctx, 7, status, 6, "IN.TXT", kOpenOld, 1, 0, 0, 3);
  EXPECT_EQ(ctx.files.path(7), "C:\\SUB\\IN.TXT");
}

TEST_F(DosServicesTest, AFailedOpenShowsTheErrorWindowAndEndsTheChain) {
  dir.write("CHAIN.BAT", "STAT1                         \r\nCHAIN.BAT                     \r\n");
  const auto shown = screen_while_waiting([&] {
    // Status 0 on entry asks for the window and the stop, where -1 returns quietly with 1.
    int32_t status = 0;
    EXPECT_THROW(open_file_checked(ctx, 5, status, 7, "FEHLT.X", kOpenOld, 1, 0, 0, 0),
                 ProgramStopped);
  });
  ASSERT_FALSE(shown.empty());
  // The literal is split because f is a hex digit and would otherwise join the escape before it.
  // Error 2 is the DOS code for a file not found.
  const std::string message = " Fehler beim \x99" "ffnen von  FEHLT.X  - ERROR=     2";
  EXPECT_NE(shown[14].find(message), std::string::npos) << shown[14];
  EXPECT_EQ(dir.read("CHAIN.BAT"), kEndOfChain);
}

TEST_F(DosServicesTest, AnErrorWindowBeforeTheScreenIsSetUpUsesTheDefaultScreen) {
  MaskContext fresh(machine);  // nothing read yet: no rows, no limits
  press(' ');
  int32_t status = 0;
  EXPECT_THROW(open_file_checked(fresh, 5, status, 7, "FEHLT.X", kOpenOld, 1, 0, 0, 0),
               ProgramStopped);
  EXPECT_EQ(fresh.screen.rows, 25);
}

TEST_F(DosServicesTest, APathPastSeventyCharactersIsRefusedNotCut) {
  // Cut at 70 characters this name would be the existing file ...\A.TXT.
  const std::string dirname = "C:\\" + std::string(8, 'D') + "\\";
  // Six more parts of 9 characters bring the 12 to 66; with the 12 of the name the path has 78.
  std::string path = dirname;
  while (path.size() < 64) path += std::string(8, 'E') + "\\";
  dir.write("KEEP.TXT", "KEEP\r\n");
  ctx.directories.path[4] = path;
  press(' ');
  int32_t status = 0;
  const std::string name = "KEEP.TXT" + std::string(4, 'Z');
  EXPECT_THROW(open_file_checked(ctx, 5, status, int32_t(name.size()), name, kOpenDelete, 1, 0,
                                 0, 4),
               ProgramStopped);
  EXPECT_TRUE(dir.exists("KEEP.TXT"));
  EXPECT_EQ(dir.read("CHAIN.BAT"), kEndOfChain);
}

TEST_F(DosServicesTest, FatalEndWritesTheChainFile) {
  ctx.screen.key_line_state = -1;
  show_key_line(ctx);
  EXPECT_THROW(fatal_end_chain(ctx, "STAT1"), ProgramStopped);
  EXPECT_EQ(dir.read("CHAIN.BAT"),
            "STAT1" + std::string(25, ' ') + "\r\nCHAIN.BAT" + std::string(21, ' ') + "\r\n");
  // ENDE is not written as a name: it blanks both records.
  EXPECT_THROW(fatal_end_chain(ctx, "ENDE "), ProgramStopped);
  EXPECT_EQ(dir.read("CHAIN.BAT"), kEndOfChain);
  EXPECT_EQ(cells(25, 62, 69), "LADE PRG");
}

TEST_F(DosServicesTest, AChainFileThatCannotBeWrittenIsReportedAndStillEndsTheChain) {
  dir.write("CHAIN.BAT", "STAT1\r\nCHAIN.BAT\r\n");
  // A read-only file makes the write of STAT2 fail, which brings up the window.
  std::filesystem::permissions(dir.path() / "CHAIN.BAT", std::filesystem::perms::owner_read);
  const auto shown = screen_while_waiting(
      [&] { EXPECT_THROW(fatal_end_chain(ctx, "STAT2"), ProgramStopped); });
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[14].find("fehler beim \x99" "ffnen von \"chain.bat\"    - error="),
            std::string::npos)
      << shown[14];
  // Neither the old STAT1 nor the new STAT2 is left to be run.
  EXPECT_EQ(dir.read("CHAIN.BAT"), kEndOfChain);
}

TEST_F(DosServicesTest, ARunTimeStopEndsTheChainToo) {
  dir.write("CHAIN.BAT", "STAT1\r\nCHAIN.BAT\r\n");
  platform::shell::ProgramContext program{machine, "C:\\T.EXE", "T", ""};
  // RunStop must not escape run_mask_program: it becomes exit code 1, and the old chain is
  // blanked.
  const int code = run_mask_program(program, [](MaskContext&) -> int {
    throw RunStop("*F*NUMEIN: NFW>19");
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(dir.read("CHAIN.BAT"), kEndOfChain);
}

}  // namespace
}  // namespace masklib
