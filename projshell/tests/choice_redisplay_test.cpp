#include "projshell/choice_redisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/video.h"
#include "projshell/scroll_engine.h"
#include "projshell/tests/shell_fixture.h"

namespace projshell {
namespace {

// A window over a live choice: the screen and the choice before it, a popup drawn over the
// list, and the choice brought back by the redisplay.
class ChoiceRedisplayTest : public testing::ShellTest {
 public:
  ChoiceRedisplayTest() {
    screenui::FieldRequest& r = ctx.common.request;
    r.ListRow = 5, r.ListCol = 40, r.ListWidth = 27, r.ItemCount = 5;
    r.FieldRow = 5, r.FieldCol = 3;
    for (int i = 1; i <= r.ItemCount; ++i) {
      ctx.common.keys.KeyRow[size_t(i)] = int16_t(r.ListRow + i - 1);
      ctx.common.keys.KeyCol[size_t(i)] = r.ListCol;
    }
    ctx.common.MK = 2;
  }
  // The pixels of the list's cells (its keys and its scroll bar).
  std::vector<int> list_pixels() {
    const screenui::FieldRequest& r = ctx.common.request;
    std::vector<int> v;
    for (int y = 14 * (r.ListRow - 1); y < 14 * (r.ListRow + r.ItemCount - 1); ++y)
      for (int x = 8 * (r.ListCol - 1); x < 8 * (r.ListCol + r.ListWidth - 1); ++x)
        v.push_back(pixel(x, y));
    return v;
  }
  // The choice as it first stands, the popup over it, and the redisplay; the list's pixels
  // before and after.
  std::pair<std::vector<int>, std::vector<int>> popup_over_the_choice() {
    devices::copy_video_page(ctx.gfx(), 0);
    redraw_choice(ctx, providers, 1, ctx.common.engine.TopLine);
    const std::vector<int> before = list_pixels();
    save_before_popup(ctx, providers);
    devices::fill_rect(ctx.gfx(), 200, 40, 600, 200, 9);
    restore_after_popup(ctx, providers);
    return {before, list_pixels()};
  }
  ListProviders providers;
};

TEST_F(ChoiceRedisplayTest, AScrolledMultipleChoiceKeepsItsLineAndMarks) {
  screenui::FieldRequest& r = ctx.common.request;
  r.SCROLL = 1, r.EntryCount = 40, r.ListMode = 4;
  r.SelectedLine = 20;
  ctx.common.engine.TopLine = 20;
  // Entries 21 and 23 marked (items 2 and 4 of the window at 20).
  r.ListMarks.assign(999, '\0');
  set_list_mark(r.ListMarks, 21, 4, 1);
  set_list_mark(r.ListMarks, 23, 4, 1);
  const auto [before, after] = popup_over_the_choice();
  EXPECT_EQ(ctx.common.engine.TopLine, 20);
  EXPECT_EQ(r.SelectedLine, 20);
  EXPECT_EQ(ctx.common.keys.KeyValue[1], 20.0f);
  EXPECT_EQ(ctx.common.keys.KeyMark[2], 1);
  EXPECT_EQ(ctx.common.keys.KeyMark[3], 0);
  EXPECT_EQ(ctx.common.keys.KeyMark[4], 1);
  EXPECT_EQ(list_mark(r.ListMarks, 21, 4), 1);
  EXPECT_EQ(list_mark(r.ListMarks, 22, 4), 0);
  EXPECT_TRUE(before == after) << "keys, marks, arrows and knob as they were";
  EXPECT_NE(pixel(8 * 39 + 3, 14 * 5 + 3), 9) << "the popup is gone";
  // Without a pointing device key 1 is the current item, and the pointer cell is on it.
  EXPECT_EQ(ctx.common.engine.CurrentItem, 1);
  EXPECT_EQ(ctx.common.pointer.PtrRow, 5);
  EXPECT_EQ(ctx.common.pointer.PtrCol, 40);
}

TEST_F(ChoiceRedisplayTest, AYesNoClickedOnItsOwnFieldGetsOnlyTheScreenBack) {
  screenui::FieldRequest& r = ctx.common.request;
  screenui::PulldownKeyTable& k = ctx.common.keys;
  r.ListMode = 1, r.SCROLL = 0, r.YesNo = 1, r.ItemCount = 2, r.FieldValue = 1;
  ctx.common.engine.FieldKind = 2;
  for (int i = 1; i <= 2; ++i) {
    k.KeyText[size_t(i)] = i == 1 ? " JA   " : " NEIN ";
    k.KeyValue[size_t(i)] = float(2 - i);
    k.KeyLocked[size_t(i)] = 0;
  }
  screenui::PointerState& p = ctx.common.pointer;
  struct Case {
    int16_t event;
    bool keys_drawn;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    devices::fill_rect(ctx.gfx(), 0, 0, 639, 349, 0);
    const std::vector<int> blank = list_pixels();
    p.PtrRow = 5, p.PtrCol = 3, p.PtrEvent = c.event;  // the field's own cell
    ctx.common.engine.ListOpen = 0;
    ctx.common.engine.ChosenItem = 0;
    save_before_popup(ctx, providers);
    devices::fill_rect(ctx.gfx(), 200, 40, 600, 200, 9);
    restore_after_popup(ctx, providers);
    EXPECT_NE(pixel(8 * 39 + 3, 14 * 5 + 3), 9) << "the popup is gone";
    EXPECT_EQ(list_pixels() != blank, c.keys_drawn);
    EXPECT_EQ(ctx.common.engine.ListOpen, c.keys_drawn ? 1 : 0);
    EXPECT_EQ(ctx.common.engine.ChosenItem, c.keys_drawn ? 1 : 0);
  }
}

TEST_F(ChoiceRedisplayTest, TheKeyOfTheFieldsValueIsLitTheLastOneWins) {
  screenui::FieldRequest& r = ctx.common.request;
  screenui::PulldownKeyTable& k = ctx.common.keys;
  r.ListMode = 1, r.SCROLL = 0;
  ctx.common.engine.FieldKind = 2;
  const float values[] = {0, 1, 3, 2, 3, 5};
  for (int i = 1; i <= 5; ++i) {
    k.KeyText[size_t(i)] = " KEY " + std::to_string(i) + std::string(20, ' ');
    k.KeyValue[size_t(i)] = values[i];
    k.KeyLocked[size_t(i)] = 0;
  }
  r.FieldValue = 3;
  const auto [before, after] = popup_over_the_choice();
  EXPECT_EQ(ctx.common.engine.ChosenItem, 4);
  EXPECT_EQ(ctx.common.engine.ItemLit, 1);
  // Without a pointing device the pointer goes to the lower right of the lit key's text.
  EXPECT_EQ(ctx.common.pointer.PtrRow, 8);
  EXPECT_TRUE(before == after);
  // The lit key is drawn sunken, the other key of the same value raised: their first cells
  // differ.
  const int y2 = 14 * 6 + 1, y4 = 14 * 7 + 1, x = 8 * 39 + 1;
  EXPECT_NE(pixel(x, y2), pixel(x, y4));
}

TEST_F(ChoiceRedisplayTest, SingleChoicesAndListBoxesGetTheirFieldDrawnAgain) {
  screenui::FieldRequest& r = ctx.common.request;
  screenui::FieldEngineState& e = ctx.common.engine;
  for (int i = 1; i <= 5; ++i) ctx.common.keys.KeyText[size_t(i)] = " KEY " + std::to_string(i) + " ";
  r.SCROLL = 0;
  e.FieldKind = 1;
  e.FieldFirstCol = 3, e.FieldLine = 5, e.CursorCol = 4;
  r.FieldWidth = 6;
  e.FieldBuffer = "12345 ";
  struct Case {
    int16_t list_mode;
    bool field_drawn;
  } cases[] = {{1, true}, {-1, true}, {5, true}, {2, false}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list_mode);
    r.ListMode = c.list_mode;
    devices::fill_rect(ctx.gfx(), 0, 0, 639, 349, 0);
    save_before_popup(ctx, providers);
    devices::fill_rect(ctx.gfx(), 0, 40, 600, 200, 9);
    restore_after_popup(ctx, providers);
    EXPECT_EQ(cells(5, 3, 7) == "12345", c.field_drawn) << cells(5, 3, 8);
  }
}

TEST_F(ChoiceRedisplayTest, WithoutAListTheScreenComesBackWhole) {
  screenui::FieldRequest& r = ctx.common.request;
  r.ListMode = 0;
  devices::fill_rect(ctx.gfx(), 100, 100, 300, 150, 5);
  std::vector<int> before;
  for (int y = 90; y < 210; y += 3)
    for (int x = 90; x < 610; x += 3) before.push_back(pixel(x, y));
  save_before_popup(ctx, providers);
  devices::fill_rect(ctx.gfx(), 200, 40, 600, 200, 9);
  restore_after_popup(ctx, providers);
  std::vector<int> after;
  for (int y = 90; y < 210; y += 3)
    for (int x = 90; x < 610; x += 3) after.push_back(pixel(x, y));
  EXPECT_TRUE(before == after);
}

}  // namespace
}  // namespace projshell
