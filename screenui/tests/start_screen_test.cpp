// The readers of the installation's files behind the information window: the data path from
// \KORVINE\ASTAT.TXT and the area with its name from the area's $.NAM.
#include "screenui/start_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"

namespace screenui::testing {
namespace {

// Gives each test a temporary directory as the current drive C:, so both readers work on real
// files that the cases lay out beforehand.
class InstallFilesTest : public ProgramTest {
 protected:
  InstallFilesTest() {
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    // Drives count from 0 for A:, so 2 selects C:.
    machine.dos().select_drive(2);
  }
  testsupport::TempDir dir;
};

// Line one supplies the drive and line two the area: "E" and " 05 " become E:\KORVINE\05\D1\.
// Without the second line the result is empty, not a partial path.
TEST_F(InstallFilesTest, StatusFileGivesTheDataPath) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
    const char* path;
  } cases[] = {
      {"two lines", "D\r\n1\r\n", "D:\\KORVINE\\1\\D1\\"},
      {"blanks in the area are dropped", "E\r\n 05 \r\n", "E:\\KORVINE\\05\\D1\\"},
      {"the area line missing", "D\r\n", ""},
      {"an empty file", "", ""},
      {"no file", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the "no file" case would find the ASTAT.TXT left by the case before it.
    std::filesystem::remove_all(dir.path() / "KORVINE");
    dir.mkdir("KORVINE");
    if (c.content) dir.write("KORVINE/ASTAT.TXT", c.content);
    EXPECT_EQ(read_install_status_file(ctx), c.path);
    // The reader leaves no file open behind it.
    for (int n = 1; n <= runtime::FileTable::kMaxNumber; ++n) EXPECT_FALSE(ctx.files.is_open(n));
  }
}

// The area comes from the path alone: 09 is returned although its directory does not exist.
TEST_F(InstallFilesTest, AreaAndItsNameFromTheNameFile) {
  dir.mkdir("KORVINE/05/D1");
  dir.mkdir("KORVINE/07/D1");
  // The second line proves that the name ends at the first line break.
  dir.write("KORVINE/05/$.NAM", "Nordhafen\r\nsecond line\r\n");
  struct Case {
    const char* what;
    const char* path;
    const char* area;
    const char* name;
  } cases[] = {
      {"name file present", "C:\\KORVINE\\05\\D1\\", "05", "Nordhafen"},
      {"name file missing", "C:\\KORVINE\\07\\D1\\", "07", ""},
      {"area directory missing", "C:\\KORVINE\\09\\D1\\", "09", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from "old" shows that a missing name file clears the name instead of leaving the
    // caller's value.
    std::string area = "old", name = "old";
    read_area_name_file(ctx, c.path, area, name);
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace screenui::testing
