/*
 * Runs the clean-up program on a C: drive mapped to a temporary directory and checks which entries
 * survive. The exit code is 0 in every case, since the program returns 0 whether a statement fails
 * or not, so only the directory's contents tell the outcomes apart.
 */
#include "tools/workdirclean/workdirclean.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace tools::workdirclean {
namespace {

namespace fs = std::filesystem;

TEST(Workdirclean, RemovesTheWorkDirectoryOnlyWhenItsMarkerIsThereAndItEmpties) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // below VORIDAN; a name ending in '/' is a folder
    bool read_only_extra;            // add a read-only file RO.TXT
    bool removed;                    // VORIDAN gone afterwards
    std::vector<std::string> left;   // entries of VORIDAN still there when not removed
  };
  // The marker is opened first, and a failed open ends the run before anything is deleted.
  // Otherwise *.* removes the files, the marker included, and the directory goes only if that
  // empties it: SUB is a folder, which *.* does not match, so it stays and keeps VORIDAN in place.
  const std::vector<Case> cases = {
      {"marker and two files", {"CDROM.TXT", "A.TXT", "B.DAT"}, false, true, {}},
      {"marker only", {"CDROM.TXT"}, false, true, {}},
      {"no marker", {"A.TXT", "B.DAT"}, false, false, {"A.TXT", "B.DAT"}},
      {"read-only file", {"CDROM.TXT", "A.TXT"}, true, false, {"RO.TXT"}},
      {"subfolder", {"CDROM.TXT", "SUB/", "SUB/X.TXT"}, false, false, {"SUB"}},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    dir.mkdir("VORIDAN");
    for (const auto& f : c.files) {
      if (f.back() == '/') {
        dir.mkdir("VORIDAN/" + f);
      } else {
        dir.write("VORIDAN/" + f, "x");
      }
    }
    if (c.read_only_extra) {
      dir.write("VORIDAN/RO.TXT", "keep");
      fs::permissions(dir.path() / "VORIDAN" / "RO.TXT",
                      fs::perms::owner_read | fs::perms::group_read);
    }
    platform::Machine machine;
    ASSERT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    platform::shell::ProgramContext context{machine, "C:\\ZEMBRAL.EXE", "ZEMBRAL", ""};
    // Inside this namespace the unqualified name means the tool's main, not the test program's.
    EXPECT_EQ(main(context), 0) << c.what;
    EXPECT_EQ(!dir.exists("VORIDAN"), c.removed) << c.what;
    for (const auto& name : c.left) EXPECT_TRUE(dir.exists("VORIDAN/" + name)) << c.what << name;
  }
}

TEST(Workdirclean, DoesNothingWithoutTheWorkDirectory) {
  testsupport::TempDir dir;
  // A marker in the root must not count: the program looks for it only inside VORIDAN.
  dir.write("CDROM.TXT", "x");
  platform::Machine machine;
  ASSERT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
  platform::shell::ProgramContext context{machine, "C:\\ZEMBRAL.EXE", "ZEMBRAL", ""};
  EXPECT_EQ(main(context), 0);
  EXPECT_TRUE(dir.exists("CDROM.TXT"));
}

}  // namespace
}  // namespace tools::workdirclean
