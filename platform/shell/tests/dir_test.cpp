// DIR, judged by the listing it prints, and the interpreter's prompt reached by its name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>

#include "platform/shell/tests/shell_fixture.h"

namespace {

using ::testing::HasSubstr;

class DirTest : public shelltest::ShellTest {
 protected:
  DirTest() { m_.dos().set_free_space_override('C', 1048576); }

  std::string run(std::string_view line) {
    take_console();
    m_.shell().run_line(line);
    return take_console();
  }

  // A file with the given DOS date and time.
  void file(std::string_view dos_path, std::string_view bytes, int year, int month, int day,
            int hour, int minute) {
    write(dos_path, bytes);
    auto& d = m_.dos();
    auto h = d.open(dos_path, platform::dos::OpenMode::ReadWrite);
    ASSERT_TRUE(h.ok());
    const platform::dos::FileStamp s{static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day),
                                     static_cast<uint16_t>(hour << 11 | minute << 5)};
    ASSERT_TRUE(d.set_file_stamp(h.value, s).ok());
    d.close(h.value);
  }

  // A folder whose host time is the given local time.
  void folder(std::string_view dos_path, int year, int month, int day, int hour, int minute) {
    mkdir(dos_path);
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&t), 0}};
    const auto host = tmp_.path() / host_rel(dos_path);
    ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  }

  // The listing with the serial number, which belongs to the host folder, as "XXXX-XXXX".
  static std::string without_serial(const std::string& s) {
    static const std::regex serial(" Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}\r\n");
    return std::regex_replace(s, serial, " Volume Serial Number is XXXX-XXXX\r\n");
  }
};

TEST_F(DirTest, LongListingWithHeaderAndTotals) {
  file("C:\\A.TXT", "12345", 1994, 3, 12, 14, 4);
  file("C:\\README", std::string(1234, 'r'), 1995, 1, 2, 9, 5);
  file("C:\\SUB\\IN.DAT", "x", 1993, 6, 30, 0, 30);
  folder("C:\\SUB", 1993, 6, 30, 12, 0);  // after its file, which changes its time
  write("C:\\not-8.3-name.text", "hidden from DOS");

  const std::string header =
      "\r\n Volume in drive C has no label\r\n Volume Serial Number is XXXX-XXXX\r\n";
  EXPECT_EQ(without_serial(run("DIR")), header +
                                            " Directory of C:\\\r\n\r\n"
                                            "A        TXT         5 03-12-94   2:04p\r\n"
                                            "README            1234 01-02-95   9:05a\r\n"
                                            "SUB          <DIR>     06-30-93  12:00p\r\n"
                                            "        3 file(s)       1239 bytes\r\n"
                                            "                     1048576 bytes free\r\n");
  // A folder lists its own entries, "." and ".." first; midnight is 12 a.m.
  EXPECT_EQ(without_serial(run("DIR SUB")), header +
                                                " Directory of C:\\SUB\r\n\r\n"
                                                ".            <DIR>     06-30-93  12:00p\r\n"
                                                "..           <DIR>     06-30-93  12:00p\r\n"
                                                "IN       DAT         1 06-30-93  12:30a\r\n"
                                                "        3 file(s)          1 bytes\r\n"
                                                "                     1048576 bytes free\r\n");
  // The serial number stays the same for the drive.
  EXPECT_EQ(run("DIR"), run("DIR C:\\"));
}

