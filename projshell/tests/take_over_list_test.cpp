/*
 * Follows the value take-over from the list of positions, through one position's results, to a
 * value typed into a number field. The fixtures write kind words into PLANN and result lines into
 * DAT files, and the request says which kinds are wanted. build_takeover_names turns matching
 * positions into LUNA007.NAM, and build_takeover_file filters a chosen position's results into
 * LUNA007.FIL. Later fixtures scroll a list of 200 positions and drive INPUTREAL with queued keys.
 * Files and request must be ready before the call under test.
 */
#include "projshell/take_over_list.h"

#include <gtest/gtest.h>

#include <string>

#include "projshell/shell.h"
#include "projshell/table_lists.h"
#include "screenui/input_routines.h"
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
    // Plan records are 400 bytes and positions count from 1: position 4 starts at 1200, with its
    // status at 1206 and its kind words from 1566.
    const size_t at = size_t(p - 1) * 400;
    plan[at + 6] = '1';
    // Each word is stored low byte first, so 3 becomes the bytes 03 00.
    plan[at + 366] = char(w1 & 0xFF), plan[at + 367] = char(w1 >> 8);
    plan[at + 368] = char(w2 & 0xFF), plan[at + 369] = char(w2 >> 8);
    put_project_file("PLANN", plan);
  }
  // The value starts in column 20, after a name of 15, a kind of 3 and a blank. Longer names or
  // kinds would make the unsigned padding length wrap round.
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
  // Position 3 gets a matching kind word, so that only its name of "x" can keep it out of the
  // list.
  kinds(3, 3, 0);
  ctx.common.request.ValueKinds1 = 2;
  ctx.common.request.ValueKinds2 = -1;  // off: no second word asked for
  // Asked for 2 in the first word, position 1 (2) and position 4 (3 = 2 + 1) match, and position 2
  // (1) does not.
  EXPECT_EQ(build_takeover_names(ctx), 2);
  const std::string names = file("KORVINE/LUNA007.NAM");
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.substr(0, 25), "POS1            F.0780001");
  EXPECT_EQ(names.substr(25, 25), "POS4            F.0780004");
  // Now both words have to match. Position 4 has 5 = 4 + 1 in its second word and stays, while
  // position 1 has 0 there and drops out.
  ctx.common.request.ValueKinds2 = 4;
  EXPECT_EQ(build_takeover_names(ctx), 1);
  EXPECT_EQ(file("KORVINE/LUNA007.NAM").size(), 25u) << "rebuilt, not overwritten";
}

// Mask 0 lets a known kind such as "ah" through but still refuses "xyz". Upper and lower case
// count the same.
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
    // The kind is changed in place and comes back empty when it is not wanted, which is why each
    // case works on its own copy.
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
  // The position's code forms the file name: "0001" leads to DAT0001.007.
  ctx.common.request.DefaultText = "0001";
  // Mask 2 takes AH and BV and leaves out the M line. The result is the number of lines kept,
  // which are copied unchanged and in their order.
  EXPECT_EQ(build_takeover_file(ctx), 2);
  EXPECT_EQ(file("KORVINE/LUNA007.FIL"), testing::crlf({result_line("SPANNUNG", "AH", "12.5"),
                                                         result_line("LAST", "BV", "7")}));
  take_value_line(ctx, 1, result_line("SPANNUNG", "AH", "12.5"));
  EXPECT_EQ(ctx.common.keys.KeyText[1], " SPANNUNG        = 12.5     ");
  EXPECT_EQ(ctx.common.keys.KeyValueText[1], "12.5    ");
  // A missing result file: nothing, and a message naming it.
  ctx.common.request.DefaultText = "0002";
  // Enter is queued before the call because the message has to be answered while
  // build_takeover_file is running.
  pending = {testing::kEnter};
  EXPECT_EQ(build_takeover_file(ctx), 0);
  EXPECT_TRUE(shown("DAT0002.007 existiert nicht."));
}

