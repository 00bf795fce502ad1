// korvine-pc run as a subprocess: exit codes, console text, option errors and the demo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/process.h"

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

TEST_F(LauncherTest, BadOptionsExitWithTwoAndAMessage) {
  tmp_.write("file", "not a folder");
  std::string file = (tmp_.path() / "file").string();
  std::string missing = (tmp_.path() / "missing").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "usage: korvine-pc"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Outcome r = korvine(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
  }
  Outcome help = korvine({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, HasSubstr("--free-space X=BYTES"));
}

TEST_F(LauncherTest, DemoInstallsTheSampleTree) {
  std::string demo = std::string(KORVINE_SOURCE_DIR) + "/samples/demo.sh";
  fs::path work = tmp_.path() / "demo";
  // Headless even where a display is there: the demo then needs no person.
  Outcome r = spawn(demo, {},
                    {std::string("KORVINE_PC=") + KORVINE_PC, "KORVINE_DEMO_DIR=" + work.string(),
                     "KORVINE_DEMO_HEADLESS=1"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("== screen module-screen"));
  EXPECT_THAT(r.out, HasSubstr("INSTALLATION STARTEN"));
  EXPECT_THAT(r.out, HasSubstr("KORVINE/RAHMEN/RAHMEN.EXE"));
  EXPECT_THAT(r.out, HasSubstr("KORVINE/DATEN/BEISPIEL.DAT"));
  EXPECT_THAT(r.out, HasSubstr("KORVINE=C"));
  EXPECT_EQ(slurp(work / "c/DEST.INI"), "[Dest]\r\nKORVINE=C\r\r\n");
  EXPECT_EQ(slurp(work / "c/KORVINE/CAD/CAD.INI"), "[CAD]\r\nPLOTTER=1\r\n");
  EXPECT_THAT(slurp(work / "command.log"),
              HasSubstr("C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK1\\CAD.ZIP"));
}

}  // namespace
