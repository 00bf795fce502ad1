/*
 * Exercises the file statements against a temporary directory mapped as drive C, comparing both
 * the values read back and the exact bytes left on disk. Most tests prepare a file through dir,
 * run statements on numbered files, and close them before reading the bytes. Failing statements go
 * through error_of, which turns a thrown RuntimeError into its number for comparison. The last
 * test needs no files and checks the console message for an error that ends a program.
 */
#include "runtime/files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "runtime/errors.h"
#include "runtime/text_file.h"
#include "tests/support/fixture.h"

namespace runtime {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs. They are destroyed in reverse order, so
  // files goes before the dos it was made from, and the directory goes last.
  FilesTest() {
    EXPECT_TRUE(dos.map_drive('C', dir.path()).ok());
    // Drives count from zero here, so 2 is C; names without a drive letter then land in dir.
    dos.select_drive(2);
  }
  testsupport::TempDir dir;
  platform::dos::Dos dos;
  FileTable files{dos};
};

// Returns 0 when the statement raises nothing, so a missing error shows up as a mismatch.
// Exceptions of other types pass through and fail the test.
int error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST_F(FilesTest, InputReadsQuotedAndUnquotedTextsAndNumbers) {
  // Each case: file content and the items read from it ('t' text, 'n' number).
  struct Case {
    const char* content;
    std::vector<std::pair<char, std::string>> items;
  };
  // The rows pin down the item rules: quotes protect commas and blanks, text between a closing
  // quote and the comma is dropped, an empty line is skipped before a text item, byte 0x1A ends
  // the input, and a comma at the start yields an empty text.
  const std::vector<Case> cases = {
      {"abc,def\r\n", {{'t', "abc"}, {'t', "def"}}},
      {"  padded  ,x\r\n", {{'t', "padded"}, {'t', "x"}}},
      {"\"a, b\",\"c\"\r\n", {{'t', "a, b"}, {'t', "c"}}},
      {"\"quoted\" junk,next\r\n", {{'t', "quoted"}, {'t', "next"}}},
      {"one\r\n\r\ntwo\n", {{'t', "one"}, {'t', "two"}}},
      {"1,-2.5,3E2\r\n", {{'n', "1"}, {'n', "-2.5"}, {'n', "300"}}},
      {"  7  8\r\n9\n", {{'n', "7"}, {'n', "8"}, {'n', "9"}}},
      {"12,Name,\"x\"\r\n", {{'n', "12"}, {'t', "Name"}, {'t', "x"}}},
      {"abc,5", {{'t', "abc"}, {'n', "5"}}},
      {"x\x1Ay", {{'t', "x"}}},
      {",a\r\n", {{'t', ""}, {'t', "a"}}},
  };
  for (const auto& c : cases) {
    dir.write("IN.TXT", c.content);
    files.open(1, "IN.TXT", FileMode::Input);
    for (const auto& [kind, expected] : c.items) {
      if (kind == 't') {
        EXPECT_EQ(files.input_text(1), expected) << c.content;
      } else {
        EXPECT_DOUBLE_EQ(files.input_number(1), std::stod(expected)) << c.content;
      }
    }
    // End of file must already be reported after the last item, although a line end or a 0x1A may
    // still follow it in the file.
    EXPECT_TRUE(files.eof(1)) << c.content;
    EXPECT_EQ(error_of([&] { files.input_text(1); }), kInputPastEnd) << c.content;
    // The next round opens number 1 again, which would fail with kFileAlreadyOpen if it stayed
    // open.
    files.close(1);
  }
}

TEST_F(FilesTest, LineInputAcceptsCrLfAndLfAndStopsAtCtrlZ) {
  dir.write("IN.TXT", std::string("first\r\nsecond\nthird, \"x\"\r\n\r\nlast\x1Ahidden\r\n"));
  files.open(3, "IN.TXT", FileMode::Input);
  std::vector<std::string> lines;
  while (!files.eof(3)) lines.push_back(files.line_input(3));
  // Unlike the item reads, whole lines keep their commas and quotes, and an empty line counts as a
  // line.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third, \"x\"", "", "last"}));
  EXPECT_EQ(error_of([&] { files.line_input(3); }), kInputPastEnd);
  // The length is that of the whole file: 32 bytes up to and including "last", then the 0x1A,
  // "hidden" and its line end make 41.
  EXPECT_EQ(files.lof(3), 41);

  dir.write("EMPTY.TXT", "");
  files.open(4, "EMPTY.TXT", FileMode::Input);
  EXPECT_TRUE(files.eof(4));
  EXPECT_EQ(error_of([&] { files.line_input(4); }), kInputPastEnd);
}

