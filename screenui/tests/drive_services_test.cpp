/*
 * Checks the drive and directory services against an emulated DOS whose drive C is a temporary
 * host folder. Each test prepares files or drives, calls a service that answers through reference
 * parameters, and compares the answers with the DOS state or the host folder. Many result
 * variables start with a value the service should not return, so an answer that was never written
 * shows up.
 */
#include "screenui/drive_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "screenui/program_context.h"
#include "tests/support/fixture.h"

namespace screenui {
namespace {

class DriveServicesTest : public ::testing::Test {
 protected:
  DriveServicesTest() {
    EXPECT_TRUE(machine.dos().map_drive('C', c.path()).ok());
    // Drives count from 0 here, so 2 is C; the free space calls below count from 1 and take 3 for
    // C.
    machine.dos().select_drive(2);
  }
  std::string cwd() { return machine.dos().current_directory(2).value; }
  // Every entry a search returns, names without their NUL padding.
  std::vector<std::string> search(int16_t mask, const std::string& pattern) {
    std::vector<std::string> names;
    int16_t result = 9, high = 0, low = 0;
    std::string name;
    find_first_file(ctx, result, name, high, low, mask, pattern);
    while (result == 0) {
      // 8 characters of name, a dot, 3 of extension and a closing NUL make 13, however short the
      // name is.
      EXPECT_EQ(name.size(), 13u);
      names.push_back(name.substr(0, name.find('\0')));
      find_next_file(ctx, result, name, high, low);
    }
    // A search that finds nothing and one that has run out both end with 1.
    EXPECT_EQ(result, 1);
    return names;
  }

  // The order matters: ctx refers to machine, and the folder must exist before the constructor
  // maps it and outlast the machine.
  testsupport::TempDir c;
  platform::Machine machine;
  ProgramContext ctx{machine};
};

TEST_F(DriveServicesTest, SearchFiltersByAttributeMaskAndGivesPaddedNamesAndSizeHalves) {
  c.mkdir("SUB/DIRA");
  c.write("SUB/EIN1.EXE", std::string(70000, 'x'));
  c.write("SUB/README.TXT", "abc");
  ::chmod((c.path() / "SUB/README.TXT").c_str(), 0444);  // read-only: attribute 21h

  struct Case {
    int16_t mask;
    std::string pattern;
    std::vector<std::string> names;
  };
  // An entry is returned when its attribute shares a bit with the mask. README.TXT (21h) therefore
  // answers to 32 and to 1, EIN1.EXE (20h) to 32 but not to 1, and folders (10h) to 16.
  const Case cases[] = {
      {16, "SUB\\*.*", {".", "..", "DIRA"}},
      {255, "SUB\\*.*", {".", "..", "DIRA", "EIN1.EXE", "README.TXT"}},
      {32, "SUB\\*.*", {"EIN1.EXE", "README.TXT"}},
      {1, "SUB\\*.*", {"README.TXT"}},
      {2, "SUB\\*.*", {}},
      {255, "SUB\\EIN*.EXE", {"EIN1.EXE"}},
      {255, "", {}},
      {255, "NOWHERE\\*.*", {}},
      {255, std::string(60, 'A') + "\\*.*", {}},  // 64 characters: refused
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.mask) + " " + k.pattern);
    EXPECT_EQ(search(k.mask, k.pattern), k.names);
  }

  int16_t result = 9, high = 0, low = 0;
  std::string name;
  find_first_file(ctx, result, name, high, low, 32, "SUB\\EIN1.EXE");
  ASSERT_EQ(result, 0);
  // The explicit length keeps the NULs; without it the literal would end at the first one.
  EXPECT_EQ(name, std::string("EIN1.EXE\0\0\0\0\0", 13));
  EXPECT_EQ(high, 1);  // 70000 = 1 * 65536 + 4464
  EXPECT_EQ(low, 4464);
}

TEST_F(DriveServicesTest, FileExistsFindsAnyEntryAndEndsARunningSearch) {
  c.mkdir("KORVINE");
  c.write("A.TXT", "1");
  c.write("B.TXT", "2");
  c.write("C.TXT", "3");
  struct Case {
    std::string name;
    int16_t result;
  };
  // 2 means found and 1 not found. Folders, lower case and wildcards count as found, an empty name
  // does not.
  const Case cases[] = {
      {"A.TXT", 2}, {"a.txt", 2}, {"KORVINE", 2},   {"*.TXT", 2},
      {"X.TXT", 1}, {"", 1},      {"NO\\A.TXT", 1}, {std::string(54, 'A') + "\\..\\A.TXT", 1},
  };
  for (const Case& k : cases) {
    int16_t result = 0;
    file_exists(ctx, result, k.name);
    EXPECT_EQ(result, k.result) << k.name;
  }

  int16_t result = 9, high = 0, low = 0;
  std::string name;
  find_first_file(ctx, result, name, high, low, 32, "*.TXT");
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name.substr(0, 5), "A.TXT");
  file_exists(ctx, result, "B.TXT");
  EXPECT_EQ(result, 2);
  // B.TXT and C.TXT are still to come, yet the search ends. A loop over find_next_file must
  // therefore not call file_exists between its steps.
  find_next_file(ctx, result, name, high, low);
  EXPECT_EQ(result, 1) << "the search's transfer area is no longer the current one";

  // Without file_exists in between the search goes on.
  find_first_file(ctx, result, name, high, low, 32, "*.TXT");
  find_next_file(ctx, result, name, high, low);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(name.substr(0, 5), "B.TXT");
}

