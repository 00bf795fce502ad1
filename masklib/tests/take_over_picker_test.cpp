#include "masklib/take_over_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "masklib/field_input.h"
#include "masklib/tests/editor_fixture.h"

namespace masklib {
namespace {

using testing::operator+;

// A project of three positions in C:\PROJ\: A and C have results, B has none; C's kinds do
// not pass a filter of 2 in the first kind byte.
void write_project(const testsupport::TempDir& dir, const std::string& nampr = "C:\\PROJ\\") {
  dir.write("NAMPR.TXT", nampr + "\r\n");
  dir.write("PROJ/STEUERN", "   1\r\n   3\r\n");
  std::string positn;
  for (const char* name : {"POS A", "POS B", "POS C"})
    positn += std::string(name) + std::string(30 - std::string(name).size(), ' ');
  for (int k = 4; k <= 20; ++k) positn += std::string(16, 'x') + std::string(14, ' ');
  dir.write("PROJ/POSITN", positn);
  auto plan = [](char results, const std::string& kinds) {
    std::string r(400, ' ');
    r[6] = results;
    r.replace(366, 4, kinds);
    return r;
  };
  dir.write("PROJ/PLANN", plan('1', std::string("\x03\0\0\0", 4)) +
                              plan('0', std::string("\x03\0\0\0", 4)) +
                              plan('1', std::string("\x01\0\0\0", 4)));
  dir.write("PROJ/DAT0001.007",
            "BIEGEMOMENT    M     12.500\r\n"
            "QUERKRAFT      Q      3.250\r\n"
            "KAPUTT         M     12x,.#\r\n"
            "HOEHE          HAB  120.000\r\n");
}

class PickerTest : public testing::EditorTest {
 protected:
  PickerTest() {
    ctx.screen.reserved_53_56.fill(255);
    ctx.editor.row = 5;
    ctx.editor.start_column = 20;
    ctx.editor.end_column = 29;
  }
  int32_t pick() {
    int32_t result = -1;
    pick_takeover_value(ctx, edit, 10, result);
    return result;
  }
  std::string entry(int n) { return ctx.choices.entry[size_t(n)].substr(0, 28); }
  std::string edit = "L         ";
};

TEST_F(PickerTest, LListsThePositionsWithResultsAndEnterTheirValues) {
  write_project(dir);
  MaskFieldRequest& r = ctx.request;
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(ctx.choices.key_letters, "L  ");
  EXPECT_EQ(r.entry_count, 2);  // B has no results
  EXPECT_EQ(r.total, 2);
  EXPECT_EQ(entry(1).substr(0, 18), " POS A            ");
  EXPECT_EQ(entry(2).substr(0, 18), " POS C            ");
  EXPECT_EQ(r.entry_value[2], 3.0f);
  EXPECT_EQ(r.entry_width, 18);
  EXPECT_EQ(r.list_kind, 1);
  EXPECT_EQ(r.list_row, 7);
  EXPECT_EQ(r.list_column, 20);
  EXPECT_EQ(edit, std::string(10, ' '));
  const std::string work = dir.read("POS_DUM");
  ASSERT_EQ(work.size(), 50u);
  EXPECT_EQ(work.substr(0, 25), std::string("POS A           ") + "    1" + std::string("\x03\0\0\0", 4));

  r.current = 1;  // Enter on POS A
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(ctx.choices.key_letters, "LL ");
  EXPECT_EQ(ctx.takeover.chosen_position, 1);
  EXPECT_EQ(r.entry_width, 28);
  // The line whose value does not read is left out.
  EXPECT_EQ(r.entry_count, 3);
  EXPECT_EQ(r.total, 3);
  EXPECT_EQ(entry(1), " BIEGEMOMENT     =   12.500 ");
  EXPECT_EQ(r.entry_value[1], 12.5f);
  EXPECT_EQ(r.entry_value[3], 120.0f);
  EXPECT_EQ(r.entry_mark[1], 2008);
}

TEST_F(PickerTest, FiltersChooseThePositionsAndTheValueLines) {
  write_project(dir);
  MaskFieldRequest& r = ctx.request;
  ctx.screen.reserved_53_56 = {2, 0, 0, 0};
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(r.entry_count, 1);  // C's kind 1 has no bit of 2
  struct Case {
    std::string filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"MM ", {"BIEGEMOMENT"}},
      {"HH ", {"HOEHE"}},
      {"HAB", {"HOEHE"}},
      {"Q  ", {"QUERKRAFT"}},
  };
  for (const Case& c : cases) {
    ctx.choices.value_kinds = c.filter;
    ctx.choices.key_letters = "   ";
    edit = "L         ";
    ASSERT_EQ(pick(), 1) << c.filter;
    r.current = 1;
    ASSERT_EQ(pick(), 1) << c.filter;
    ASSERT_EQ(r.entry_count, int32_t(c.names.size())) << c.filter;
    EXPECT_EQ(entry(1).substr(1, c.names[0].size()), c.names[0]) << c.filter;
  }
}

TEST_F(PickerTest, FailuresBeepAndLeaveTheFieldAsItWas) {
  struct Case {
    const char* what;
    std::string nampr;
    bool steuern;
    int32_t chosen;  // the position whose values are asked for; 0 lists the positions
    int messages;
  };
  const Case cases[] = {
      {"no NAMPR.TXT", "", true, 0, 0},
      {"no STEUERN", "C:\\PROJ\\", false, 0, 0},
      {"a position without results", "C:\\PROJ\\", true, 2, 0},
      {"path too long", "C:\\" + std::string(68, 'P') + "\\", true, 0, 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir.path() / "PROJ");
    std::filesystem::remove(dir.path() / "NAMPR.TXT");
    write_project(dir, c.nampr);
    if (c.nampr.empty()) std::filesystem::remove(dir.path() / "NAMPR.TXT");
    if (!c.steuern) std::filesystem::remove(dir.path() / "PROJ" / "STEUERN");
    ctx.takeover = TakeoverState{};
    ctx.request.total = 7;
    ctx.request.first_visible = 4;
    ctx.choices.key_letters = "   ";
    edit = "L         ";
    beeps = 0;
    steps.clear();
    waiting_screen.clear();
    machine.set_input_ended(false);
    keys({});
    if (c.chosen != 0) {
      ctx.choices.key_letters = "LL ";
      ctx.takeover.list_state = 1;
      ctx.takeover.path_end = 8;
      ctx.choices.path = std::string("C:\\PROJ\\") + std::string(72, ' ');
      ctx.takeover.chosen_position = c.chosen;
    }
    EXPECT_EQ(pick(), 2) << c.what;
    EXPECT_EQ(ctx.choices.key_letters, "L  ") << c.what;
    EXPECT_EQ(ctx.request.total, 7) << c.what;
    EXPECT_EQ(ctx.request.first_visible, 4) << c.what;
    EXPECT_EQ(ctx.takeover.chosen_position, 0) << c.what;
    EXPECT_EQ(edit, "L         ") << c.what;
    EXPECT_EQ(beeps, 1) << c.what;
    EXPECT_EQ(waiting_screen.empty() ? 0 : 1, c.messages) << c.what;
  }
}

// A project path whose last backslash stands in column 70 is looked for (here it does not
// exist: a folder path of DOS is at most 64 characters long, so the failure has no message);
// in column 71 it is too long for the file names put behind it: the message window.
TEST_F(PickerTest, TheProjectPathMayEndInColumnSeventy) {
  for (const int32_t column : {70, 71}) {
    ctx.takeover = TakeoverState{};
    ctx.choices.key_letters = "   ";
    edit = "L         ";
    waiting_screen.clear();
    machine.set_input_ended(false);
    keys({});
    write_project(dir, "C:\\" + std::string(size_t(column - 4), 'P') + "\\");
    beeps = 0;
    EXPECT_EQ(pick(), 2) << column;
    EXPECT_EQ(beeps, 1) << column;
    EXPECT_EQ(waiting_screen.empty(), column == 70) << column;
  }
}

// 25 positions with results: ten are listed with room for the scroll bar; a move of the list
// (first visible 11) lists positions 11-20.
TEST_F(PickerTest, TwentyFivePositionsAreListedTenAtATime) {
  write_project(dir);
  dir.write("PROJ/STEUERN", "   2\r\n");
  std::string positn, plan;
  for (int p = 1; p <= 40; ++p) {
    const std::string name = p <= 25 ? "POS " + std::to_string(p) : std::string(16, 'x');
    positn += name + std::string(30 - name.size(), ' ');
    std::string record(400, ' ');
    record[6] = '1';
    record.replace(366, 4, std::string("\x01\0\0\0", 4));
    plan += record;
  }
  dir.write("PROJ/POSITN", positn);
  dir.write("PROJ/PLANN", plan);
  MaskFieldRequest& r = ctx.request;
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(r.total, 25);
  EXPECT_EQ(r.entry_count, 10);
  EXPECT_EQ(entry(10).substr(0, 7), " POS 10");
  EXPECT_EQ(ctx.takeover.position_count, 25);
  r.list_action = 2;
  r.first_visible = 11;
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(r.entry_count, 10);
  EXPECT_EQ(entry(1).substr(0, 7), " POS 11");
  EXPECT_EQ(r.entry_value[10], 20.0f);
}

TEST_F(PickerTest, NearTheBottomTheListOpensAboveAndRightOfTheField) {
  write_project(dir);
  ctx.editor.row = 23;
  ctx.editor.start_column = 60;
  ctx.editor.end_column = 69;
  ASSERT_EQ(pick(), 1);
  EXPECT_EQ(ctx.request.list_row, ctx.screen.rows - 2 - 1);
  // Right of the field it would leave the screen: left of the field instead.
  EXPECT_EQ(ctx.request.list_column, 60 - 18 - 0 - 1);
}

TEST_F(PickerTest, TheNumberFieldTakesThePickedValue) {
  write_project(dir);
  ctx.request.picker = 1;
  // "L" lists the positions, Enter lists the first one's values, Down picks the first value
  // and Enter ends the field with it.
  keys(testing::typed("L") + testing::kEnter + testing::kDown);
  at(0, [this](platform::Machine&) { snapshot("picker_values"); });
  keys({testing::kEnter});
  int32_t exit = -1;
  float result = 0;
  NUMEIN(ctx, 20, 5, 4, "F8.3", 1.0f, 0, exit, 2, result, -kNoLimit, kNoLimit);
  EXPECT_EQ(exit, 0);
  EXPECT_FLOAT_EQ(result, 12.5f);
}

}  // namespace
}  // namespace masklib