TEST_F(FilesTest, PrintAndWriteProduceTheBytesOfTheStatements) {
  files.open(1, "OUT.TXT", FileMode::Output);
  // A number is printed with a sign position in front and a blank behind, hence "A 5 -2.5 " with
  // its trailing blank.
  files.print(1, {"A", Sep::Semicolon, 5, Sep::Semicolon, -2.5f});
  // A comma moves on to the next 14-column zone: Y starts after 14 characters and the number's
  // sign position after 28.
  files.print(1, {"X", Sep::Comma, "Y", Sep::Comma, 0.5});
  // A trailing semicolon holds back the line end, so the next print continues the same line and
  // gives "abc".
  files.print(1, {"ab", Sep::Semicolon});
  files.print(1, {"c"});
  files.print(1, {});
  // write puts texts in quotes and commas between items, and its numbers carry no blanks.
  files.write(1, {"a,b", 5, -0.5f, "", 100000});
  files.close(1);
  EXPECT_EQ(dir.read("OUT.TXT"),
            "A 5 -2.5 \r\n"
            "X             Y              .5 \r\n"
            "abc\r\n"
            "\r\n"
            "\"a,b\",5,-.5,\"\",100000\r\n");

  // Appending has to replace the final 0x1A; left in place, it would hide the new line from
  // readers that stop there.
  dir.write("LOG.TXT", "old\r\n\x1A");
  files.open(2, "LOG.TXT", FileMode::Append);
  files.print(2, {"new"});
  // Append mode creates a file that does not exist yet.
  files.open(3, "FRESH.TXT", FileMode::Append);
  files.print(3, {"first"});
  files.close_all();
  EXPECT_EQ(dir.read("LOG.TXT"), "old\r\nnew\r\n");
  EXPECT_EQ(dir.read("FRESH.TXT"), "first\r\n");
}

TEST_F(FilesTest, RandomRecordsSitAtTheirOffsetsWithZerosElsewhere) {
  files.open(1, "REC.DAT", FileMode::Random, 10);
  // Record 3 of length 10 starts at offset 20, so the file grows to 30 bytes and the two records
  // before it read as zeros.
  files.put(1, 3, "ABC");
  EXPECT_EQ(files.lof(1), 30);
  EXPECT_EQ(files.get(1, 3), std::string("ABC\0\0\0\0\0\0\0", 10));
  EXPECT_FALSE(files.eof(1));
  EXPECT_EQ(files.get(1, 1), std::string(10, '\0'));
  // Reading past the last record is no error: it gives zeros and turns eof on, which the reads
  // inside the file did not.
  EXPECT_EQ(files.get(1, 4), std::string(10, '\0'));
  EXPECT_TRUE(files.eof(1));
  files.put(1, 2, "0123456789");
  // Eleven characters do not fit a record of 10. The refused put must leave record 1 untouched,
  // which the final byte comparison confirms.
  EXPECT_EQ(error_of([&] { files.put(1, 1, "0123456789X"); }), kFieldOverflow);
  EXPECT_EQ(error_of([&] { files.put(1, 0, "x"); }), kBadRecordNumber);
  EXPECT_EQ(error_of([&] { files.get(1, -1); }), kBadRecordNumber);
  files.close(1);
  EXPECT_EQ(dir.read("REC.DAT"),
            std::string(10, '\0') + "0123456789" + "ABC" + std::string(7, '\0'));

  // An existing file keeps the bytes no record overwrites.
  dir.write("OLD.DAT", std::string(25, 'x'));
  files.open(2, "OLD.DAT", FileMode::Random, 5);
  files.put(2, 2, "hello");
  // Record 5 covers bytes 21 to 25 and ends exactly at the end of the file, so eof stays false
  // until record 6 is asked for.
  EXPECT_EQ(files.get(2, 5), "xxxxx");
  EXPECT_FALSE(files.eof(2));
  EXPECT_EQ(files.get(2, 6), std::string(5, '\0'));
  EXPECT_TRUE(files.eof(2));
  files.close(2);
  EXPECT_EQ(dir.read("OLD.DAT"), "xxxxxhello" + std::string(15, 'x'));
}