TEST_F(DriveServicesTest, MakeAndEnterPathCreatesEntersAndStopsAtTheFirstFailure) {
  c.mkdir("KORVINE");
  c.mkdir("WORK/OLD");
  c.write("FILE.TXT", "x");
  struct Case {
    const char* start;  // current directory before the call
    std::string path;
    int16_t result;
    const char* cwd;
    std::vector<const char*> made;      // host folders that must exist afterwards
    std::vector<const char*> not_made;  // and those that must not
  };
  // The cases share one disk, so ABCDEFGH, made by the fourth, is merely entered by the fifth. In
  // the fourth the name is full after eight characters and the ninth, I, is dropped in the
  // separator's place, which leaves J as the next folder. Empty parts, as in P1\\P2, are skipped.
  const Case cases[] = {
      {"WORK", "\\KORVINE", 0, "KORVINE", {}, {}},
      {"WORK", "\\", 0, "", {}, {}},
      {"WORK", "OLD\\NEW", 0, "WORK\\OLD\\NEW", {"WORK/OLD/NEW"}, {}},
      {"", "\\ABCDEFGHIJ", 0, "ABCDEFGH\\J", {"ABCDEFGH/J"}, {"ABCDEFGHIJ", "ABCDEFGH/IJ"}},
      {"", "\\ABCDEFGH\\K", 0, "ABCDEFGH\\K", {"ABCDEFGH/K"}, {}},
      {"", "\\P1\\\\P2\\", 0, "P1\\P2", {"P1/P2"}, {}},
      // A name that cannot be made: the walk stops there, in the directory before it.
      {"", "\\M1\\B?C\\M2", 3, "M1", {"M1"}, {"M1/M2"}},
      // A file in the way: creating it is "exists", entering it fails.
      {"", "\\FILE.TXT\\M3", 3, "", {}, {"M3"}},
      // Longer than the 64 characters DOS takes: refused, nothing made, nothing entered.
      {"WORK",
       "\\" + std::string(8, 'L') + "\\" + std::string(56, 'L'),
       3,
       "WORK",
       {},
       {"LLLLLLLL"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    // Each case leaves another current directory behind, so the start is set from the root; an
    // empty start is the root itself.
    ASSERT_TRUE(machine.dos().change_directory(std::string("\\") + k.start).ok());
    int16_t result = 3;  // an earlier failure must not show in the new result
    make_and_enter_path(ctx, result, k.path);
    EXPECT_EQ(result, k.result);
    EXPECT_EQ(cwd(), k.cwd);
    for (const char* d : k.made) EXPECT_TRUE(c.exists(d)) << d;
    for (const char* d : k.not_made) EXPECT_FALSE(c.exists(d)) << d;
  }

  // A caller that may pass an empty path has to preset the result itself.
  int16_t result = 77;
  make_and_enter_path(ctx, result, "");
  EXPECT_EQ(result, 77) << "an empty path leaves the result alone";
}

TEST_F(DriveServicesTest, DrivesFreeSpaceAndDiskStatus) {
  testsupport::TempDir a;
  ASSERT_TRUE(machine.dos().map_drive('A', a.path()).ok());
  int16_t drive = 0;
  // Function 1 only reports the number of drives: drive goes in as 0, yet C stays current.
  // Function 2 selects.
  select_drive(ctx, 1, drive);
  EXPECT_EQ(drive, 5);  // LASTDRIVE=E
  get_current_drive(ctx, drive);
  EXPECT_EQ(drive, 2);
  drive = 6;  // G: is not there
  select_drive(ctx, 2, drive);
  get_current_drive(ctx, drive);
  EXPECT_EQ(drive, 2);
  drive = 0;
  select_drive(ctx, 2, drive);
  get_current_drive(ctx, drive);
  EXPECT_EQ(drive, 0);

  machine.dos().set_free_space_override('C', 3'000'000);
  const auto dos_c = machine.dos().free_space(3).value;
  struct Space {
    int16_t drive;
    int16_t spc;  // sectors per cluster: -1 for an invalid drive
    int16_t bps, free;
  };
  const Space spaces[] = {
      {3, int16_t(dos_c.sectors_per_cluster), 512, int16_t(dos_c.free_clusters)},
      {5, -1, 0, 0},   // E: not mapped
      {30, -1, 0, 0},  // no such drive at all
  };
  for (const Space& s : spaces) {
    int16_t free = 9, total = 9, bps = 9, spc = 9;
    get_free_space(ctx, s.drive, free, total, bps, spc);
    EXPECT_EQ(spc, s.spc) << s.drive;
    EXPECT_EQ(bps, s.bps) << s.drive;
    EXPECT_EQ(free, s.free) << s.drive;
  }
  // Free space comes in whole clusters. 3,000,000 is no multiple of 512, so slightly less is
  // reported and the division gives 29, not 30.
  EXPECT_EQ(uint32_t(dos_c.free_clusters) * dos_c.sectors_per_cluster * 512 / 100000, 29u);

  struct Disk {
    int16_t bios_drive, status;
  };
  // Floppy drives count from 0 and hard disks from 80h. The same variable carries the drive in and
  // the status out, with 0 for success.
  const Disk disks[] = {{0, 0x00}, {1, 0x80}, {0x80, 0x00}, {0x81, 0x01}};
  for (const Disk& d : disks) {
    int16_t v = d.bios_drive;
    verify_disk(ctx, v);
    EXPECT_EQ(v, d.status) << d.bios_drive;
  }
}

}  // namespace
}  // namespace screenui