TEST_F(DirTest, SwitchesPatternsAndErrors) {
  file("C:\\A.TXT", "1", 1994, 3, 12, 14, 4);
  file("C:\\B.TXT", "22", 1994, 3, 12, 14, 4);
  file("C:\\README", "333", 1994, 3, 12, 14, 4);
  file("C:\\README.DOC", "4444", 1994, 3, 12, 14, 4);
  file("C:\\SUB\\IN.DAT", "x", 1993, 6, 30, 0, 30);
  folder("C:\\SUB", 1993, 6, 30, 12, 0);  // after its file, which changes its time
  ASSERT_TRUE(m_.dos().set_attributes("C:\\B.TXT", platform::dos::kReadOnly).ok());

  struct Case {
    const char* line;
    const char* listing;  // after the header's "Directory of" line and blank line
  };
  const Case cases[] = {
      {"DIR /B", "A.TXT\r\nB.TXT\r\nREADME\r\nREADME.DOC\r\nSUB\r\n"},
      {"DIR *.TXT /B", "A.TXT\r\nB.TXT\r\n"},
      // A name without an extension stands for every extension of it.
      {"dir readme /b", "README\r\nREADME.DOC\r\n"},
      {"DIR /AD /B", "SUB\r\n"},
      {"DIR /A:-D /B", "A.TXT\r\nB.TXT\r\nREADME\r\nREADME.DOC\r\n"},
      {"DIR /AR /B", "B.TXT\r\n"},
      {"DIR C:\\SUB\\ /B", "IN.DAT\r\n"},
      {"DIR /W",
       "A.TXT          B.TXT          README         README.DOC     [SUB]\r\n"
       "        5 file(s)         10 bytes\r\n"
       "                     1048576 bytes free\r\n"},
      {"DIR SUB /W",
       "[.]            [..]           IN.DAT\r\n"
       "        3 file(s)          1 bytes\r\n"
       "                     1048576 bytes free\r\n"},
      {"DIR *.XYZ", "File not found\r\n"},
      {"DIR C:\\NOPE\\", "File not found\r\n"},
      {"DIR *.XYZ /B", "File not found\r\n"},
      {"DIR /X", "Invalid switch - /X\r\n"},
      {"DIR /A:Q", "Invalid switch - /A:Q\r\n"},
      {"DIR A B", "Too many parameters\r\n"},
      {"DIR Q:",
       "Invalid drive spec"
       "ification\r\n"},
  };
  for (const Case& c : cases) {
    std::string out = run(c.line);
    const size_t at = out.find(" Directory of ");
    if (at != std::string::npos) out = out.substr(out.find("\r\n\r\n", at) + 4);
    EXPECT_EQ(out, c.listing) << c.line;
  }
  // A missing folder is named in the header as it was written, from the root.
  EXPECT_THAT(run("DIR C:\\NOPE\\"), HasSubstr(" Directory of C:\\NOPE\r\n\r\nFile not found"));
}

TEST_F(DirTest, PausesAfterEachScreen) {
  for (int i = 0; i < 30; ++i)
    file("C:\\F" + std::to_string(10 + i) + ".TXT", "", 1994, 1, 1, 8, 0);
  keys_ = "xy";
  const std::string out = run("DIR /P");
  // 23 lines (blank, three header lines, blank, 18 files), a key, then the rest.
  const std::string pause = "Press any key to continue . . .\r\n(continuing C:\\)\r\n";
  const size_t first = out.find(pause);
  ASSERT_NE(first, std::string::npos);
  EXPECT_THAT(out.substr(0, first), HasSubstr("F27      TXT"));
  EXPECT_THAT(out.substr(0, first), ::testing::Not(HasSubstr("F28")));
  EXPECT_THAT(out.substr(first), HasSubstr("F28      TXT"));
  EXPECT_THAT(out, HasSubstr("       30 file(s)          0 bytes\r\n"));
  EXPECT_EQ(keys_pos_, 1u);
}

TEST_F(DirTest, InterpreterPromptByNameWithoutAFile) {
  // No COMMAND.COM on the drive: the name runs the interpreter COMSPEC names.
  write("C:\\CMDS.TXT", "DIR /B\r\nCD SUB\r\nEXIT\r\nECHO not run\r\n");
  mkdir("C:\\SUB");
  EXPECT_EQ(run("COMMAND < CMDS.TXT"), "C:\\>\r\nCMDS.TXT\r\nSUB\r\nC:\\>\r\nC:\\SUB>\r\n");
  // Typed at the keyboard, until the end of input.
  keys_ = "ECHO typed\r";
  keys_pos_ = 0;
  EXPECT_EQ(run("command"), "C:\\SUB>ECHO typed\r\ntyped\r\nC:\\SUB>");
  EXPECT_EQ(run("COMMAND.COM /C ECHO once"), "once\r\n");
  EXPECT_EQ(run("NOTCOMMAND"), "Bad command or file name\r\n");
}

}  // namespace
