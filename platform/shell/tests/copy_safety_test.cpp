// What a copy or a redirection leaves when it cannot finish: a full disk, input that ends or
// an interruption half-way, host links that lead out of the drive, temporaries of a killed run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/shell/tests/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class CopySafetyTest : public shelltest::ShellTest {
 protected:
  std::string run(std::string_view line) {
    take_console();
    m_.shell().run_line(line);
    return take_console();
  }

  // The host names in a drive's folder, sorted.
  std::vector<std::string> host_names(char drive) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp_.path() / std::string(1, drive)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CopySafetyTest, ACopyThatDoesNotFitLeavesTheOldTarget) {
  write("C:\\BIG.BIN", std::string(5000, 'n'));
  write("C:\\BIG.TXT", std::string(5000, 't'));
  write("D:\\BIG.BIN", "old binary");
  write("D:\\BIG.TXT", "old text");
  m_.dos().set_free_space_override('D', 1000);
  for (const char* line : {"COPY C:\\BIG.BIN D:\\", "COPY /A C:\\BIG.TXT D:\\"}) {
    EXPECT_EQ(run(line), "Insufficient disk space\r\n        0 file(s) copied\r\n") << line;
  }
  EXPECT_EQ(read("D:\\BIG.BIN"), "old binary");
  EXPECT_EQ(read("D:\\BIG.TXT"), "old text");
  EXPECT_EQ(host_names('d'), (std::vector<std::string>{"BIG.BIN", "BIG.TXT"}));
  // What fits is copied whole, binary or not, and replaces the old file.
  m_.dos().set_free_space_override('D', 100000);
  EXPECT_EQ(run("COPY C:\\BIG.BIN D:\\"), "        1 file(s) copied\r\n");
  EXPECT_EQ(read("D:\\BIG.BIN"), std::string(5000, 'n'));
  EXPECT_EQ(run("COPY C:\\BIG.TXT+C:\\BIG.BIN D:\\BIG.TXT"),
            "C:\\BIG.TXT\r\nC:\\BIG.BIN\r\n        1 file(s) copied\r\n");
  EXPECT_EQ(read("D:\\BIG.TXT"), std::string(5000, 't') + std::string(5000, 'n') + "\x1a");
}

TEST_F(CopySafetyTest, ACopyStoppedHalfWayLeavesNoFile) {
  // The keyboard's input ends before its Ctrl-Z, or the run is stopped while the copy reads.
  keys_ = "first line\r";
  EXPECT_EQ(run("COPY CON X.TXT"), "        0 file(s) copied\r\n");
  EXPECT_FALSE(exists("C:\\X.TXT"));

  write("C:\\X.TXT", "kept");
  keys_ = "line\r";
  keys_pos_ = 0;
  m_.dos().devices().console_read = [this]() -> int {
    if (keys_pos_ < keys_.size()) return static_cast<unsigned char>(keys_[keys_pos_++]);
    throw std::runtime_error("stopped");
  };
  EXPECT_THROW(m_.shell().run_line("COPY CON X.TXT"), std::runtime_error);
  EXPECT_EQ(read("C:\\X.TXT"), "kept");
  EXPECT_EQ(host_names('c'), std::vector<std::string>{"X.TXT"});

  // With its Ctrl-Z the typed text is the file.
  keys_ = "typed\r\x1a\r";
  keys_pos_ = 0;
  take_console();
  m_.shell().run_line("COPY CON X.TXT");
  EXPECT_THAT(take_console(), HasSubstr("        1 file(s) copied\r\n"));
  EXPECT_EQ(read("C:\\X.TXT"), "typed\r\n");
}

TEST_F(CopySafetyTest, OutputRedirectedOntoAFullDriveIsReported) {
  write("C:\\LONG.TXT", std::string(3000, 'l'));
  m_.dos().set_free_space_override('D', 10);
  for (const char* line :
       {"ECHO more than ten bytes > D:\\OUT.TXT", "TYPE C:\\LONG.TXT >D:\\T.TXT"}) {
    EXPECT_EQ(run(line), "Insufficient disk space\r\n") << line;
    EXPECT_EQ(m_.shell().errorlevel(), 1) << line;
  }
  // What fits goes as before.
  m_.dos().set_free_space_override('D', 1000);
  EXPECT_EQ(run("ECHO fits> D:\\OK.TXT"), "");
  EXPECT_EQ(read("D:\\OK.TXT"), "fits\r\n");
}

TEST_F(CopySafetyTest, WritesThroughAHostLinkLeaveTheNameOutsideAsItWas) {
  testsupport::TempDir outside;
  outside.write("orig.txt", "outside");
  write("C:\\NEW.TXT", "new data");
  struct Case {
    const char* line;
    const char* inside;  // LINKED.TXT afterwards
  } cases[] = {
      {"COPY C:\\NEW.TXT C:\\LINKED.TXT", "new data"},
      {"ECHO appended>> C:\\LINKED.TXT",
       "outside"
       "appended\r\n"},
      {"ECHO replaced> C:\\LINKED.TXT", "replaced\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(tmp_.path() / "c" / "LINKED.TXT");
    fs::create_hard_link(outside.path() / "orig.txt", tmp_.path() / "c" / "LINKED.TXT");
    run(c.line);
    EXPECT_EQ(read("C:\\LINKED.TXT"), c.inside) << c.line;
    EXPECT_EQ(outside.read("orig.txt"), "outside") << c.line;
  }
}

TEST_F(CopySafetyTest, TemporariesOfAnEarlierRunGoWhenTheFolderIsListed) {
  // A process id above the kernel's largest is one that has ended.
  const std::string ended = ".korvine-copy-99999999-3.tmp";
  const std::string mine = ".korvine-copy-" + std::to_string(::getpid()) + "-0.tmp";
  for (const std::string& name : {ended, mine, std::string("PKUZ0001.TMP"),
                                  std::string("PKUZ00AB.TMP"), std::string("PKUZ1.TMP")})
    tmp_.write("d/SUB/" + name, "left");
  write("D:\\SUB\\KEEP.TXT", "keep");
  EXPECT_THAT(run("DIR D:\\SUB /B"), "KEEP.TXT\r\nPKUZ1.TMP\r\n");
  const auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(tmp_.path() / "d" / "SUB"))
      n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }();
  EXPECT_EQ(names, (std::vector<std::string>{mine, "KEEP.TXT", "PKUZ1.TMP"}));
}

}  // namespace
