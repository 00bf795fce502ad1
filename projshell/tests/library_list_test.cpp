/*
 * Drives the library list with text commands against a fixture project and checks which positions
 * land in the window. INIT plus a kind and an optional padded name filter loads the list, SCRD and
 * SCRU move it from the given top entry, and SAVE stores the marks. The request and key fields of
 * ctx.common carry the input as well as the result, so a command can change what the next one
 * starts from. The list object keeps its cache between commands, which is why the scrolling tests
 * send an INIT first and then follow the count of records read.
 */
#include "projshell/library_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "projshell/scroll_engine.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell {
namespace {

using testing::FixturePosition;
using testing::FixtureProject;

// Numbers run without gaps from 1, so entry n of the list is position n and a scrolled window can
// be checked with range().
FixtureProject numbered(int count, int records) {
  FixtureProject p;
  p.directory_records = records;
  for (int n = 1; n <= count; ++n) p.positions.push_back({n, "P" + std::to_string(n), "F.078"});
  return p;
}

FixtureProject mixed() {
  FixtureProject p;
  p.positions = {{1, "ALPHA", "F.078"}, {2, "ABC", "F.082"}, {3, "XB", "F.050"},
                 {4, "BETA", "F.078"},  {5, "ATEXT", "F.159"}, {7, "AB", "F.050"}};
  return p;
}

// Fills a name to the 16 characters of a directory entry. Longer names must not be passed, since
// 16 - size() is unsigned and would wrap.
std::string padded(const std::string& name) { return name + std::string(16 - name.size(), ' '); }

class LibraryListTest : public testing::ShellTest {
 public:
  // The default argument lets TEST_F build this fixture without parameters, while derived fixtures
  // pass their own project.
  explicit LibraryListTest(const FixtureProject& p = numbered(100, 5)) : ShellTest(p) {
    screenui::SharedCommon& sc = ctx.common;
    sc.ProgramId = "F.078";
    sc.PartnerProgramId = "F.082";
    sc.request.SCROLL = 991;
    sc.request.ListMode = 1;
    sc.request.ListRow = 9, sc.request.ListCol = 58, sc.request.ListWidth = 20;
    sc.request.ItemCount = 15;
  }
  // Slots count from 1, and ItemCount is read after the command, so a shortened list gives a
  // shorter result.
  std::vector<std::string> window() {
    std::vector<std::string> names;
    for (int i = 1; i <= ctx.common.request.ItemCount; ++i)
      names.push_back(ctx.common.keys.KeyValueText[size_t(i)]);
    return names;
  }
  std::vector<int> numbers() {
    std::vector<int> v;
    for (int i = 1; i <= ctx.common.request.ItemCount; ++i)
      v.push_back(int(ctx.common.keys.KeyValue[size_t(i)]));
    return v;
  }
  static std::vector<int> range(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i);
    return v;
  }
  LibraryList list;
};

TEST_F(LibraryListTest, CacheServesShortMovesAndRereadsFromTheNeededRecord) {
  list.command(ctx, 5, "INITALL");  // INIT does not use top
  EXPECT_EQ(ctx.common.request.EntryCount, 100);
  EXPECT_EQ(list.cache_pages(), 3);
  EXPECT_EQ(list.cache_first(), 1);
  EXPECT_EQ(list.cache_last(), 45);
  EXPECT_EQ(numbers(), range(1, 15));
  EXPECT_EQ(ctx.common.keys.KeyText[1], " " + padded("P1") + " ");
  EXPECT_FALSE(any_file_open());

  const int reads = list.records_read();
  // Top 30 plus 1 shows entries 31 to 45, which end exactly on the last cached entry. One step
  // further needs entry 46 and forces the reread below.
  list.command(ctx, 30, "SCRD1");
  EXPECT_EQ(numbers(), range(31, 15));
  EXPECT_EQ(list.records_read(), reads);  // from the cache

  list.command(ctx, 31, "SCRD1");
  EXPECT_EQ(numbers(), range(32, 15));
  EXPECT_EQ(list.cache_first(), 32);
  EXPECT_EQ(list.cache_last(), 76);
  EXPECT_EQ(list.records_read(), reads + 3);  // records 2 to 4: entries 32 to 80
  EXPECT_EQ(window()[0], padded("P32"));

  list.command(ctx, 50, "SCRUP");  // step -7: entries 43 to 57 are in the cache
  EXPECT_EQ(numbers(), range(43, 15));
  EXPECT_EQ(list.records_read(), reads + 3);
  list.command(ctx, 33, "SCRUP");  // new top 26: the cache is rebuilt from entry 1
  EXPECT_EQ(list.cache_first(), 1);
  EXPECT_EQ(numbers(), range(26, 15));
  EXPECT_FALSE(any_file_open());
}

