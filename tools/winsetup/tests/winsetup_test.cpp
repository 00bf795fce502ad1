/*
 * Runs the program-group set-up against simulated drives and checks what it leaves behind. Each
 * case builds a fresh Workstation, adjusts its files or Windows directory, calls run(), and then
 * looks at results such as the exit code, the files on the drives, the decoded group file and the
 * log of error boxes. The fixture takes paths such as C/DEST.INI, while the program works with DOS
 * paths such as C:\DEST.INI.
 */
#include "tools/winsetup/winsetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/group_file.h"
#include "platform/windows/tests/win_fixture.h"

namespace {

namespace win = platform::windows;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Without an OS key the program takes its default NoNT, and so starts the suite through start.bat.
const std::string kDestIni = "[Dest]\r\nKORVINE=D\r\r\n";  // as the installer's finish writes it
// One group is already listed, so a successful run has to append Group2.
const std::string kIniBefore = "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n";

// A workstation after an installation: C: with Windows, the program drive D: with its start
// batch, the medium E: (the current drive) with the suite's icon.
struct Workstation : wintest::WinMachine {
  std::string icon = wintest::make_ico(32, 32, 4, wintest::pattern_rule());

  explicit Workstation(platform::MachineConfig config = {}) : WinMachine(std::move(config)) {
    dir.mkdir("C/WINDOWS");
    write("C/WINDOWS/PROGMAN.INI", kIniBefore);
    write("C/DEST.INI", kDestIni);
    write("D/START.BAT", "@ECHO OFF\r\n");
    write("E/KORVINE/DISKNT/KORVINE.ICO", icon);
    // Drives count from 0 for A:, so 4 is E:. The program names the icon source without a drive
    // letter and finds it only through this setting.
    m.dos().select_drive(4);
  }
  int run() {
    platform::shell::ProgramContext context{m, "C:\\WINDOWS\\TOVRIN.EXE", "TOVRIN", ""};
    return tools::winsetup::main(context);
  }
  bool nothing_installed() {
    return !exists("C/WINDOWS/KORVINE.GRP") && read("C/WINDOWS/PROGMAN.INI") == kIniBefore;
  }
};

TEST(Tovrin, InstallsTheGroupFromTheHandOverFile) {
  struct Case {
    const char* what;
    std::string dest_ini;
    bool compressed_icon;
    bool icon_present;
    std::string item, command;
  };
  // In the last row the value Dxyz is cut after its first character, giving D:\start.bat; the
  // section and key still match in lower case and with spaces around the equals sign.
  const std::vector<Case> cases = {
      {"plain icon on the medium", kDestIni, false, false, "KORvine", "D:\\start.bat"},
      {"compressed icon on the medium", kDestIni, true, false, "KORvine", "D:\\start.bat"},
      {"icon already on the program drive", kDestIni, false, true, "KORvine", "D:\\start.bat"},
      {"OS other than NoNT", "[Dest]\r\nKORVINE=D\r\r\nOS=NT\r\n", false, false, "KORvineNT",
       "D:\\KORVINE\\KORVINE.PIF"},
      {"only the first character of the drive", "[dest]\nkorvine = Dxyz\n", false, false, "KORvine",
       "D:\\start.bat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workstation w;
    w.write("C/DEST.INI", c.dest_ini);
    // Written for every row, though only the OS=NT row starts it; it also puts the KORVINE folder
    // on D:, where the icon copy needs it.
    w.write("D/KORVINE/KORVINE.PIF", "PIF");
    if (c.compressed_icon) w.write("E/KORVINE/DISKNT/KORVINE.ICO", wintest::szdd_compress(w.icon));
    // Differs in size and colours from the medium's icon, so the checks below show whether an
    // existing icon was kept or overwritten.
    const std::string present = wintest::make_ico(16, 16, 1, wintest::pattern_rule());
    if (c.icon_present) w.write("D/KORVINE/KORVINE.ICO", present);

    EXPECT_EQ(w.run(), 0);

    EXPECT_FALSE(w.exists("C/DEST.INI"));
    EXPECT_EQ(w.read("D/KORVINE/KORVINE.ICO"), c.icon_present ? present : w.icon);
    EXPECT_EQ(w.read("C/WINDOWS/PROGMAN.INI"), kIniBefore + "Group2=C:\\WINDOWS\\korvine.grp\r\n");
    auto group = win::decode_group(w.read("C/WINDOWS/KORVINE.GRP"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "Dravenholt Korvine");
    EXPECT_EQ(group->show_command, 1);
    ASSERT_EQ(group->items.size(), 1u);
    const win::GroupItem& item = group->items[0];
    EXPECT_EQ(item.title, c.item);
    EXPECT_EQ(item.command, c.command);
    EXPECT_EQ(item.icon_path, "D:\\korvine\\korvine.ico");
    EXPECT_EQ(item.icon, c.icon_present
                             ? wintest::expected_icon(16, 16, 1, wintest::pattern_rule())
                             : wintest::expected_icon(32, 32, 4, wintest::pattern_rule()));
    EXPECT_THAT(w.log, IsEmpty());
  }
}

// A compressed icon cut short on the medium: the group is still made, and no empty or partial
// icon is left on the program drive to block a later copy.
TEST(Tovrin, DamagedIconLeavesNoIconFile) {
  Workstation w;
  std::string packed = wintest::szdd_compress(w.icon);
  w.write("E/KORVINE/DISKNT/KORVINE.ICO", packed.substr(0, packed.size() / 2));
  // A failed icon copy does not stop the set-up, so the exit code is still that of deleting
  // DEST.INI.
  EXPECT_EQ(w.run(), 0);
  EXPECT_FALSE(w.exists("D/KORVINE/KORVINE.ICO"));
  EXPECT_TRUE(w.exists("C/WINDOWS/KORVINE.GRP"));
  EXPECT_FALSE(w.exists("C/DEST.INI"));
}

TEST(Tovrin, InstallsNothingWithoutDriveOrStartFileOrRoomForThePath) {
  // "\\korvine.grp" makes 12 more characters.
  const std::string dir69 = "C:\\" + std::string(66, 'W');
  struct Case {
    const char* what;
    std::string dest_ini;  // "-": no hand-over file
    std::string windows_directory;
    bool start_file;
    int exit_code;
  };
  // The path limit is 80 characters: 69 + 12 = 81 is one too many. A directory of 80 characters
  // needs 81 bytes with its terminator and does not fit the buffer at all. Exit code 255 is the
  // failed delete's -1 masked to a byte; the other rows have a DEST.INI to delete and give 0.
  const std::vector<Case> cases = {
      {"no hand-over file", "-", "C:\\WINDOWS", true, 255},
      {"no KORVINE key", "[Dest]\r\nOS=NoNT\r\n", "C:\\WINDOWS", true, 0},
      {"no start batch on the program drive", kDestIni, "C:\\WINDOWS", false, 0},
      {"group file path of 81 characters", kDestIni, dir69, true, 0},
      {"Windows directory of 80 characters", kDestIni, dir69 + std::string(11, 'X'), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MachineConfig config;
    config.windows_directory = c.windows_directory;
    Workstation w(config);
    if (c.dest_ini == "-") {
      w.m.dos().remove("C:\\DEST.INI");
    } else {
      w.write("C/DEST.INI", c.dest_ini);
    }
    if (!c.start_file) w.m.dos().remove("D:\\START.BAT");

    EXPECT_EQ(w.run(), c.exit_code);

    EXPECT_FALSE(w.exists("C/DEST.INI"));
    EXPECT_TRUE(w.nothing_installed());
    // The two long-path rows do reach the icon copy, since the program checks the path length
    // after it; no icon appears because D: has no KORVINE folder here.
    EXPECT_FALSE(w.exists("D/KORVINE/KORVINE.ICO"));
    EXPECT_THAT(w.log, IsEmpty());
  }
}

TEST(Tovrin, LongestWindowsDirectoryIsAccepted) {
  // DOS keeps directory paths of up to 64 characters: with "C:" that is 66, and the group
  // file's path then has 78.
  const std::string rel = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/GGGGGGGG.GGG/HHHHH";
  platform::MachineConfig config;
  config.windows_directory = "C:\\" + rel;
  std::replace(config.windows_directory.begin(), config.windows_directory.end(), '/', '\\');
  ASSERT_EQ(config.windows_directory.size(), 66u);
  Workstation w(config);
  // The constructor makes only C/WINDOWS, so the configured directory has to be created here.
  w.dir.mkdir("C/" + rel);
  EXPECT_EQ(w.run(), 0);
  EXPECT_TRUE(win::decode_group(w.read("C/" + rel + "/KORVINE.GRP")));
  EXPECT_THAT(w.log, IsEmpty());
}

TEST(Tovrin, ToolkitFailureShowsTheBoxAndStops) {
  struct Case {
    const char* what;
    std::string windows_directory;
    bool huge_icon;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"Windows directory missing", "C:\\NOWIN", false,
       "Failed: ShowProgmanGroup (Dravenholt Korvine, 1, 0)"},
      {"icon too large for a group file", "C:\\WINDOWS", true,
       "Failed: CreateProgmanItem (Dravenholt Korvine, KORvine, D:\\start.bat, "
       "D:\\korvine\\korvine.ico, 1024)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MachineConfig config;
    config.windows_directory = c.windows_directory;
    Workstation w(config);
    if (c.huge_icon) {
      w.dir.mkdir("D/KORVINE");
      // 256 x 256 pixels at 8 bits are 65,536 bytes before palette and mask. The item step fails
      // after ShowProgmanGroup has succeeded, yet no group may remain.
      w.write("E/KORVINE/DISKNT/KORVINE.ICO",
              wintest::make_ico(256, 256, 8, wintest::pattern_rule()));
    }
    // The caught SetupStop returns 1 before the delete is reached, unlike the program's own
    // checks, which skip the toolkit but still delete DEST.INI.
    EXPECT_EQ(w.run(), 1);
    EXPECT_THAT(w.log, ElementsAre("[C-Setup API Error] " + c.box));
    EXPECT_EQ(w.read("C/DEST.INI"), kDestIni);  // the hand-over file stays
    EXPECT_TRUE(w.nothing_installed());
    EXPECT_FALSE(w.exists("C/NOWIN"));
  }
}

}  // namespace
