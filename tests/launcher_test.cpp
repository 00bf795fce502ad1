// korvine-pc run as a subprocess: exit codes, console text, option errors and the demo.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/console_out.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using testsupport::Outcome;
using testsupport::slurp;

Outcome spawn(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& extra_env = {}) {
  return testsupport::run_program(program, args, extra_env);
}

Outcome korvine(const std::vector<std::string>& args) {
  return spawn(KORVINE_PC, args);
}

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    c_ = tmp_.mkdir("c").string();
    tmp_.write("c/PKUNZIP.EXE", "KORVINE-PC PROGRAM PKUNZIP\r\n");
  }
  std::vector<std::string> with_c(std::vector<std::string> rest) const {
    rest.insert(rest.begin(), {"--drive", "C=" + c_});
    return rest;
  }
  testsupport::TempDir tmp_;
  std::string c_;
};

TEST_F(LauncherTest, ExitCodeOfTheCommandLineIsPassedThrough) {
  tmp_.write("c/LAST.BAT", "ECHO first\r\nPKUNZIP NOTHERE\r\n");
  struct Case {
    std::vector<std::string> line;
    int code;
  };
  const Case cases[] = {
      {{"ECHO", "hello"}, 0},
      {{"PKUNZIP", "NOTHERE"}, 9},
      {{"PKUNZIP"}, 2},
      {{"LAST"}, 9},  // a batch file leaves the exit code of its last command
      {{"--", "PKUNZIP", "-o", "NOTHERE"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line[0] + (c.line.size() > 1 ? " " + c.line[1] : ""));
    Outcome r = korvine(with_c(c.line));
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
  }
}

TEST_F(LauncherTest, ConsoleAndLogAreUtf8) {
  tmp_.write("c/UML.TXT",
             "Gr\x81\xE1"
             "e \x8E\x99\x9A\r\n");
  std::string log = (tmp_.path() / "cmd.log").string();

  Outcome echo = korvine(with_c({"--log", log, "ECHO", "Grüße", "aus", "Köln"}));
  EXPECT_EQ(echo.code, 0) << echo.err;
  EXPECT_EQ(echo.out, "Grüße aus Köln\n");
  EXPECT_THAT(slurp(log), HasSubstr("ECHO Grüße aus Köln"));

  Outcome type = korvine(with_c({"TYPE", "UML.TXT"}));
  EXPECT_EQ(type.out, "Grüße ÄÖÜ\n");
}

TEST_F(LauncherTest, DrivesDirectoriesAndEnvironment) {
  tmp_.write("d/SUB/WHERE.TXT", "in D:\\SUB\r\n");
  tmp_.write("c/SHOW.BAT", "@ECHO OFF\r\nECHO %COMSPEC%;%PATH%;%ZAHL%\r\n");
  std::string d = (tmp_.path() / "d").string();

  Outcome where =
      korvine(with_c({"--drive", "D=" + d, "--dir", "D=\\SUB", "--cd", "d", "TYPE", "WHERE.TXT"}));
  EXPECT_EQ(where.code, 0) << where.err;
  EXPECT_EQ(where.out, "in D:\\SUB\n");

  Outcome plain = korvine(with_c({"SHOW"}));
  EXPECT_EQ(plain.out, "C:\\COMMAND.COM;;\n");
  Outcome set = korvine(with_c({"--env", "path=C:\\BIN", "--env", "ZAHL=42", "SHOW"}));
  EXPECT_EQ(set.out, "C:\\COMMAND.COM;C:\\BIN;42\n");
}

TEST_F(LauncherTest, FreeSpaceOverrideReachesThePrograms) {
  // An archive whose one entry is larger than the free space the drive reports.
  std::string data(100000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 5);
  tmp_.write("BIG.BIN", data);
  Outcome zip =
      spawn("/usr/bin/zip", {"-q", "-j", c_ + "/BIG.ZIP", (tmp_.path() / "BIG.BIN").string()});
  ASSERT_EQ(zip.code, 0) << zip.err;
  EXPECT_EQ(korvine(with_c({"--free-space", "C=10000", "PKUNZIP", "-o", "BIG"})).code, 4);
  EXPECT_EQ(korvine(with_c({"PKUNZIP", "-o", "BIG"})).code, 0);
}

TEST_F(LauncherTest, BadOptionsExitWithTheUsageCodeAndAMessage) {
  tmp_.write("file", "not a folder");
  std::string file = (tmp_.path() / "file").string();
  std::string missing = (tmp_.path() / "missing").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus", "ECHO"}, "unknown option '--bogus'"},
      {{"--drive"}, "--drive expects X=DIR"},
      {{"--drive", "C", "ECHO"}, "--drive expects X=DIR"},
      {{"--drive", "1=" + missing, "ECHO"}, "--drive expects X=DIR"},
      {{"--drive", "C=", "ECHO"}, "--drive expects X=DIR"},
      {{"--drive", "C=" + missing, "ECHO"}, "folder not found"},
      {{"--drive", "C=" + file, "ECHO"}, "folder not found"},
      {{"--drive", "C=" + c_, "--drive", "c=" + c_, "ECHO"}, "drive C: is mapped twice"},
      {{"--drive", "C=" + c_, "--dir", "D=\\X", "ECHO"},
       "--dir names drive D:, which is not mapped"},
      {{"--drive", "C=" + c_, "--dir", "C=\\NOPE", "ECHO"}, "no directory \\NOPE on drive C:"},
      {{"--dir", "C", "ECHO"}, "--dir expects X=\\PATH"},
      {{"--cd", "CC", "ECHO"}, "--cd expects a drive letter"},
      {{"--drive", "C=" + c_, "--cd", "E", "ECHO"}, "--cd names drive E:, which is not mapped"},
      {{"--memory", "abc", "ECHO"}, "--memory expects 1 to 640"},
      {{"--memory", "0", "ECHO"}, "--memory expects 1 to 640"},
      {{"--memory", "641", "ECHO"}, "--memory expects 1 to 640"},
      {{"--free-memory", "-5", "ECHO"}, "--free-memory expects a number"},
      {{"--free-memory", "99999999999", "ECHO"}, "--free-memory expects a number"},
      {{"--free-space", "C=lots", "ECHO"}, "--free-space expects X=BYTES"},
      {{"--free-space", "Q=100", "ECHO"}, "--free-space names drive Q:, which is not mapped"},
      {{"--env", "=X", "ECHO"}, "--env expects NAME=VALUE"},
      {{"--env", "NOVALUE", "ECHO"}, "--env expects NAME=VALUE"},
      {{"--env", "A=\xE2\x82\xAC", "ECHO"}, "character the DOS character set lacks"},
      {{"ECHO", "\xE2\x82\xAC"}, "character the DOS character set lacks"},
      {{"--log", missing + "/sub/log", "ECHO"}, "cannot write the log file"},
      {{"--windows-dir", "C:\\WIN", "ECHO"}, "--windows-dir expects X=\\PATH"},
      {{"--windows-dir", "C=WIN", "ECHO"}, "--windows-dir expects X=\\PATH"},
      {{"--windows-dir", "C=\\", "ECHO"}, "--windows-dir expects X=\\PATH"},
      {{"--windows-dir", "D=\\WIN", "ECHO"}, "--windows-dir names drive D:, which is not mapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Outcome r = korvine(c.args);
    EXPECT_EQ(r.code, 64);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
  }
  for (const char* flag : {"--help", "-h"}) {
    Outcome help = korvine({flag});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("--free-space X=BYTES"));
    // The table of the launcher's own exit codes.
    for (const char* row :
         {"64   bad option", "65   the key script", "66   the key script is used up",
          "67   an expect step", "68   the program ended before", "130  interrupted"})
      EXPECT_THAT(help.out, HasSubstr(row));
  }
  Outcome version = korvine({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_THAT(version.out, ::testing::StartsWith("korvine-pc "));
}

// Without a command line the interpreter's prompt runs, until EXIT.
TEST_F(LauncherTest, NoCommandLineStartsThePrompt) {
  tmp_.write("prompt.keys", "type ECHO hallo > OUT.TXT\nkey Enter\ntype EXIT\nkey Enter\n");
  Outcome r = korvine(with_c({"--keys", (tmp_.path() / "prompt.keys").string()}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("C:\\>EXIT"));
  EXPECT_EQ(slurp(tmp_.path() / "c/OUT.TXT"), "hallo\r\n");
}

// Headless runs of PAUSE, which waits for one key: how each way a key script can end the run
// shows in the exit code and the message.
TEST_F(LauncherTest, KeyScriptOutcomesHaveTheirOwnExitCodes) {
  struct Case {
    const char* what;
    const char* script;
    int code;
    const char* says;  // on standard error; "" for nothing
  };
  const Case cases[] = {
      {"answered", "key Enter\n", 0, ""},
      {"waits after the end are allowed", "key Enter\nwait 2\n\nwait 1\n", 0, ""},
      {"a key after the end", "key Enter\nwait 1\n# the second key\nkey Esc\nwait 1\n", 68,
       "key script line 4 was not reached: PAUSE ended before the key script did"},
      {"an expect after the end", "key Enter\nexpect \"never\"\n", 68, "line 2 was not reached"},
      {"a text typed only in part", "type abc\n", 68, "line 1 was not reached"},
      {"used up", "wait 1\n", 66, "the key script is used up and PAUSE waits for input"},
      {"expect fails", "expect \"not on the screen\"\n", 67, "did not appear on the screen"},
      {"bad line", "key Enter\nkey Nope\n", 65, "line 2: unknown key 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tmp_.write("run.keys", c.script);
    Outcome r = korvine(with_c({"--keys", (tmp_.path() / "run.keys").string(), "PAUSE"}));
    EXPECT_EQ(r.code, c.code) << r.err;
    if (*c.says)
      EXPECT_THAT(r.err, HasSubstr(c.says));
    else
      EXPECT_EQ(r.err, "");
  }
  // A key script that never ends (a device) or is far too large is refused before the run.
  Outcome endless = korvine(with_c({"--keys", "/dev/zero", "PAUSE"}));
  EXPECT_EQ(endless.code, 65);
  EXPECT_THAT(endless.err, HasSubstr("/dev/zero is larger than 4 MB"));
}

// A click by pixel position lands on the cell under it although the program had moved its own
// pointer (onto the item the list cursor went to): FELDTEST's colour list, BLAU in row 11,
// columns 30-39.
TEST_F(LauncherTest, ClickByPixelHitsTheCellAfterTheProgramMovedItsPointer) {
  tmp_.write("c/FELDTEST.EXE", "KORVINE-PC PROGRAM FELDTEST\r\n");
  tmp_.write("run.keys",
             "type Meier\nkey Enter\ntype 12\nkey Enter\n"
             "mouse 600 20\n"
             "key Down\nkey Down\n"  // the list cursor moves, and the program's pointer with it
             "click left 252 147\n"  // the middle of cell (11, 32)
             "key Enter\ntype j\nkey Enter\nkey PgDn\n");
  Outcome r = spawn(KORVINE_PC_TEST,
                    with_c({"--keys", (tmp_.path() / "run.keys").string(), "FELDTEST", "MAUS"}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(slurp(tmp_.path() / "c/FELDTEST.TXT"), HasSubstr("FARBE=4\r\n"));
}

// DOS text on the host's standard output: CR LF as LF; on a terminal the control bytes that
// would steer it (ESC sequences, form feed, ...) come out as the glyphs the screen shows.
TEST(ConsoleOut, ControlBytesReachATerminalOnlyAsGlyphs) {
  using namespace std::string_literals;
  const std::string text = "a\x1B]0;title\x07\x1B[31mred\tb\bc\x0C\x00\x01\x7F\x84\r\nend\r"s;
  launcher::ConsoleOut terminal(stdout, true), file(stdout, false);
  EXPECT_EQ(terminal.convert(text),
            "a\u2190]0;title\a\u2190[31mred\tb\bc\u2640 \u263A\x7F\u00E4\nend");
  EXPECT_EQ(file.convert(text),
            "a\x1B]0;title\a\x1B[31mred\tb\bc\x0C" + std::string(1, '\0') + "\x01\x7F\u00E4\nend");
  // A CR alone stays a CR once the next byte shows it is not part of CR LF.
  EXPECT_EQ(terminal.convert("x"), "\rx");
}

// A stub naming a program korvine-pc does not have: the DOS answer as DOS gives it, then the
// launcher names the program and the ones it has, and ends with the usage code.
TEST_F(LauncherTest, UnknownProgramInAStubIsNamed) {
  tmp_.write("c/NOTHERE.EXE", "KORVINE-PC PROGRAM NOTHERE\r\n");
  Outcome r = korvine(with_c({"NOTHERE"}));
  EXPECT_EQ(r.code, 64);
  EXPECT_THAT(r.out, HasSubstr("Error in EXE file"));
  EXPECT_THAT(r.err, HasSubstr("names the program NOTHERE, which korvine-pc does not have"));
  EXPECT_THAT(r.err, HasSubstr("CDINSTALL"));
  EXPECT_THAT(r.err, HasSubstr("PKUNZIP"));
}

// SIGINT in the middle of copying a 1 GB file (sparse on the host): the run stops at the next
// DOS call, the half-written target is gone, a final snapshot is written and the exit code is
// 130.
TEST_F(LauncherTest, InterruptedCopyLeavesNoFileUnderItsName) {
  {
    std::ofstream big(tmp_.path() / "c/BIG.BIN", std::ios::binary);
    big.seekp((std::streamoff(1) << 30) - 1);
    big.put('x');
  }
  const fs::path target = tmp_.path() / "c/COPY.BIN", snaps = tmp_.path() / "snaps";
  const std::string err = (tmp_.path() / "err.txt").string();
  std::vector<std::string> args =
      with_c({"--snap-dir", snaps.string(), "COPY", "BIG.BIN", "COPY.BIN"});
  args.insert(args.begin(), KORVINE_PC);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, KORVINE_PC, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Until the copy has written its first megabytes (or the program ended without it).
  std::error_code ec;
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 20000 && !ended; ++i) {
    // The target, or the temporary it is written under before it is put in place.
    bool growing = false;
    for (const auto& e : fs::directory_iterator(tmp_.path() / "c", ec))
      if (e.path().filename() != "BIG.BIN" && e.is_regular_file(ec) &&
          fs::file_size(e.path(), ec) >= (uintmax_t(8) << 20))
        growing = true;
    if (growing) break;
    ended = waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(ended) << "the copy ended before it could be interrupted: " << slurp(err);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_THAT(slurp(err), HasSubstr("the run was interrupted"));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::exists(snaps / "final.png"));
  for (const auto& e : fs::directory_iterator(tmp_.path() / "c"))
    EXPECT_THAT(e.path().filename().string(), ::testing::AnyOf("BIG.BIN", "PKUNZIP.EXE"));
}

// A printer file or command log that cannot be written (a full disk) is reported once, and the
// run ends with the launcher's code for it instead of the command's success.
TEST_F(LauncherTest, FailingPrinterOrLogWriteIsReported) {
  tmp_.write("c/LIST.TXT", "one\r\ntwo\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--printer", "/dev/full", "COPY", "LIST.TXT", "PRN"},
       "cannot write the printer file /dev/full"},
      {{"--log", "/dev/full", "ECHO", "x"}, "cannot write the command log /dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Outcome r = korvine(with_c(c.args));
    EXPECT_EQ(r.code, 74);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    EXPECT_EQ(r.err.find(c.says), r.err.rfind(c.says)) << "reported more than once: " << r.err;
  }
}

// A window asked for, or wanted by a program that waits, where no display can show one: a
// clear message and the usage code, never a hang on an invisible window.
TEST_F(LauncherTest, WindowWithoutADisplayIsRefused) {
  struct Case {
    std::vector<std::string> env;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, {"--window", "ECHO"}, "no display"},
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=offscreen"},
       {"--window", "ECHO"},
       "only the video driver 'offscreen'"},
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=dummy"},
       {"PAUSE"},
       "no display for a window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Outcome r = spawn(KORVINE_PC, with_c(c.args), c.env);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    EXPECT_EQ(r.code, c.args[0] == "PAUSE" ? 66 : 64);
  }
}

// --windows-dir sets the folder the Windows services report: the program group lands there.
TEST_F(LauncherTest, WindowsDirectoryOption) {
  tmp_.mkdir("c/WIN31");
  tmp_.write("c/WIN31/PROGMAN.INI", "[Groups]\r\n");
  tmp_.write("c/DEST.INI", "[Dest]\r\nKORVINE=C\r\r\n");
  tmp_.write("c/START.BAT", "@ECHO OFF\r\n");
  tmp_.write("c/TOVRIN.EXE", "KORVINE-PC PROGRAM TOVRIN\r\n");
  Outcome r = korvine(with_c({"--windows-dir", "c=\\win31", "TOVRIN"}));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(tmp_.path() / "c/WIN31/KORVINE.GRP"));
  EXPECT_THAT(slurp(tmp_.path() / "c/WIN31/PROGMAN.INI"),
              HasSubstr("Group1=C:\\WIN31\\korvine.grp"));
}

TEST_F(LauncherTest, DemoInstallsTheSampleTreeAndRunsTheRoundTrip) {
  std::string demo = std::string(KORVINE_SOURCE_DIR) + "/samples/demo.sh";
  fs::path work = tmp_.path() / "demo";
  // Headless even where a display is there: the demo then needs no person.
  Outcome r = spawn(demo, {},
                    {std::string("KORVINE_PC=") + KORVINE_PC_TEST,
                     "KORVINE_DEMO_DIR=" + work.string(), "KORVINE_DEMO_HEADLESS=1"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("== screen module-screen"));
  EXPECT_THAT(r.out, HasSubstr("INSTALLATION STARTEN"));
  EXPECT_THAT(r.out, HasSubstr("KORVINE/RAHMEN/RAHMEN.EXE"));
  EXPECT_THAT(r.out, HasSubstr("KORVINE/DATEN/BEISPIEL.DAT"));
  EXPECT_THAT(r.out, HasSubstr("c/DEST.INI: taken by TOVRIN"));
  EXPECT_FALSE(fs::exists(work / "c/DEST.INI"));
  EXPECT_TRUE(fs::exists(work / "c/WINDOWS/KORVINE.GRP"));
  EXPECT_EQ(slurp(work / "c/KORVINE/CAD/CAD.INI"), "[CAD]\r\nPLOTTER=1\r\n");
  EXPECT_THAT(slurp(work / "command.log"),
              HasSubstr("C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK1\\CAD.ZIP"));
  // The round trip: MASKTEST's screen, its result and page, the chain ended.
  EXPECT_THAT(r.out, HasSubstr("== screen input"));
  EXPECT_THAT(r.out, HasSubstr("STRECKENLAST Q [KN/M]"));
  EXPECT_THAT(r.out, HasSubstr("MMAX=56.250"));
  EXPECT_THAT(r.out, HasSubstr("FELDMOMENT  MAX M = Q * L * L / 8 =     56.250 KNM"));
  // The command log and the project's files are printed too.
  EXPECT_THAT(r.out, HasSubstr("\n   PELVO BALKEN.PLT 09\n"));
  EXPECT_THAT(r.out, HasSubstr("== e/KORVINE/1/D1/PLANN"));
  EXPECT_EQ(slurp(work / "c/KORVINE/CHAIN.BAT"), std::string(30, ' ') + "\r\n" +
                                                     std::string(30, ' ') + "\r\n");
}

}  // namespace
