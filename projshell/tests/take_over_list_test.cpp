#include "projshell/take_over_list.h"

#include <gtest/gtest.h>

#include <string>

#include "projshell/table_lists.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell {
namespace {

using testing::FixtureProject;

FixtureProject positions(int count) {
  FixtureProject p;
  p.directory_records = 11;  // 220 entries: only 1 to 200 count
  for (int n = 1; n <= count; ++n) p.positions.push_back({n, "POS" + std::to_string(n), "F.078"});
  return p;
}

class TakeOverTest : public testing::ShellTest {
 public:
  explicit TakeOverTest(const FixtureProject& p = positions(6)) : ShellTest(p) {}
  // Status character 7 "1" and the two kind words of position p's plan record.
  void kinds(int p, unsigned w1, unsigned w2) {
    std::string plan = project_file("PLANN");
    const size_t at = size_t(p - 1) * 400;
    plan[at + 6] = '1';
    plan[at + 366] = char(w1 & 0xFF), plan[at + 367] = char(w1 >> 8);
    plan[at + 368] = char(w2 & 0xFF), plan[at + 369] = char(w2 >> 8);
    put_project_file("PLANN", plan);
  }
  static std::string result_line(const std::string& name, const std::string& kind,
                                 const std::string& value) {
    return name + std::string(15 - name.size(), ' ') + kind + std::string(3 - kind.size(), ' ') +
           " " + value;
  }
};

TEST_F(TakeOverTest, PositionsWithTheAskedKinds) {
  kinds(1, 2, 0);
  kinds(2, 1, 0);
  kinds(4, 3, 5);
  // Position 3 free in the other form: a name of 16 "x".
  std::string dir = project_file("POSITN");
  dir.replace(60, 16, std::string(16, 'x'));
  put_project_file("POSITN", dir);
  kinds(3, 3, 0);
  ctx.common.request.ValueKinds1 = 2;
  ctx.common.request.ValueKinds2 = -1;  // off: no second word asked for
  EXPECT_EQ(build_takeover_names(ctx), 2);
  const std::string names = file("KORVINE/LUNA007.NAM");
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.substr(0, 25), "POS1            F.0780001");
  EXPECT_EQ(names.substr(25, 25), "POS4            F.0780004");
  ctx.common.request.ValueKinds2 = 4;
  EXPECT_EQ(build_takeover_names(ctx), 1);
  EXPECT_EQ(file("KORVINE/LUNA007.NAM").size(), 25u) << "rebuilt, not overwritten";
}

TEST_F(TakeOverTest, ValueKindsSelectTheResultLines) {
  struct Case {
    int16_t mask;
    const char* kind;
    bool kept;
  } cases[] = {{0, "xyz", false}, {0, "ah", true}, {2, "AH", true},  {2, "BV", true},
               {2, "M", false},   {1, "V", true},  {1, "h", true},   {4, "MI", true},
               {8, "DM", true},   {8, "M", false}, {16, "LM", true}, {32, "AM", true}};
  for (const Case& c : cases) {
    ctx.common.request.ValueKinds1 = c.mask;
    std::string kind = c.kind;
    select_value_kinds(ctx, kind);
    EXPECT_EQ(!kind.empty(), c.kept) << c.mask << " " << c.kind;
  }
}

TEST_F(TakeOverTest, ResultFileFilteredIntoTheValueFile) {
  put_project_file("DAT0001.007",
                   testing::crlf({result_line("SPANNUNG", "AH", "12.5"),
                                  result_line("MOMENT", "M", "3.25"),
                                  result_line("LAST", "BV", "7")}));
  ctx.common.request.ValueKinds1 = 2;
  ctx.common.request.DefaultText = "0001";
  EXPECT_EQ(build_takeover_file(ctx), 2);
  EXPECT_EQ(file("KORVINE/LUNA007.FIL"), testing::crlf({result_line("SPANNUNG", "AH", "12.5"),
                                                         result_line("LAST", "BV", "7")}));
  take_value_line(ctx, 1, result_line("SPANNUNG", "AH", "12.5"));
  EXPECT_EQ(ctx.common.keys.KeyText[1], " SPANNUNG        = 12.5     ");
  EXPECT_EQ(ctx.common.keys.KeyValueText[1], "12.5    ");
  // A missing result file: nothing, and a message naming it.
  ctx.common.request.DefaultText = "0002";
  pending = {testing::kEnter};
  EXPECT_EQ(build_takeover_file(ctx), 0);
  EXPECT_TRUE(shown("DAT0002.007 existiert nicht."));
}

class LongTakeOverTest : public TakeOverTest {
 public:
  LongTakeOverTest() : TakeOverTest(positions(200)) {
    std::string plan = project_file("PLANN");
    for (int p = 1; p <= 200; ++p) {
      plan[size_t(p - 1) * 400 + 6] = '1';
      plan[size_t(p - 1) * 400 + 366] = 1;
    }
    put_project_file("PLANN", plan);
    ctx.common.request.ValueKinds1 = 1;
    ctx.common.request.ValueKinds2 = -1;
    ctx.common.request.SCROLL = 992;
    ctx.common.request.ItemCount = 10;
  }
  std::string line(int i) { return ctx.common.keys.KeyText[size_t(i)]; }
  static std::string name(int p) {
    std::string n = "POS" + std::to_string(p);
    return " " + n + std::string(16 - n.size(), ' ') + " ";
  }
};

TEST_F(LongTakeOverTest, ProviderMovesThroughItsBuffer) {
  TakeOverList list;
  list.command(ctx, 1, "INITLUNA");
  EXPECT_EQ(ctx.common.request.EntryCount, 200);
  EXPECT_EQ(line(1), name(1));
  EXPECT_EQ(ctx.common.keys.KeyValueText[10], "0010");
  const int reads = list.records_read();
  list.command(ctx, 1, "SCRDP");
  EXPECT_EQ(line(1), name(6));
  EXPECT_EQ(list.records_read(), reads) << "from the buffer";
  list.command(ctx, 6, "PUSD 185");
  EXPECT_EQ(line(1), name(191));
  EXPECT_EQ(line(10), name(200));
  list.command(ctx, 191, "SCRD1");  // the last window already
  EXPECT_EQ(line(1), name(191));
  list.command(ctx, 191, "SCRU 190");
  EXPECT_EQ(line(1), name(1));
  EXPECT_FALSE(any_file_open());
}

}  // namespace
}  // namespace projshell
