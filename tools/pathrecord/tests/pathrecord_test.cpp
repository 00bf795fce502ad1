/*
 * Runs the program on a new machine over a temporary directory and compares RECHNEN byte for byte,
 * or the console text when the run fails. The cases cover a new file, an existing one and an
 * unreadable project name.
 */
#include "tools/pathrecord/pathrecord.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace tools::pathrecord {
namespace {

struct Outcome {
  int exit_code;
  std::string console;
};

Outcome run(const testsupport::TempDir& dir) {
  platform::Machine machine;
  std::string console;
  machine.set_console_sink([&](std::string_view bytes) { console += bytes; });
  EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
  // Drives count from 0 for A, so 2 is C; the program's names carry no drive and depend on this.
  machine.dos().select_drive(2);
  platform::shell::ProgramContext context{machine, "C:\\PALVENT.EXE", "PALVENT", ""};
  const int code = main(context);
  return {code, console};
}

// The path has 12 characters, 0Ch, and 38 blanks fill it up to 50. The explicit size 2 keeps the
// zero byte, at which the literal would otherwise end.
const std::string kRecord10 = std::string("\x0C\x00", 2) + "\\KORVINE\\P2\\" + std::string(38, ' ');

TEST(Pathrecord, WritesRecordsSixAndTenOfANewFile) {
  struct Case {
    std::string line;
    std::string record6;
  };
  // 12 characters of path and 48 of filling make 60, 3Ch: the stored length exceeds the 50
  // characters kept.
  const std::string sixty = "D:\\PROJEKTE\\" + std::string(48, 'A');
  const Case cases[] = {
      {"D:\\PROJEKTE\\HALLE",
       std::string("\x11\x00", 2) + "D:\\PROJEKTE\\HALLE" + std::string(33, ' ')},
      {sixty, std::string("\x3C\x00", 2) + sixty.substr(0, 50)},
      {std::string(300, 'B'), std::string("\x2C\x01", 2) + std::string(50, 'B')},
      {std::string(40000, 'C'), std::string("\xFF\x7F", 2) + std::string(50, 'C')},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    dir.write("NAMPR.TXT", c.line + "\r\nsecond line\r\n");
    EXPECT_EQ(run(dir).exit_code, 0);
    // Records count from 1, so record 6 starts at byte 5 * 52 = 260. The records never written are
    // expected as zeros.
    const std::string expected =
        std::string(5 * 52, '\0') + c.record6 + std::string(3 * 52, '\0') + kRecord10;
    EXPECT_EQ(dir.read("RECHNEN"), expected) << c.line.substr(0, 20);
  }
}

// Twelve records of "x" show that opening does not truncate the file and that only records 6 and
// 10 change. The project line here ends in a bare LF.
TEST(Pathrecord, LeavesTheOtherRecordsOfAnExistingFile) {
  testsupport::TempDir dir;
  dir.write("NAMPR.TXT", "C:\\P\n");
  dir.write("RECHNEN", std::string(12 * 52, 'x'));
  EXPECT_EQ(run(dir).exit_code, 0);
  const std::string file = dir.read("RECHNEN");
  ASSERT_EQ(file.size(), 12u * 52);
  EXPECT_EQ(file.substr(0, 5 * 52), std::string(5 * 52, 'x'));
  EXPECT_EQ(file.substr(5 * 52, 52), std::string("\x04\x00", 2) + "C:\\P" + std::string(46, ' '));
  EXPECT_EQ(file.substr(6 * 52, 3 * 52), std::string(3 * 52, 'x'));
  EXPECT_EQ(file.substr(9 * 52, 52), kRecord10);
  EXPECT_EQ(file.substr(10 * 52), std::string(2 * 52, 'x'));
}

TEST(Pathrecord, EndsWithTheRunTimeMessageWhenTheProjectNameIsMissing) {
  struct Case {
    const char* what;
    bool write;
    std::string content;
    std::string message;
  };
  // A leading Ctrl-Z ends the text file, so it gives the same error as an empty one.
  const Case cases[] = {
      {"missing", false, "", "\r\nRun-time error 53\r\n"},
      {"empty", true, "", "\r\nRun-time error 62\r\n"},
      {"only a Ctrl-Z", true, "\x1A", "\r\nRun-time error 62\r\n"},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    if (c.write) dir.write("NAMPR.TXT", c.content);
    const Outcome r = run(dir);
    EXPECT_NE(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.console, c.message) << c.what;
    // The error must come before RECHNEN is opened, which would create it.
    EXPECT_FALSE(dir.exists("RECHNEN")) << c.what;
  }
}

}  // namespace
}  // namespace tools::pathrecord