class SmallLibraryTest : public LibraryListTest {
 public:
  SmallLibraryTest() : LibraryListTest(numbered(12, 2)) {}
};

// With 12 entries for 15 rows the window shrinks to 12 and gives up the bar: width 20 becomes 18
// and column 58 becomes 59.
TEST_F(SmallLibraryTest, AListThatFitsHasNoScrollBar) {
  list.command(ctx, 1, "INITALL");
  EXPECT_EQ(ctx.common.request.ItemCount, 12);
  EXPECT_EQ(ctx.common.request.EntryCount, 0);
  EXPECT_EQ(ctx.common.request.SCROLL, 0);
  EXPECT_EQ(ctx.common.request.ListWidth, 18);
  EXPECT_EQ(ctx.common.request.ListCol, 59);
}

class FilterTest : public LibraryListTest {
 public:
  FilterTest() : LibraryListTest(mixed()) {}
};

TEST_F(FilterTest, KindsAndNameFilters) {
  struct Case {
    std::string command;
    std::vector<int> positions;
  } cases[] = {
      {"INITALL" + padded("ZZZ"), {1, 2, 3, 4, 5, 7}},  // the name is ignored
      {"INITPRG", {1, 2, 4}},                          // the program or its partner
      {"INITFPG" + padded("A*"), {1, 2}},
      {"INITLVX" + padded("*"), {1, 2, 3, 4, 7}},       // never a text position
      {"INITFAL" + padded("?B"), {3, 7}},              // two characters, the second B
      {"INITFAL" + padded("BETA"), {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A list that fits overwrites these three fields, so each case has to set them again.
    ctx.common.request.SCROLL = 991;
    ctx.common.request.ItemCount = 15;
    ctx.common.request.ListWidth = 20;
    list.command(ctx, 1, c.command);
    EXPECT_EQ(numbers(), c.positions);
  }
}

TEST_F(FilterTest, FreeEntriesInBothForms) {
  EXPECT_TRUE(is_free_entry(padded("P"), "xxxxx"));
  EXPECT_TRUE(is_free_entry(std::string(16, 'x'), "F.078"));
  EXPECT_TRUE(is_free_entry(std::string(16, '.'), "F.078"));
  EXPECT_FALSE(is_free_entry(padded("ALPHA"), "F.078"));
  EXPECT_EQ(match_filter("", "A"), 2);
  EXPECT_EQ(match_filter("A", ""), 3);
}

TEST_F(FilterTest, UnknownKindAndEmptyWindowStopTheProgram) {
  EXPECT_THROW(list.command(ctx, 1, "INITXYZ"), platform::shell::ProgramExit);
  ctx.common.request.ItemCount = 0;
  EXPECT_THROW(list.command(ctx, 1, "INITALL"), platform::shell::ProgramExit);
}

TEST_F(LibraryListTest, MarksSurviveLeavingTheCache) {
  ctx.common.request.ListMode = 4;
  // 13 bytes hold 104 bits, enough for one per position of the 100.
  ctx.common.request.ListMarks.assign(13, '\0');
  list.command(ctx, 1, "INITALL");
  ctx.common.keys.KeyMark[2] = 1;  // position 2
  // The window moves to 61 to 75, outside the cached entries 1 to 45, so the mark of position 2
  // has to be kept in ListMarks.
  list.command(ctx, 1, "SCRD 60");
  EXPECT_EQ(numbers(), range(61, 15));
  EXPECT_EQ(list_mark(ctx.common.request.ListMarks, 2, 1), 1);
  list.command(ctx, 61, "SCRU 60");
  EXPECT_EQ(numbers(), range(1, 15));
  EXPECT_EQ(ctx.common.keys.KeyMark[2], 1);
  EXPECT_EQ(ctx.common.keys.KeyMark[3], 0);
  // KeyMark is indexed by window row, which equals the position here because the top is 1. SAVE
  // must carry over the cleared mark as well as the new one.
  ctx.common.keys.KeyMark[2] = 0;
  ctx.common.keys.KeyMark[5] = 1;
  list.command(ctx, 1, "SAVE");
  EXPECT_EQ(list_mark(ctx.common.request.ListMarks, 2, 1), 0);
  EXPECT_EQ(list_mark(ctx.common.request.ListMarks, 5, 1), 1);
}

}  // namespace
}  // namespace projshell
