// Internal commands and redirection, judged by their messages and the files they leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/shell/tests/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Runs command lines through the shell and compares the exact console text and the files left on
// the drives. run() empties the captured console, executes one line and returns what that line
// printed, so an expectation never sees earlier output. Within a test the drives, current
// directories, environment and typed keys carry over from line to line, so many lines depend on
// those before them. Keyboard input comes from keys_, read from position keys_pos_ on.
class CommandsTest : public shelltest::ShellTest {
 protected:
  std::string run(std::string_view line) {
    take_console();
    m_.shell().run_line(line);
    return take_console();
  }
};

TEST_F(CommandsTest, CopyForms) {
  write("C:\\SRC\\A.TXT", "aaa");
  write("C:\\SRC\\B.TXT", "bbb");
  write("C:\\SRC\\C.DAT", "ccc");
  mkdir("C:\\DST");
  mkdir("D:\\HERE");

  // A wildcard source lists each name it matched before the count, and C.DAT stays behind. A
  // single source given by name, as in the next case, prints the count alone.
  EXPECT_EQ(run("COPY C:\\SRC\\*.TXT C:\\DST"),
            "C:\\SRC\\A.TXT\r\nC:\\SRC\\B.TXT\r\n        2 file(s) copied\r\n");
  EXPECT_EQ(read("C:\\DST\\A.TXT"), "aaa");
  EXPECT_EQ(read("C:\\DST\\B.TXT"), "bbb");
  EXPECT_FALSE(exists("C:\\DST\\C.DAT"));

  EXPECT_EQ(run("COPY C:\\SRC\\C.DAT C:\\DST\\NEW.DAT /V"), "        1 file(s) copied\r\n");
  EXPECT_EQ(read("C:\\DST\\NEW.DAT"), "ccc");

  // Target omitted: the current directory of the current drive.
  m_.dos().select_drive(3);
  // Drives are numbered from A as 0, so 3 is D and the later select_drive(2) returns to C. The
  // copy must land in D:\HERE, not in the root of D.
  ASSERT_TRUE(m_.dos().change_directory("\\HERE").ok());
  EXPECT_EQ(run("COPY C:\\SRC\\A.TXT"), "        1 file(s) copied\r\n");
  EXPECT_EQ(read("D:\\HERE\\A.TXT"), "aaa");
  m_.dos().select_drive(2);

  // Several sources joined with "+": one target, ASCII mode ends it with Ctrl-Z.
  EXPECT_EQ(run("COPY C:\\SRC\\A.TXT+C:\\SRC\\B.TXT C:\\DST\\AB.TXT"),
            "C:\\SRC\\A.TXT\r\nC:\\SRC\\B.TXT\r\n        1 file(s) copied\r\n");
  // Three bytes from each source plus the Ctrl-Z make 7; with /B below, the same join gives 6. The
  // count is of targets, so two joined sources are one file copied.
  EXPECT_EQ(read("C:\\DST\\AB.TXT"), "aaabbb\x1a");
  EXPECT_EQ(run("COPY /B C:\\SRC\\A.TXT + C:\\SRC\\B.TXT C:\\DST\\AB.BIN"),
            "C:\\SRC\\A.TXT\r\nC:\\SRC\\B.TXT\r\n        1 file(s) copied\r\n");
  EXPECT_EQ(read("C:\\DST\\AB.BIN"), "aaabbb");

  // Wildcard target names.
  EXPECT_EQ(run("COPY C:\\SRC\\*.TXT C:\\DST\\*.BAK"),
            "C:\\SRC\\A.TXT\r\nC:\\SRC\\B.TXT\r\n        2 file(s) copied\r\n");
  // The target's "*" takes the name of each source and its extension replaces the old one: B.TXT
  // becomes B.BAK.
  EXPECT_EQ(read("C:\\DST\\B.BAK"), "bbb");

  // The target is a folder, so the full target name becomes C:\SRC\A.TXT, the source itself. The
  // refusal must come before anything is written, or the source would be lost.
  EXPECT_EQ(run("COPY C:\\SRC\\A.TXT C:\\SRC"),
            "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
  EXPECT_EQ(read("C:\\SRC\\A.TXT"), "aaa");
  EXPECT_EQ(run("COPY C:\\SRC\\NONE.TXT C:\\DST"),
            "File not found\r\n        0 file(s) copied\r\n");
  // A missing parameter is reported without a count, unlike a copy that was understood and then
  // failed.
  EXPECT_EQ(run("COPY"), "Required parameter missing\r\n");
  // The trailing backslash marks NODIR as a folder, so the copy may not create a file of that
  // name.
  EXPECT_EQ(run("COPY C:\\SRC\\A.TXT C:\\NODIR\\"),
            "Path not found\r\n        0 file(s) copied\r\n");
}

TEST_F(CommandsTest, CopyStopsOnAFullDisk) {
  write("C:\\BIG.DAT", std::string(200000, 'x'));
  m_.dos().set_free_space_override('D', 1000);
  std::string out = run("COPY C:\\BIG.DAT D:\\");
  EXPECT_EQ(out, "Insufficient disk space\r\n        0 file(s) copied\r\n");
  EXPECT_FALSE(exists("D:\\BIG.DAT"));  // nothing half-written stays
  // Nor when the disk fills after some chunks of a large file were written.
  write("C:\\HUGE.DAT", std::string(3 << 20, 'y'));
  // The file has 3145728 bytes and the drive has room for 1572864, exactly half.
  m_.dos().set_free_space_override('E', 1536 * 1024);
  EXPECT_EQ(run("COPY C:\\HUGE.DAT E:\\"),
            "Insufficient disk space\r\n        0 file(s) copied\r\n");
  EXPECT_FALSE(exists("E:\\HUGE.DAT"));
}

TEST_F(CommandsTest, CopyStreamsLargeFilesAndKeepsSourcesThatAreAlsoTheTarget) {
  // Larger than the copy buffer: every chunk arrives in order, and the date and time stay.
  std::string big(3 * 1024 * 1024 + 17, '\0');
  // The multiple of 7 alone would repeat every 256 bytes. Adding i / 4096 shifts each 4096-byte
  // block by one from its neighbour: byte 0 is 0 and byte 4096 is 1, so neighbouring blocks that
  // were swapped or repeated would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  write("C:\\BIG.DAT", big);
  // With the source two days old, a copy stamped with the current time would miss the two-second
  // tolerance below by far.
  fs::last_write_time(tmp_.path() / "c/BIG.DAT", fs::file_time_type::clock::now() - 48h);
  EXPECT_EQ(run("COPY C:\\BIG.DAT D:\\"), "        1 file(s) copied\r\n");
  EXPECT_EQ(read("D:\\BIG.DAT"), big);
  const auto moved = fs::last_write_time(tmp_.path() / "d/BIG.DAT") -
                     fs::last_write_time(tmp_.path() / "c/BIG.DAT");
  EXPECT_LE(std::chrono::abs(moved), 2s);  // DOS keeps times to two seconds

  // A target that is one of the sources, by its name or through a host link, is written only
  // after every source was read.
  write("C:\\A.TXT", "aaa");
  write("C:\\B.TXT", "bbb");
  run("COPY C:\\A.TXT+C:\\B.TXT C:\\A.TXT");
  EXPECT_EQ(read("C:\\A.TXT"), "aaabbb\x1a");
  // Both names now lead to one host file although their texts differ. Emptying LINK.DAT before
  // reading would empty BIG.DAT as well.
  fs::create_hard_link(tmp_.path() / "c/BIG.DAT", tmp_.path() / "c/LINK.DAT");
  EXPECT_EQ(run("COPY C:\\BIG.DAT C:\\LINK.DAT"), "        1 file(s) copied\r\n");
  EXPECT_EQ(read("C:\\BIG.DAT"), big);
}

TEST_F(CommandsTest, XcopyWithSubdirectories) {
  write("C:\\T\\A.TXT", "a");
  write("C:\\T\\SUB\\B.TXT", "b");
  mkdir("C:\\T\\EMPTY");
  // Without /S the copy stays in the top folder. COPY1 does not exist yet and is made without a
  // question.
  EXPECT_EQ(run("XCOPY C:\\T D:\\COPY1"),
            "Reading source file(s)...\r\nC:\\T\\A.TXT\r\n        1 File(s) copied\r\n");
  EXPECT_FALSE(exists("D:\\COPY1\\SUB"));
  run("XCOPY C:\\T\\*.* D:\\COPY2\\ /S");
  EXPECT_EQ(read("D:\\COPY2\\SUB\\B.TXT"), "b");
  // /S descends into subfolders but leaves out empty ones; adding /E below brings them along.
  EXPECT_FALSE(exists("D:\\COPY2\\EMPTY"));
  run("XCOPY C:\\T D:\\COPY3 /S /E");
  EXPECT_TRUE(exists("D:\\COPY3\\EMPTY"));
  // A target inside the source copies what was there, once.
  run("XCOPY C:\\T C:\\T\\SUB\\IN /S");
  EXPECT_EQ(read("C:\\T\\SUB\\IN\\A.TXT"), "a");
  EXPECT_EQ(read("C:\\T\\SUB\\IN\\SUB\\B.TXT"), "b");
  // This folder would appear if the walk also picked up the files and folders it was creating
  // under SUB\IN.
  EXPECT_FALSE(exists("C:\\T\\SUB\\IN\\SUB\\IN"));
}

TEST_F(CommandsTest, XcopyPassesHostFilesNamedLikeDevices) {
  write("C:\\T\\A.TXT", "a");
  write("C:\\T\\con", "host");
  write("C:\\T\\SUB\\aux.txt", "host");
  // Gives the console something to deliver, so that opening "con" as the DOS device would move
  // keys_pos_ and copy the typed text.
  keys_ = "typed";
  EXPECT_EQ(run("XCOPY C:\\T D:\\U /S"),
            "Reading source file(s)...\r\nC:\\T\\A.TXT\r\n        1 File(s) copied\r\n");
  EXPECT_EQ(read("D:\\U\\A.TXT"), "a");
  EXPECT_EQ(keys_pos_, 0u);  // the keyboard was never read
}

struct MessageCase {
  const char* line;
  const char* console;
};

TEST_F(CommandsTest, DirectoryAndFileCommands) {
  write("C:\\K\\X.TXT", "x");
  write("C:\\K\\Y.TXT", "y");
  write("C:\\KEEP\\F.TXT", "f");
  write("C:\\SHOW.TXT", "line 1\r\nline 2\r\n\x1ahidden");
  // The rows run in order and build on each other. CD.. has to leave NEW before RD removes it.
  // X.TXT becomes Z.TXT, so the next REN finds no source and the one after it finds its target
  // taken, with the same message for both. The wildcard REN then yields Y.OLD and Z.OLD, and DEL
  // succeeds on Y.OLD once. CD with another drive's letter shows that drive's folder without
  // switching to it.
  const MessageCase cases[] = {
      {"MD C:\\NEW", ""},
      {"MD C:\\NEW", "Unable to create directory\r\n"},
      {"MD", "Required parameter missing\r\n"},
      {"CD \\NEW", ""},
      {"CD", "C:\\NEW\r\n"},
      {"CD..", ""},
      {"CD", "C:\\\r\n"},
      {"CD \\NOPE", "Invalid directory\r\n"},
      {"CD D:", "D:\\\r\n"},
      {"CD Q:",
       "Invalid drive spec"
       "ification\r\n"},
      {"RD C:\\KEEP", "Invalid path, not directory,\r\nor directory not empty\r\n"},
      {"RD C:\\NEW", ""},
      {"REN C:\\K\\X.TXT Z.TXT", ""},
      {"REN C:\\K\\X.TXT W.TXT", "Duplicate file name or file not found\r\n"},
      {"REN C:\\K\\Y.TXT Z.TXT", "Duplicate file name or file not found\r\n"},
      {"REN C:\\K\\*.TXT *.OLD", ""},
      {"TYPE C:\\SHOW.TXT", "line 1\r\nline 2\r\n"},
      {"TYPE C:\\NONE.TXT", "File not found\r\n"},
      {"DEL C:\\K\\Y.OLD", ""},
      {"DEL C:\\K\\Y.OLD", "File not found\r\n"},
      {"ERASE", "Required parameter missing\r\n"},
      {"Q:",
       "Invalid drive spec"
       "ification\r\n"},
      {"D:", ""},
      {"C:", ""},
      {"NOSUCH /X", "Bad command or file name\r\n"},
      {"ECHO", "ECHO is on\r\n"},
      {"ECHO.", "\r\n"},
      {"ECHO  two  blanks", " two  blanks\r\n"},
      {"SET Alpha=1", ""},
      {"SET ALPHA", "Syntax error\r\n"},
      {"IF EXIST", "Syntax error\r\n"},
      {"PATH", "No Path\r\n"},
      {"PATH c:\\bin;d:\\", ""},
      {"PATH", "PATH=C:\\BIN;D:\\\r\n"},
      {"VER", "\r\nKORVINE-PC Version 1.00\r\n\r\n"},
      {"REM > C:\\REM.TXT", ""},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(run(c.line), c.console) << c.line;
  }
  // The "x" came here by way of Z.TXT, which the refused rename of Y.TXT must not have
  // overwritten.
  EXPECT_EQ(read("C:\\K\\Z.OLD"), "x");
  // After REM the rest of the line is remark text, its ">" included, so no file is made.
  EXPECT_FALSE(exists("C:\\REM.TXT"));
  EXPECT_EQ(m_.dos().environment().get("ALPHA").value_or(""), "1");
  // SET stores the name in capitals, though it was given as Alpha.
  EXPECT_THAT(run("SET"), HasSubstr("ALPHA=1\r\n"));
}

TEST_F(CommandsTest, DeleteAllAsksFirst) {
  write("C:\\V\\A.TXT", "a");
  write("C:\\V\\B.TXT", "b");
  keys_ = "n\r";
  EXPECT_EQ(run("DEL C:\\V\\*.*"),
            "All files in directory will be deleted!\r\nAre you sure (Y/N)? \r\n");
  EXPECT_TRUE(exists("C:\\V\\A.TXT"));
  keys_ = "y\r";
  // The first answer moved the position on; without the reset, the new answer would not be read
  // from its start.
  keys_pos_ = 0;
  // A folder name alone stands for all its files.
  run("DEL C:\\V");
  EXPECT_FALSE(exists("C:\\V\\A.TXT"));
  EXPECT_FALSE(exists("C:\\V\\B.TXT"));
}

TEST_F(CommandsTest, Redirection) {
  // UPCASE copies standard input to standard output in capitals.
  stub("C:\\UPCASE.COM", "KORVINE-PC PROGRAM UPCASE");
  m_.programs().add("UPCASE", [](platform::shell::ProgramContext& ctx) {
    auto& d = ctx.machine.dos();
    char c;
    while (true) {
      // Handles 0 and 1 are standard input and output, so the redirections below reach this
      // program without its knowledge. A count of 0 is the end of the input.
      auto n = d.read(0, &c, 1);
      if (!n.ok() || n.value == 0) break;
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      d.write(1, &c, 1);
    }
    return 0;
  });
  write("C:\\IN.TXT", "abc\r\n");

  EXPECT_EQ(run("ECHO one>OUT.TXT"), "");
  // The blank before ">>" belongs to the redirection, not to the text, so the file gets "two"
  // without a trailing blank.
  EXPECT_EQ(run("ECHO two >> OUT.TXT"), "");
  EXPECT_EQ(run("ECHO three>>C:\\NEW.TXT"), "");
  EXPECT_EQ(run("UPCASE <IN.TXT > UP.TXT"), "");
  EXPECT_EQ(run("UPCASE < IN.TXT"), "ABC\r\n");
  // TYPE's error message goes to standard output too, and NUL swallows it.
  EXPECT_EQ(run("TYPE NONE.TXT > NUL"), "");
  // A redirection that cannot be opened stops the line before its command runs: the "x" is not
  // printed, and below, UPCASE does not start.
  EXPECT_EQ(run("ECHO x > C:\\NODIR\\F.TXT"), "File creation error\r\n");
  EXPECT_EQ(run("UPCASE < NONE.TXT"), "File not found\r\n");
  EXPECT_EQ(run("ECHO visible"), "visible\r\n");  // handles are back after each line

  EXPECT_EQ(read("C:\\OUT.TXT"), "one\r\ntwo\r\n");
  EXPECT_EQ(read("C:\\NEW.TXT"), "three\r\n");
  EXPECT_EQ(read("C:\\UP.TXT"), "ABC\r\n");
}

TEST_F(CommandsTest, ClsUsesTheScreenHookOnlyOnTheConsole) {
  int clears = 0;
  m_.shell().set_clear_screen([&] { ++clears; });
  run("CLS");
  run("CLS > NUL");
  m_.exec("C:\\COMMAND.COM", " /C CLS");  // a child interpreter clears the same screen
  // One clear from the plain CLS and one from the child interpreter; the CLS sent to NUL must
  // leave the screen alone.
  EXPECT_EQ(clears, 2);
}

}  // namespace
