/*
 * Checks the group file format, the icon conversion and the set-up operations that end in
 * PROGMAN.INI and group files. The first two tests work on bytes alone: they build a group or an
 * icon file, convert it and compare the result. The SetupToolkit tests make the calls in a
 * program's order on a machine with host folders as drives, then read the files from the host
 * side. They cover a finished install, a repeated one and one stopped by a wrapper failure, which
 * has to leave the files as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/windows/group_file.h"
#include "platform/windows/setup_toolkit.h"
#include "platform/windows/tests/win_fixture.h"

namespace {

namespace win = platform::windows;
using ::testing::ElementsAre;

// Reads a little-endian word. The casts to uint8_t keep a byte of 0x80 or more from being
// sign-extended over the other half.
uint16_t word(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

win::Group two_item_group() {
  win::Group g;
  // The byte above 0x7F has to come through encoding and decoding unchanged.
  g.name = "Gr\x81ppe";
  g.show_command = 2;
  win::GroupItem a;
  a.title = "Eins";
  a.command = "D:\\START.BAT";
  a.icon_path = "D:\\A.ICO";
  a.x = 36;
  a.y = 28;
  a.icon = wintest::expected_icon(32, 32, 4, wintest::pattern_rule());
  // Two depths in one group, 4 bits and 1 bit, let the test tell an image's own depth from the one
  // in the file header.
  win::GroupItem b = a;
  b.title = "Zwei";
  b.icon = wintest::expected_icon(16, 16, 1, wintest::pattern_rule());
  g.items = {a, b};
  return g;
}

TEST(GroupFile, LayoutChecksumAndRoundTrip) {
  win::Group g = two_item_group();
  std::string bytes = *win::encode_group(g);
  EXPECT_EQ(bytes.substr(0, 4), "PMCC");
  // The word at 6 is the size of the group data without the tag section; the checksum below runs
  // over just these bytes.
  size_t size = word(bytes, 6);
  // The tag section (start and end mark) follows the group data.
  EXPECT_EQ(bytes.size(), size + 16);
  // The length is given because the mark contains NULs, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(size, 10), std::string("\x00\x80\xff\xff\x0a\x00PMCC", 10));
  uint32_t sum = 0;
  // Adds up the data as words, an odd last byte on its own. The file's checksum word is chosen so
  // that the low 16 bits of the total come to 0.
  for (size_t i = 0; i < size; i += 2) sum += i + 1 < size ? word(bytes, i) : uint8_t(bytes[i]);
  EXPECT_EQ(sum & 0xFFFF, 0u);
  // Display format: bits per pixel, planes, a reserved word; the deepest image (4 bits) gives it.
  EXPECT_EQ(bytes.substr(28, 4), std::string("\x04\x01\x00\x00", 4));
  EXPECT_EQ(word(bytes, 32), 2);  // item slots
  // The words at 22, 34 and 36 are offsets from the start of the file: the group's name, the first
  // item and the second item. An item in turn holds offsets to its title and its icon header.
  EXPECT_EQ(bytes.substr(word(bytes, 22), 7), std::string("Gr\x81ppe\0", 7));
  size_t item = word(bytes, 34);
  EXPECT_EQ(bytes.substr(word(bytes, item + 18), 5), std::string("Eins\0", 5));
  // A mask row of 32 pixels is 4 bytes, times 32 rows 128; an image row at 4 bits is 16 bytes,
  // times 32 rows 512.
  EXPECT_EQ(word(bytes, item + 8), 128);                   // AND mask 32 x 32
  EXPECT_EQ(word(bytes, item + 10), 512);                  // XOR image, 4 bits
  EXPECT_EQ(word(bytes, word(bytes, item + 12) + 4), 32);  // icon header: width

  EXPECT_EQ(win::decode_group(bytes), g);
  // Each image keeps its own depth: planes and bits per pixel in its icon header.
  const size_t second = word(bytes, 36);
  EXPECT_EQ(bytes.substr(word(bytes, item + 12) + 10, 2), "\x01\x04");
  EXPECT_EQ(bytes.substr(word(bytes, second + 12) + 10, 2), "\x01\x01");
  // Only one-bit images: the header claims no colour; no items: the 16-colour display.
  win::Group mono = g;
  mono.items.pop_back();
  mono.items[0].icon = win::blank_icon();
  EXPECT_EQ(win::encode_group(mono)->substr(28, 4), std::string("\x01\x01\x00\x00", 4));
  mono.items.clear();
  EXPECT_EQ(win::encode_group(mono)->substr(28, 4), std::string("\x04\x01\x00\x00", 4));

  std::string damaged = bytes;
  // One changed bit in the name leaves the offsets and sizes valid, so nothing but the checksum
  // can show it.
  damaged[word(bytes, 22)] ^= 1;
  EXPECT_FALSE(win::decode_group(damaged));  // checksum
  // Ends two bytes before the size that the header states.
  EXPECT_FALSE(win::decode_group(bytes.substr(0, size - 2)));
  EXPECT_FALSE(win::decode_group("PMCX" + bytes.substr(4)));

  win::Group huge;
  huge.name = "X";
  huge.items.resize(1);
  // 70000 bytes are more than a 16-bit size or offset can express, so the encoder has to refuse
  // the group instead of wrapping.
  huge.items[0].icon.xor_image.assign(70000, 'x');
  EXPECT_FALSE(win::encode_group(huge));
}

TEST(IconFromIco, TakesTheImageTopDownInWords) {
  const auto rule = wintest::pattern_rule();
  // Icon file rows are filled to four bytes, group file rows to two. A mask row of 16 pixels so
  // shrinks from 4 bytes to 2, and one of 48 pixels from 8 to 6.
  for (auto [width, height, bits] :
       std::vector<std::tuple<int, int, int>>{{32, 32, 4}, {16, 16, 1}, {48, 48, 8}, {24, 24, 4}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bits));
    auto icon = win::icon_from_ico(wintest::make_ico(width, height, bits, rule));
    ASSERT_TRUE(icon);
    EXPECT_EQ(*icon, wintest::expected_icon(width, height, bits, rule));
  }
  std::string ico = wintest::make_ico(32, 32, 4, rule);
  std::string compressed = ico;
  // The image header starts after 22 bytes of icon directory, and its compression field lies 16
  // bytes into it.
  compressed[22 + 16] = 1;  // a run-length compressed image
  for (const std::string& bad : {std::string(), std::string("not an icon at all"),
                                 ico.substr(0, ico.size() - 1), compressed}) {
    EXPECT_FALSE(win::icon_from_ico(bad));
  }
}

// The group file set-up a program makes, on a machine with C:\WINDOWS.
void install(win::SetupToolkit& kit, const char* title = "Dravenholt Korvine") {
  // The order counts: a group has to be made before it can be shown or given an item. A failure of
  // install_create_group goes unseen here, but the wrapper call after it then throws.
  kit.InitSetup(" ");
  kit.install_create_group(title, "C:\\WINDOWS\\korvine.grp", 0);
  kit.ShowProgmanGroup(title, 1, 0);
  kit.CreateProgmanItem(title, "KORvine", "D:\\start.bat", "D:\\korvine\\korvine.ico", 1024);
  kit.TERMINATEFRAME();
}

TEST(SetupToolkit, ListsTheGroupInProgmanIni) {
  struct Case {
    const char* what;
    std::string before;  // "-" for no PROGMAN.INI
    std::string after;
  };
  const std::string listed = "Group1=C:\\WINDOWS\\korvine.grp\r\n";
  // A last line without an end is ended before the new section. With Group1 and Group3 taken the
  // new entry becomes Group2, after the section's last entry and before its blank line. A path
  // that is listed in other letter case is not listed again.
  const std::vector<Case> cases = {
      {"no file", "-", "[Groups]\r\n" + listed},
      {"no section", "[Settings]\r\nMinOnRun=0",
       "[Settings]\r\nMinOnRun=0\r\n\r\n[Groups]\r\n" + listed},
      {"next free number, inside the section",
       "[Settings]\r\nX=1\r\n\r\n[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\nGroup3=C:\\WINDOWS\\B."
       "GRP"
       "\r\n\r\n[Other]\r\nA=1\r\n",
       "[Settings]\r\nX=1\r\n\r\n[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\nGroup3=C:\\WINDOWS\\B."
       "GRP"
       "\r\nGroup2=C:\\WINDOWS\\korvine.grp\r\n\r\n[Other]\r\nA=1\r\n"},
      {"listed already (other case)", "[groups]\r\nGroup4=c:\\windows\\KORVINE.GRP\r\n",
       "[groups]\r\nGroup4=c:\\windows\\KORVINE.GRP\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wintest::WinMachine w;
    // The case without PROGMAN.INI writes nothing here, so the directory is made for all cases.
    w.dir.mkdir("C/WINDOWS");
    if (c.before != "-") w.write("C/WINDOWS/PROGMAN.INI", c.before);
    win::SetupToolkit kit(w.m);
    install(kit);
    EXPECT_EQ(w.read("C/WINDOWS/PROGMAN.INI"), c.after);
    // The program names korvine.grp in lower case; the host side finds the file in upper case.
    auto group = win::decode_group(w.read("C/WINDOWS/KORVINE.GRP"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "Dravenholt Korvine");
    ASSERT_EQ(group->items.size(), 1u);
    EXPECT_EQ(group->items[0].icon, win::blank_icon());  // no icon file there
    // A message box leaves a line in this log, so an empty log means that no error was shown.
    EXPECT_TRUE(w.log.empty());
  }
}

TEST(SetupToolkit, RepeatedSetUpReplacesTheItem) {
  wintest::WinMachine w;
  w.dir.mkdir("C/WINDOWS");
  w.write("D/KORVINE/KORVINE.ICO", wintest::make_ico(32, 32, 4, wintest::pattern_rule()));
  // Each run has a kit of its own, so nothing held in the first one carries over to the second.
  for (int run = 0; run < 2; ++run) {
    win::SetupToolkit kit(w.m);
    install(kit);
  }
  EXPECT_EQ(w.read("C/WINDOWS/PROGMAN.INI"), "[Groups]\r\nGroup1=C:\\WINDOWS\\korvine.grp\r\n");
  auto group = win::decode_group(w.read("C/WINDOWS/KORVINE.GRP"));
  ASSERT_TRUE(group);
  // One item and not two, because install passes 1024, the overwrite option, for the same title.
  ASSERT_EQ(group->items.size(), 1u);
  EXPECT_EQ(group->items[0].icon, wintest::expected_icon(32, 32, 4, wintest::pattern_rule()));
}

TEST(SetupToolkit, WrapperFailureShowsTheBoxAndPutsEverythingBack) {
  const std::string title25(25, 'T');
  struct Case {
    const char* what;
    std::function<void(win::SetupToolkit&)> calls;
    std::string box;
  };
  // In the last case the arguments are good but InitSetup never ran, so the 0 from
  // install_create_item gives Failed and not Bad Arg.
  const std::vector<Case> cases = {
      {"null title",
       [](win::SetupToolkit& k) {
         k.InitSetup(" ");
         k.ShowProgmanGroup(nullptr, 1, 0);
       },
       "Bad Arg 1: ShowProgmanGroup (NULL, 1, 0)"},
      {"title over 24 characters",
       [&](win::SetupToolkit& k) {
         k.InitSetup(" ");
         // The long title makes this answer 0 without a box; the stop comes from the wrapper call
         // after it.
         k.install_create_group(title25.c_str(), "C:\\WINDOWS\\X.GRP", 0);
         k.ShowProgmanGroup(title25.c_str(), 1, 0);
       },
       "Bad Arg 1: ShowProgmanGroup (" + title25 + ", 1, 0)"},
      {"initialised twice",
       [](win::SetupToolkit& k) {
         k.InitSetup(" ");
         k.InitSetup(" ");
       },
       "Already Initialized: InitSetup ( )"},
      {"empty item name after the group was made",
       [](win::SetupToolkit& k) {
         k.InitSetup(" ");
         k.install_create_group("G", "C:\\WINDOWS\\G.GRP", 0);
         k.ShowProgmanGroup("G", 1, 0);
         // The group is made but not yet committed, so G.GRP must be gone after the stop.
         k.CreateProgmanItem("G", "", "D:\\start.bat", "", 1024);
       },
       "Bad Arg 2: CreateProgmanItem (G, , D:\\start.bat, , 1024)"},
      {"group never made",
       [](win::SetupToolkit& k) {
         k.InitSetup(" ");
         // The title itself is valid, so it passes the argument check and fails in the Program
         // Manager.
         k.ShowProgmanGroup("Nowhere", 1, 0);
       },
       "Failed: ShowProgmanGroup (Nowhere, 1, 0)"},
      {"item too large for the group file",
       [](win::SetupToolkit& k) {
         k.InitSetup(" ");
         k.install_create_group("G", "C:\\WINDOWS\\G.GRP", 0);
         k.ShowProgmanGroup("G", 1, 0);
         // The pixels of a 256 x 256 image at 8 bits take 65536 bytes, one more than a word can
         // hold.
         k.CreateProgmanItem("G", "Big", "D:\\start.bat", "D:\\BIG.ICO", 1024);
       },
       "Failed: CreateProgmanItem (G, Big, D:\\start.bat, D:\\BIG.ICO, 1024)"},
      {"not initialised", [](win::SetupToolkit& k) { k.CreateProgmanItem("G", "I", "C", "", 0); },
       "Failed: CreateProgmanItem (G, I, C, , 0)"},
  };
  // An entry from before the install shows that the old text comes back, not just that the new
  // entry is gone.
  const std::string ini = "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wintest::WinMachine w;
    w.write("C/WINDOWS/PROGMAN.INI", ini);
    w.write("D/BIG.ICO", wintest::make_ico(256, 256, 8, wintest::pattern_rule()));
    win::SetupToolkit kit(w.m);
    try {
      c.calls(kit);
      ADD_FAILURE() << "no stop";
    } catch (const win::SetupStop& stop) {
      EXPECT_EQ(stop.message, c.box);
    }
    // Exactly one line: the box appears once and the roll-back logs nothing.
    EXPECT_THAT(w.log, ElementsAre("[C-Setup API Error] " + c.box));
    EXPECT_EQ(w.read("C/WINDOWS/PROGMAN.INI"), ini);
    EXPECT_FALSE(w.exists("C/WINDOWS/G.GRP"));
    EXPECT_FALSE(w.exists("C/WINDOWS/X.GRP"));
  }
}

}  // namespace