class LongTakeOverTest : public TakeOverTest {
 public:
  LongTakeOverTest() : TakeOverTest(positions(200)) {
    // All 200 records are changed in one string and written once, where kinds() would read and
    // write the whole file for each position.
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
  // The present top line is passed with each command, so the calls below must hand over 1, 6 and
  // 191 as the window moves.
  list.command(ctx, 1, "INITLUNA");
  EXPECT_EQ(ctx.common.request.EntryCount, 200);
  EXPECT_EQ(line(1), name(1));
  EXPECT_EQ(ctx.common.keys.KeyValueText[10], "0010");
  const int reads = list.records_read();
  // SCRDP moves by half a window here, from 1 to 6. The read count taken beforehand must not rise,
  // as these lines are already in the buffer.
  list.command(ctx, 1, "SCRDP");
  EXPECT_EQ(line(1), name(6));
  EXPECT_EQ(list.records_read(), reads) << "from the buffer";
  // 6 + 185 = 191 is the last top for 200 entries in ten lines. The distance may follow the
  // command with or without a blank, as in "SCRU 190" and "SCRD1".
  list.command(ctx, 6, "PUSD 185");
  EXPECT_EQ(line(1), name(191));
  EXPECT_EQ(line(10), name(200));
  list.command(ctx, 191, "SCRD1");  // the last window already
  EXPECT_EQ(line(1), name(191));
  list.command(ctx, 191, "SCRU 190");
  EXPECT_EQ(line(1), name(1));
  EXPECT_FALSE(any_file_open());
}

// INPUTREAL's "L" with the shell installed, from the keys as a person types them (no pointing
// device: the arrows move the list cursor).
using testing::operator+;

class InputRealTakeOverTest : public TakeOverTest {
 public:
  InputRealTakeOverTest() {
    ctx.install_shell(&shell);
    // Only positions 2 and 5 get kinds, so they are the two lines of the position list. Position 5
    // has no result file, which the cancel test needs.
    kinds(2, 4, 0);
    kinds(5, 4, 0);
    put_project_file("DAT0002.007", testing::crlf({result_line("MOMENT", "M", "   3.250"),
                                                   result_line("QUERKRAFT", "M", "  12.500")}));
  }
  // A number field with a table list of the numbers 1 to 40 and the take-over allowed.
  void number_field(float value) {
    screenui::FieldRequest& r = ctx.common.request;
    r.FieldRow = 6, r.FieldCol = 3, r.FieldFormat = "WERT:  ####.###", r.FieldValue = value;
    r.ListMode = 1, r.SCROLL = 1, r.ItemCount = 5, r.EntryCount = 40, r.SelectedLine = 1;
    r.ListRow = 6, r.ListCol = 30, r.ListWidth = 27;
    // INPUTREAL leaves both kind fields at -1, so this has to be called again before each input.
    r.ValueKinds1 = 0, r.ValueKinds2 = -1;
  }
  // Keys, the ended flag and MK are set afresh for each run, because one fixture object serves
  // several runs in the loop below.
  void input(const testing::Keys& keys) {
    pending = keys;
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    screenui::INPUTREAL(ctx);
  }
  // A member rather than a local, because install_shell is given its address and INPUTREAL runs
  // after the constructor has returned.
  Shell shell;
};

TEST_F(InputRealTakeOverTest, AValueChosenFromAPositionsResults) {
  number_field(7);
  // The first Down in a list lands on its first line. Down and Enter therefore take POS2, and two
  // Downs and Enter take the second result, QUERKRAFT.
  input(testing::typed("L") + testing::Keys{testing::kDown, testing::kEnter, testing::kDown,
                                            testing::kDown, testing::kEnter});
  EXPECT_TRUE(shown("POS5"));
  EXPECT_TRUE(shown("QUERKRAFT"));
  EXPECT_EQ(ctx.common.request.FieldValue, 12.5f);
  // Screen rows count from 0 here, so field row 6 is text()[5]. The mask is eight wide, which puts
  // two more blanks before 12.500.
  EXPECT_NE(text()[5].find("WERT:    12.500"), std::string::npos) << text()[5];
  EXPECT_EQ(ctx.common.request.ValueKinds1, -1);
  EXPECT_EQ(ctx.common.request.ValueKinds2, -1);
}

TEST_F(InputRealTakeOverTest, CancelledOrEmptyTakeOverAsksTheFieldAgainWithItsList) {
  struct Case {
    const char* what;
    testing::Keys keys;
    const char* message;  // shown on the way, or nullptr
  } cases[] = {
      {"ESC in the position list", testing::typed("L") + testing::Keys{testing::kEsc}, nullptr},
      // Position 5 has no result file: its message, and the position list again.
      {"a position without a result file",
       testing::typed("L") + testing::Keys{testing::kDown, testing::kDown, testing::kEnter,
                                           testing::kEnter, testing::kEsc},
       "DAT0005.007 existiert nicht."},
  };
  // In the second case two Downs and Enter choose POS5, the next Enter answers the message, and
  // Esc leaves the position list that has come back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Screens of the case before also contain the table list and would let the search below
    // succeed too early.
    screens.clear();
    number_field(7);
    // The field's second wait shows its own list again: " 1 1 1" on the list's first line.
    input(c.keys);
    if (c.message) {
      EXPECT_TRUE(shown(c.message));
    }
    bool list_back = false;
    // The list must be missing on one screen and present on the next, since finding it at all
    // would only show the field's first display. Starting at 1 gives each screen a predecessor.
    for (size_t i = 1; i < screens.size(); ++i)
      if (screens[i][5].find(" 1 1 1") != std::string::npos &&
          screens[i - 1][5].find(" 1 1 1") == std::string::npos)
        list_back = true;
    EXPECT_TRUE(list_back) << "the field's table list after the take-over";
    EXPECT_EQ(ctx.common.request.FieldValue, 7.0f) << "the value as it was";
    EXPECT_TRUE(pending.empty());
  }
}

}  // namespace
}  // namespace projshell
