// The value take-over's library entries: LUNA007.NAM sorted by name, the kind test against a
// kind word, the kinds stored into and cleared from the work list's PLANN record.
#include <gtest/gtest.h>

#include "projshell/state_files.h"
#include "projshell/table_lists.h"
#include "projshell/take_over_list.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell::testing {
namespace {

FixtureProject project() {
  FixtureProject p;
  p.positions = {{1, "WAND 1", "F.078", true}, {2, "DECKE 2", "F.082", true}};
  return p;
}

class TakeOverKindsTest : public ShellTest {
 public:
  TakeOverKindsTest() : ShellTest(project()) {}
  std::string plan(int n) { return project_file("PLANN").substr(size_t(n - 1) * 400, 400); }
};

TEST_F(TakeOverKindsTest, NamesAreSortedByNameWholeRecordsMoving) {
  auto record = [](const std::string& name, int n) {
    std::string r = name + std::string(16 - name.size(), ' ') + "F.078";
    return r + (n < 10 ? "000" : "00") + std::to_string(n);
  };
  put("KORVINE/LUNA007.NAM", record("WAND", 1) + record("DACH", 2) + record("\x8E" "RGER", 3) +
                                 record("ANBAU", 4) + record("DACH", 5) + record("ZAUN", 6));
  sort_takeover_names(ctx, 5);  // the sixth record stays where it is
  EXPECT_EQ(file("KORVINE/LUNA007.NAM"), record("ANBAU", 4) + record("DACH", 2) +
                                             record("DACH", 5) + record("WAND", 1) +
                                             record("\x8E" "RGER", 3) + record("ZAUN", 6));
  EXPECT_FALSE(any_file_open());
}

TEST_F(TakeOverKindsTest, KindInTheFirstWord) {
  // First word 0x0017: bits 1, 2, 4 and 16; the second word is not looked at.
  const std::string kinds{'\x17', '\0', '\x08', '\0'};
  struct Case {
    const char* kind;
    int16_t stored, result;
  } cases[] = {{"H", 0, -1},  {"v", 0, -1},  {"AH", 0, -1}, {"bv", 0, -1}, {"M", 0, -1},
               {"MI", 0, 0},  {"lm", 0, -1}, {"DM", 0, 0},  {"*", 4, -1},  {"*", 8, 0},
               {"*", 0, 0},   {"X", 0, 0},   {"", 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(kind_in_words(kinds, c.kind, c.stored), c.result) << c.kind << " " << c.stored;
  EXPECT_EQ(kind_in_words(std::string{'\0', '\x08'}, "MI", 0), 0) << "bit 8 of the high byte";
  EXPECT_EQ(kind_in_words(std::string{'\x08', '\0'}, "mi", 0), -1);
}

TEST_F(TakeOverKindsTest, KindsStoredAndClearedInTheWorkListsRecord) {
  auto& w = ctx.common.shell.WorkList;
  for (int i = 1; i <= 20; ++i) w[size_t(i)] = "L" + std::to_string(i);
  w[1] = "100000000000";
  w[4] = "   2";
  save_work_list(ctx);
  const std::string before = plan(2), other = plan(1);
  store_position_kinds(ctx, 0x0102, -1);
  std::string expected = before;
  expected[6] = '1';
  expected.replace(366, 4, std::string{'\x02', '\x01', '\xFF', '\xFF'});
  EXPECT_EQ(plan(2), expected);
  EXPECT_EQ(plan(1), other);
  EXPECT_EQ(file("KORVINE/ARBI").substr(0, 14), "100000100000\r\n");

  clear_position_kinds(ctx);
  expected[6] = '0';
  expected.replace(366, 4, std::string(4, '\0'));
  EXPECT_EQ(plan(2), expected);

  // Both words 0: the status says no kinds.
  store_position_kinds(ctx, 0, 0);
  EXPECT_EQ(plan(2), expected);
  EXPECT_FALSE(any_file_open());

  // A work list without a record number changes nothing.
  w[4] = "ABC";
  save_work_list(ctx);
  const std::string plann = project_file("PLANN");
  EXPECT_ANY_THROW(store_position_kinds(ctx, 1, 1));
  EXPECT_ANY_THROW(clear_position_kinds(ctx));
  EXPECT_EQ(project_file("PLANN"), plann);
}

}  // namespace
}  // namespace projshell::testing