TEST_F(FilesTest, FailuresCarryTheNumbersTheHandlersTest) {
  dir.write("THERE.TXT", "x\r\n");
  dir.mkdir("FULL");
  dir.write("FULL/A.TXT", "a");
  // Numbers 7 and 8 stay open during the table below, which needs one file in input mode and one
  // in output mode; number 9 has to stay closed.
  files.open(7, "THERE.TXT", FileMode::Input);
  files.open(8, "NEW.TXT", FileMode::Output);
  struct Case {
    const char* what;
    std::function<void()> statement;
    int error;
  };
  const std::vector<Case> cases = {
      {"open missing", [&] { files.open(1, "MISSING.TXT", FileMode::Input); }, kFileNotFound},
      {"open in missing dir", [&] { files.open(1, "NODIR\\A.TXT", FileMode::Output); },
       kPathNotFound},
      {"number 0", [&] { files.open(0, "THERE.TXT", FileMode::Input); }, kBadFileNumber},
      {"number 256", [&] { files.open(256, "THERE.TXT", FileMode::Input); }, kBadFileNumber},
      {"number in use", [&] { files.open(7, "THERE.TXT", FileMode::Input); }, kFileAlreadyOpen},
      {"wildcard name", [&] { files.open(1, "*.TXT", FileMode::Input); }, kBadFileName},
      {"empty name", [&] { files.open(1, "", FileMode::Output); }, kBadFileName},
      {"input from output", [&] { files.line_input(8); }, kBadFileMode},
      {"print to input", [&] { files.print(7, {"x"}); }, kBadFileMode},
      {"get from input", [&] { files.get(7, 1); }, kBadFileMode},
      {"closed number", [&] { files.line_input(9); }, kBadFileNumber},
      {"kill no match", [&] { kill(dos, "*.BAK"); }, kFileNotFound},
      {"kill missing dir", [&] { kill(dos, "NODIR\\*.*"); }, kPathNotFound},
      {"mkdir existing", [&] { mkdir(dos, "FULL"); }, kPathFileAccessError},
      {"mkdir no parent", [&] { mkdir(dos, "NODIR\\SUB"); }, kPathNotFound},
      {"rmdir not empty", [&] { rmdir(dos, "FULL"); }, kPathFileAccessError},
      {"rmdir missing", [&] { rmdir(dos, "NODIR"); }, kPathNotFound},
      {"chdir missing", [&] { chdir(dos, "NODIR"); }, kPathNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.statement), c.error) << c.what;

  // With no space left both opens must still succeed, and the error belongs to the statement that
  // writes.
  dos.set_free_space_override('C', 0);
  files.open(9, "FULL.TXT", FileMode::Output);
  EXPECT_EQ(error_of([&] { files.print(9, {std::string(600, 'x')}); }), kDiskFull);
  files.open(10, "FULL.DAT", FileMode::Random, 64);
  EXPECT_EQ(error_of([&] { files.put(10, 3, "x"); }), kDiskFull);
  files.close_all();
  // Space is given back before the directory part, which has to create an entry again.
  dos.set_free_space_override('C', 1 << 30);

  mkdir(dos, "NEWDIR");
  chdir(dos, "NEWDIR");
  EXPECT_EQ(dos.current_directory(2).value, "NEWDIR");
  chdir(dos, "\\");
  rmdir(dos, "NEWDIR");
  // The pattern removes the file inside FULL, the one that made rmdir fail in the table.
  kill(dos, "FULL\\*.*");
  EXPECT_FALSE(dir.exists("NEWDIR"));
  EXPECT_FALSE(dir.exists("FULL/A.TXT"));
}

TEST_F(FilesTest, TextFilesWriteCrLfInTextModeOnly) {
  auto text = TextFile::open(dos, "C:\\T.TMP", "wt");
  ASSERT_TRUE(text);
  text->printf("%ld\n%ld\n", 655360L, -1L);
  EXPECT_EQ(text->close(), 0);
  EXPECT_EQ(dir.read("T.TMP"), "655360\r\n-1\r\n");

  auto binary = TextFile::open(dos, "C:\\B.TMP", "wb");
  ASSERT_TRUE(binary);
  binary->puts("a\nb");
  // Destroying the object has to close the file and write out its data, because the next line
  // reads the bytes from disk.
  binary.reset();  // closes
  EXPECT_EQ(dir.read("B.TMP"), "a\nb");

  // Mode "a" without a "t" still writes CR LF line ends and keeps the earlier content.
  auto append = TextFile::open(dos, "C:\\T.TMP", "a");
  ASSERT_TRUE(append);
  append->printf("%s\n", "more");
  EXPECT_EQ(append->close(), 0);
  EXPECT_EQ(dir.read("T.TMP"), "655360\r\n-1\r\nmore\r\n");

  // A failed open gives an empty result instead of throwing: for a missing directory, a drive that
  // is not mapped, and the mode "r+".
  EXPECT_FALSE(TextFile::open(dos, "C:\\NODIR\\X.TMP", "w"));
  EXPECT_FALSE(TextFile::open(dos, "Q:\\X.TMP", "w"));
  EXPECT_FALSE(TextFile::open(dos, "C:\\X.TMP", "r+"));
}

TEST(EndWithError, WritesTheMessageToTheConsole) {
  platform::Machine machine;
  std::string console;
  // The sink appends, so the check holds whether the message arrives whole or in pieces.
  machine.set_console_sink([&](std::string_view bytes) { console += bytes; });
  EXPECT_EQ(end_with_error(machine, RuntimeError(kFileNotFound)), kUnhandledErrorExitCode);
  // The message starts on a fresh line and shows the number of the error, 53 for kFileNotFound,
  // not a description.
  EXPECT_EQ(console, "\r\nRun-time error 53\r\n");
}

}  // namespace
}  // namespace runtime
