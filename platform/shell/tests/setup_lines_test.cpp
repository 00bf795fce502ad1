// The command lines the installer and the set-up front end hand the interpreter, run as child
// commands (COMSPEC /C) and judged by what they leave on the drives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/shell/tests/shell_fixture.h"

namespace {

using ::testing::ElementsAre;

// Adds a way to run one line in a child interpreter to the shared machine, whose drives, console
// capture and command log the tests inspect.
class SetupLinesTest : public shelltest::ShellTest {
 protected:
  // r.ok() tells only that the child could be run. A command failing inside it, such as COPY of a
  // missing file, does not fail the check here; callers that care compare the returned code.
  int child(std::string_view line) {
    auto r = m_.exec("C:\\COMMAND.COM", " /C " + std::string(line));
    EXPECT_TRUE(r.ok()) << line;
    return r.value;
  }
};

TEST_F(SetupLinesTest, InstallerCopiesAndUnpacksIntoTheProgramDrive) {
  mkdir("C:\\KORVINE");
  mkdir("E:\\KORVINE\\D1");
  write("D:\\KORVINE\\DISK12\\A.EXE", "program A");
  write("D:\\KORVINE\\DISK12\\X.ZIP", "archive");
  write("D:\\X\\B.DAT", "data B");
  stub("C:\\KORVINE\\PKUNZIP.EXE", "KORVINE-PC PROGRAM PKUNZIP");
  std::vector<std::string> unzip_tails;
  // The handler writes to handle 1 so that the test shows redirection to NUL reaching a program's
  // own output, not just that of built-in commands.
  m_.programs().add("PKUNZIP", [&](platform::shell::ProgramContext& ctx) {
    unzip_tails.push_back(ctx.tail);
    std::string msg = "unpacking\r\n";
    ctx.machine.dos().write(1, msg.data(), static_cast<uint32_t>(msg.size()));
    return 0;
  });

  child("COPY D:\\KORVINE\\DISK12\\A.EXE C:\\KORVINE\\ > NUL");
  child(" COPY D:\\X\\B.DAT E:\\KORVINE\\D1\\ > NUL");
  child("C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK12\\X.ZIP > NUL");

  EXPECT_EQ(read("C:\\KORVINE\\A.EXE"), "program A");
  EXPECT_EQ(read("E:\\KORVINE\\D1\\B.DAT"), "data B");
  // The tail keeps its leading blank but loses the redirection, whereas the command log below
  // keeps the redirection and drops blanks before the command.
  EXPECT_THAT(unzip_tails, ElementsAre(" -o D:\\KORVINE\\DISK12\\X.ZIP"));
  EXPECT_EQ(console_, "");  // everything went to NUL
  EXPECT_THAT(log_, ElementsAre("COPY D:\\KORVINE\\DISK12\\A.EXE C:\\KORVINE\\ > NUL",
                                "COPY D:\\X\\B.DAT E:\\KORVINE\\D1\\ > NUL",
                                "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK12\\X.ZIP > NUL"));
}

TEST_F(SetupLinesTest, FoundSetupProgramRunsFromTheKorvineDirectory) {
  mkdir("C:\\KORVINE");
  // The first line makes the interpreter run this .EXE as a batch file.
  write("C:\\KORVINE\\EIN7.EXE",
        "KORVINE-PC BATCH\r\n"
        "ECHO set up from %0> EIN7.LOG\r\n"
        "CD >> EIN7.LOG\r\n");
  ASSERT_TRUE(m_.dos().change_directory("C:\\KORVINE").ok());
  platform::dos::FindData dta;
  ASSERT_TRUE(m_.dos().find_first("EIN*.EXE", 255, dta).ok());

  // The found name carries no path, so it is looked up in the current directory; %0 still yields
  // the full path.
  EXPECT_EQ(child(dta.found.name), 0);

  EXPECT_EQ(read("C:\\KORVINE\\EIN7.LOG"), "set up from C:\\KORVINE\\EIN7.EXE\r\nC:\\KORVINE\r\n");
  EXPECT_EQ(console_, "");  // a batch stub does not echo its lines
}

TEST_F(SetupLinesTest, WorkDirectoryOutlastsTheChildCommands) {
  write("D:\\KORVINE\\VORIDAN\\TAMBEL.DOC", "doc");
  write("D:\\KORVINE\\VORIDAN\\SETUP.INI", "ini");
  // Drives count from 0 for A:, so 3 is D: and 2 is C:. The COPY source names no drive and is
  // therefore read from D:.
  m_.dos().select_drive(3);  // started from the medium

  child("MD C:\\VORIDAN");
  child("COPY \\KORVINE\\VORIDAN\\*.* C:\\VORIDAN >NUL");
  m_.dos().select_drive(2);
  child("CD \\VORIDAN");

  EXPECT_EQ(read("C:\\VORIDAN\\TAMBEL.DOC"), "doc");
  EXPECT_EQ(read("C:\\VORIDAN\\SETUP.INI"), "ini");
  EXPECT_EQ(m_.dos().current_drive(), 2);
  // The directory set by the child's CD is still in force here, and is reported without drive or
  // leading backslash.
  EXPECT_EQ(m_.dos().current_directory(2).value, "VORIDAN");
  EXPECT_EQ(console_, "");
}

TEST_F(SetupLinesTest, MissingNtStartFileFailsSilentlyIntoNul) {
  mkdir("C:\\KORVINE");
  m_.dos().environment().set("SYSTEMROOT", "C:\\WINNT");

  child("COPY C:\\WINNT\\system32\\AUTOEXEC.NT C:\\KORVINE\\AUTOEXEC.KVX > NUL");

  EXPECT_FALSE(exists("C:\\KORVINE\\AUTOEXEC.KVX"));
  EXPECT_EQ(console_, "");
  // The failed COPY must still leave no child running.
  EXPECT_EQ(m_.exec_depth(), 0);
}

}  // namespace
