/*
 * Checks the reading of INI values, the query for the Windows directory and the forms of wsprintf,
 * largely as tables of cases. A profile case writes C:\TEST.INI from the host side, unless it
 * wants no file, and reads one key back through a buffer of the size it names. The wsprintf cases
 * need no machine and compare finished texts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/windows/api.h"
#include "platform/windows/tests/win_fixture.h"

namespace {

using platform::windows::FormatArg;
using platform::windows::GetPrivateProfileString;
using platform::windows::GetWindowsDirectory;
using platform::windows::wsprintf;

// D is followed by CR CR LF, so a reader that takes off just one CR would leave the other at the
// end of the value.
const std::string kDest = "[Dest]\r\nKORVINE=D\r\r\n";  // as the installer writes it

struct ProfileCase {
  const char* what;
  std::string file;  // bytes of C:\TEST.INI; "-" for no file
  const char* section;
  const char* key;
  // The size handed to the call, NUL included: 4 leaves room for ABC out of ABCDEFGH.
  size_t buffer;
  // Its length is the expected return value too, which leaves out the NUL.
  std::string expected;
};

TEST(GetPrivateProfileString, ReadingRules) {
  // The default is "#". A key that is there with nothing after the = has to give an empty text
  // instead.
  const std::vector<ProfileCase> cases = {
      {"installer form, stray CR", kDest, "Dest", "KORVINE", 20, "D"},
      {"section and key in any case", kDest, "dEST", "korvine", 20, "D"},
      {"blanks around key and value", "[ Dest ]\r\n  KORVINE  =  D:\\X  \r\n", "Dest", "KORVINE",
       20, "D:\\X"},
      {"LF line ends, tab", "[Dest]\nKORVINE=\tE\n", "Dest", "KORVINE", 20, "E"},
      {"blank inside the value stays", "[Dest]\r\nK=a b\r\n", "Dest", "K", 20, "a b"},
      {"empty value is not the default", "[Dest]\r\nK=\r\n", "Dest", "K", 20, ""},
      {"missing file", "-", "Dest", "KORVINE", 20, "#"},
      {"missing section", "[Other]\r\nKORVINE=D\r\n", "Dest", "KORVINE", 20, "#"},
      {"key of another section", "[Dest]\r\nX=1\r\n[Other]\r\nKORVINE=D\r\n", "Dest", "KORVINE", 20,
       "#"},
      {"missing key (OS is never written)", kDest, "Dest", "OS", 20, "#"},
      {"comment line", "[Dest]\r\n;KORVINE=X\r\nKORVINE=D\r\n", "Dest", "KORVINE", 20, "D"},
      {"first of two keys", "[Dest]\r\nK=1\r\nK=2\r\n", "Dest", "K", 20, "1"},
      {"Ctrl-Z ends the file", "[Dest]\r\n\x1aK=1\r\n", "Dest", "K", 20, "#"},
      {"small buffer cuts the value", "[Dest]\r\nK=ABCDEFGH\r\n", "Dest", "K", 4, "ABC"},
      {"small buffer cuts the default", "-", "Dest", "K", 2, "#"},
      {"buffer of one holds only the NUL", kDest, "Dest", "KORVINE", 1, ""},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.what);
    wintest::WinMachine w;
    if (c.file != "-") w.write("C/TEST.INI", c.file);
    // Filled with a byte other than 0, so that a NUL the call forgot to write would not seem to be
    // there.
    std::vector<char> buffer(c.buffer, '\x7f');
    buffer.push_back('\x55');  // guard byte past the buffer
    // The span ends before the guard byte, so the call is told c.buffer bytes and not the vector's
    // full size.
    int n = GetPrivateProfileString(w.m, c.section, c.key, "#", std::span(buffer.data(), c.buffer),
                                    "c:\\test.ini");
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer.data()), c.expected);
    EXPECT_EQ(buffer.back(), '\x55');
  }
}

TEST(GetPrivateProfileString, NameWithoutDirectoryIsInTheWindowsDirectory) {
  wintest::WinMachine w;
  // The file goes to C:\WINDOWS, the directory of a default configuration, and is then asked for
  // by its bare name.
  w.write("C/WINDOWS/PROGMAN.INI", "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n");
  std::array<char, 80> buffer{};
  GetPrivateProfileString(w.m, "Groups", "Group1", "", buffer, "progman.ini");
  EXPECT_STREQ(buffer.data(), "C:\\WINDOWS\\MAIN.GRP");
}

TEST(GetWindowsDirectory, CopiesOrAsksForMoreRoom) {
  platform::MachineConfig config;
  config.windows_directory = "C:\\WIN31";
  wintest::WinMachine w(config);
  // The path has 8 characters, so 9 bytes is the smallest buffer that takes it with its NUL.
  std::array<char, 9> fits{};
  EXPECT_EQ(GetWindowsDirectory(w.m, fits), 8);
  EXPECT_STREQ(fits.data(), "C:\\WIN31");
  // One byte short: nothing is copied, and the answer is larger than the buffer, which tells a
  // caller that the call did not fit.
  std::array<char, 8> small{};
  EXPECT_EQ(GetWindowsDirectory(w.m, small), 9);  // the size needed, NUL included
  EXPECT_STREQ(small.data(), "");

  wintest::WinMachine standard;
  std::array<char, 80> buffer{};
  EXPECT_EQ(GetWindowsDirectory(standard.m, buffer), 10);
  EXPECT_STREQ(buffer.data(), "C:\\WINDOWS");
}

TEST(Wsprintf, Forms) {
  struct Case {
    std::string got, expected;
  };
  const std::string user = "100%s %d";  // a text argument is never read as a format
  // 4464 is 70000 - 65536. A sign counts in the width and stands before the zeros, so -42 in %05d
  // is -0042. A conversion uses up its argument even when the kind is wrong: in "%d/%s" the %s
  // meets the 5, not the text.
  const std::vector<Case> cases = {
      {wsprintf("%s:\\start.bat", {"D"}), "D:\\start.bat"},
      {wsprintf("%s: %s (%s)", {"Failed", "InitSetup", " "}), "Failed: InitSetup ( )"},
      {wsprintf("Bad Arg %u", {1u}), "Bad Arg 1"},
      {wsprintf("<%s>", {user}), "<100%s %d>"},
      {wsprintf("%d %u %x %X", {-1, -1, 0xBEEF, 0xBEEF}), "-1 65535 beef BEEF"},
      {wsprintf("%d", {70000}), "4464"},  // %d is a 16-bit value
      {wsprintf("%ld %lu %lx", {70000L, -1L, 0x12345678L}), "70000 4294967295 12345678"},
      {wsprintf("[%5d|%-5d|%05d|%-4s|%4s]", {42, 42, -42, "ab", "ab"}),
       "[   42|42   |-0042|ab  |  ab]"},
      {wsprintf("%c%%", {'A'}), "A%"},
      {wsprintf("%s-%d-%s", {"x"}), "x-0-"},   // missing arguments
      {wsprintf("%d/%s", {"text", 5}), "0/"},  // mismatched kinds
      {wsprintf("%q %", {}), "%q %"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
