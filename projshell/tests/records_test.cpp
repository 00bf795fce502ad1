/*
 * Checks the readers of the program names, the installation status and the area's name against
 * small files that each test writes into a temporary directory mapped as drive D. The status
 * reader turns two lines of text into a data path, and the name reader takes such a path apart
 * again to find the area and its name file. Both are also called through RecordHooks, where a
 * failure comes back as empty text instead of an exception. Several tests also look at the open
 * file numbers afterwards, because a reader that fails must still release the one it used.
 */
#include "projshell/records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "projshell/config_files.h"
#include "runtime/errors.h"
#include "tests/support/fixture.h"

namespace projshell {
namespace {

class RecordsTest : public ::testing::Test {
 public:
  RecordsTest() : ctx(machine) {
    dir.mkdir("d");
    machine.dos().map_drive('D', dir.path() / "d");
    // Drives count from 0 for A, so 3 is D; it is mapped before it is selected.
    machine.dos().select_drive(3);
    ctx.common.FileNumber = 2;
  }
  // The context is built on the machine, so it is declared after it. Members are destroyed in
  // reverse order, which leaves the directory in place until the other two are gone.
  testsupport::TempDir dir;
  platform::Machine machine;
  screenui::ProgramContext ctx;
};

std::string record(const std::string& a, const std::string& b, const std::string& title,
                   const std::string& d) {
  // Each field is padded with blanks, or cut, to its width. A record is 12 + 12 + 30 + 4 = 58
  // bytes, so record 2 starts at byte 58.
  auto field = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return field(a, 12) + field(b, 12) + field(title, 30) + field(d, 4);
}

TEST(RtrimText, RemovesTrailingBlanksOnly) {
  for (const auto& [in, out] : std::initializer_list<std::pair<std::string, std::string>>{
           {"ABC  ", "ABC"}, {"  A B ", "  A B"}, {"   ", ""}, {"", ""}, {"X", "X"}}) {
    std::string text = in;
    rtrim_text(text);
    EXPECT_EQ(text, out) << "\"" << in << "\"";
  }
}

TEST_F(RecordsTest, ProgramNameRecordsKeepTheirBlanks) {
  dir.write("d/KORVINE/PRONAME", record("A1", "B1", "ERSTES PROGRAMM", "X1") +
                                     record("A2", "B2", "ZWEITES PROGRAMM", "X2"));
  std::string a, b, title, d;
  read_program_name(ctx, 2, a, b, title, d);
  EXPECT_EQ(a, "A2          ");
  EXPECT_EQ(b, "B2          ");
  EXPECT_EQ(title, "ZWEITES PROGRAMM              ");
  EXPECT_EQ(d, "X2  ");
  // Record 0, a record beyond the end, and a missing file give empty texts.
  for (int16_t n : {0, -3, 3}) {
    // The texts still hold record 2 at the first turn, so the empty result shows that they are
    // cleared and not just left.
    read_program_name(ctx, n, a, b, title, d);
    EXPECT_EQ(a + b + title + d, "") << n;
  }
  dir.write("d/KORVINE/PRONAME", "");
  std::filesystem::remove(dir.path() / "d/KORVINE/PRONAME");
  read_program_name(ctx, 1, a, b, title, d);
  EXPECT_EQ(title, "");
  EXPECT_FALSE(dir.exists("d/KORVINE/PRONAME"));  // reading never creates it
}

TEST_F(RecordsTest, InstallStatusGivesTheDataPath) {
  dir.write("d/KORVINE/ASTAT.TXT", "D\r\n 1 \r\n");
  EXPECT_EQ(read_install_status(ctx), "D:\\KORVINE\\1\\D1\\");
  dir.write("d/KORVINE/ASTAT.TXT", "E\r\n");
  EXPECT_THROW(read_install_status(ctx), runtime::RuntimeError);
  RecordHooks hooks;
  EXPECT_EQ(hooks.read_install_status(ctx), "");  // a screen shows it as unknown
  // The failed reads used file number 2 from FileNumber; it must be closed again or the next open
  // on that number would collide.
  EXPECT_FALSE(ctx.files.is_open(2));
}

TEST_F(RecordsTest, NameFileOfTheArea) {
  dir.write("d/KORVINE/1/$.NAM", "BUERO NORD\r\nZWEITE\r\n");
  std::string area, name;
  // The area is the directory before D1, and $.NAM lies in that directory, one level above the
  // data path. Only its first line is the name.
  read_name_file(ctx, "D:\\KORVINE\\1\\D1\\", area, name);
  EXPECT_EQ(area, "1");
  EXPECT_EQ(name, "BUERO NORD");
  read_name_file(ctx, "D:\\KORVINE\\7\\D1\\", area, name);
  EXPECT_EQ(area, "7");
  EXPECT_EQ(name, "");
  read_name_file(ctx, "", area, name);
  EXPECT_EQ(area + name, "");
}

// The readers as the information window reaches them through the hooks: the reader reports a
// missing or short file as a run-time error, the hook as empty texts, so the window shows what
// it can and the program goes on.
TEST_F(RecordsTest, HooksShowUnreadableFilesAsEmpty) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
    const char* path;
    // 53 is the run-time error for a file not found and 62 the one for input past the end of the
    // file.
    int error;  // of the reader itself; 0 = none
  } cases[] = {
      {"two lines", "D\r\n1\r\n", "D:\\KORVINE\\1\\D1\\", 0},
      {"blanks in the area are dropped", "E\r\n 05 \r\n", "E:\\KORVINE\\05\\D1\\", 0},
      {"the area line missing", "D\r\n", "", 62},
      {"an empty file", "", "", 62},
      {"no file", nullptr, "", 53},
  };
  RecordHooks hooks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path() / "d/KORVINE");
    dir.mkdir("d/KORVINE");
    if (c.content) dir.write("d/KORVINE/ASTAT.TXT", c.content);
    // The hook runs before the direct call, so each case sees both ways of reporting the same
    // file.
    EXPECT_EQ(hooks.read_install_status(ctx), c.path);
    int error = 0;
    try {
      read_install_status(ctx);
    } catch (const runtime::RuntimeError& e) {
      error = e.number();
    }
    EXPECT_EQ(error, c.error);
    // Every file number is tested, since both the hook and the reader must close the file on
    // success and on error.
    for (int n = 1; n <= runtime::FileTable::kMaxNumber; ++n) EXPECT_FALSE(ctx.files.is_open(n));
  }

  dir.mkdir("d/KORVINE/05/D1");
  dir.mkdir("d/KORVINE/07/D1");
  dir.mkdir("d/KORVINE/08/D1");
  dir.write("d/KORVINE/05/$.NAM", "Nordhafen\r\nsecond line\r\n");
  dir.write("d/KORVINE/08/$.NAM", "");
  struct NameCase {
    const char* what;
    const char* path;
    const char* area;
    const char* name;
  } names[] = {
      {"name file present", "D:\\KORVINE\\05\\D1\\", "05", "Nordhafen"},
      {"name file missing", "D:\\KORVINE\\07\\D1\\", "07", ""},
      {"name file empty", "D:\\KORVINE\\08\\D1\\", "08", ""},
      {"area directory missing", "D:\\KORVINE\\09\\D1\\", "09", ""},
      {"no path", "", "", ""},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.what);
    // Both texts start with "old", so an empty result is one the hook wrote. The area comes from
    // the path alone and is given even when its directory does not exist.
    std::string area = "old", name = "old";
    hooks.read_name_file(ctx, c.path, area, name);
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace projshell
