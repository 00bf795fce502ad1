#include "screenui/key_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "screenui/pulldown_keys.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

class KeyLineTest : public testing::ProgramTest {
 protected:
  // The colours of a cell's glyph rows (the 8x8 text of a key) other than the key's paper.
  std::set<int> ink(int row, int col) {
    std::set<int> colours;
    const int x1 = 8 * (col - 1), y1 = 14 * (row - 1);
    for (int y = y1 + 3; y <= y1 + 10; ++y)
      for (int x = x1; x < x1 + 8; ++x)
        if (pixel(x, y) != kColours[8]) colours.insert(pixel(x, y));
    return colours;
  }
  // Every pixel of the cell rectangle, row by row.
  std::vector<int> pixels(int x1, int y1, int x2, int y2) {
    std::vector<int> out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) out.push_back(pixel(x, y));
    return out;
  }
  // The key line as the screen header leaves it: the clock key and the continue key in the
  // normal form.
  void header_keys() {
    std::string clock = "          ", down = std::string(" [") + '\x19' + "] ";
    draw_key_raised(ctx, 0, 1, 25, 61, clock);
    ctx.common.request.HotkeyHighlight = 1;
    draw_key_raised(ctx, 301, 1, 25, 76, down);
    ctx.common.request.HotkeyHighlight = 0;
  }
};

TEST_F(KeyLineTest, ProgressBarShowsTextOrBarWithItsFilledPartHighlighted) {
  struct Case {
    int16_t done, total;
    std::string text, shown, text_after;
    int lit;  // number of characters highlighted (entry 19), -1: not checked
  };
  const Case cases[] = {
      {0, 0, "LESE DAT", " LESE DAT ", "LESE DAT", -1},
      {0, 0, "ABC", "      ABC ", "     ABC", -1},
      {0, 0, "LANGER TEXT", " LANGER T ", "LANGER T", -1},
      {3, 10, "x", " xxxooooo ", "x", 4},
      {9, 10, "", " xxxxxxxx ", "", 9},
      {0, 10, "", " xooooooo ", "", 2},
      {10, 10, "", "          ", "", -1},
      {5, 0, "", "          ", "", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.done) + "/" + std::to_string(k.total) + " " + k.text);
    std::string text = k.text;
    progress_bar(ctx, k.done, k.total, text);
    EXPECT_EQ(cells(25, 61, 70), k.shown);
    EXPECT_EQ(text, k.text_after);
    EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
    for (int i = 1; k.lit >= 0 && i <= 10; ++i) {
      if (k.shown[size_t(i - 1)] == ' ') continue;
      const int expected = i <= k.lit ? kColours[19] : kColours[7];
      EXPECT_EQ(ink(25, 60 + i), std::set<int>{expected}) << "character " << i;
    }
  }
  // A negative count draws nothing.
  std::string text = "LESE DAT";
  progress_bar(ctx, 0, 0, text);
  progress_bar(ctx, -1, 10, text);
  progress_bar(ctx, 3, -10, text);
  EXPECT_EQ(cells(25, 61, 70), " LESE DAT ");
}

TEST_F(KeyLineTest, ClockKeyShowsTimeOrDateOnlyWhenItsTextChanged) {
  struct Case {
    int16_t mode;
    std::string last, shown, last_after;
  };
  const Case cases[] = {
      {0, "", " 14:05:09 ", "14:05:09"},
      {1, "", " 07.03.95 ", "03-07-1995"},
      {2, std::string(1, '\x01'), " 07.03.95 ", "03-07-1995"},
      {-1, "x", "", "x"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    std::string clear(10, ' ');
    draw_key_raised(ctx, 0, 1, 25, 61, clear);
    ctx.common.ClockMode = k.mode;
    std::string last = k.last;
    const int16_t ignored = 0;
    show_clock_key(ctx, ignored, last);
    EXPECT_EQ(cells(25, 61, 70), k.shown.empty() ? clear : k.shown);
    EXPECT_EQ(last, k.last_after);
  }
  // The same text as last time: nothing is drawn.
  ctx.common.ClockMode = 0;
  std::string last = "14:05:09";
  paint(500, 340, 9);
  show_clock_key(ctx, 0, last);
  EXPECT_EQ(pixel(500, 340), 9);
}

TEST_F(KeyLineTest, RedrawnKeyLineKeysStayAsTheirFirstDrawingShowsThem) {
  header_keys();
  ctx.common.ClockMode = 0;
  std::string last;
  show_clock_key(ctx, 0, last);
  // What the text does not cover: the top and bottom scan lines and the two side columns.
  auto edges = [this] {
    std::vector<int> e = pixels(480, 336, 559, 336);
    for (int x : {480, 559}) {
      const std::vector<int> side = pixels(x, 337, x, 349);
      e.insert(e.end(), side.begin(), side.end());
    }
    const std::vector<int> bottom = pixels(480, 349, 559, 349);
    e.insert(e.end(), bottom.begin(), bottom.end());
    return e;
  };
  const std::vector<int> first = edges();
  // The marked clock key keeps its two top corners in the outline colour...
  EXPECT_EQ(pixel(480, 336), kColours[11]);
  EXPECT_EQ(pixel(559, 336), kColours[11]);
  // ...through any number of refreshes.
  for (int i = 1; i <= 3; ++i) {
    machine.clock().advance(1.0);
    show_clock_key(ctx, 0, last);
    EXPECT_EQ(edges(), first) << "refresh " << i;
  }
  EXPECT_EQ(cells(25, 61, 70), " 14:05:12 ");

  // The continue key over the header's one, twice: the key and the double border stay.
  int16_t flag = 1;
  draw_continue_key(ctx, flag);
  EXPECT_EQ(flag, 0);
  const std::vector<int> key = pixels(600, 336, 639, 349), border = pixels(0, 0, 639, 1);
  EXPECT_EQ(pixel(620, 336), kColours[11]);  // the key's top outline
  EXPECT_EQ(pixel(0, 100), pixel(1, 100));   // both border lines
  EXPECT_NE(pixel(0, 100), 0);
  flag = 1;
  draw_continue_key(ctx, flag);
  EXPECT_EQ(pixels(600, 336, 639, 349), key);
  EXPECT_EQ(pixels(0, 0, 639, 1), border);
  EXPECT_EQ(cells(25, 76, 80), std::string(" [") + '\x19' + "] ");
  EXPECT_EQ(ink(25, 78), std::set<int>{kColours[19]}) << "its third character is lit";
  snapshot("key_line");

  // Any other flag draws nothing.
  paint(620, 340, 9);
  for (int16_t f : {0, 2, -1}) {
    draw_continue_key(ctx, f);
    EXPECT_EQ(pixel(620, 340), 9);
  }
}

TEST_F(KeyLineTest, PointerToCellClampsToTheLimitsAndFindsTheCell) {
  struct Case {
    int16_t x, y;
    int16_t clamped_x, clamped_y, row, col;
  };
  const Case cases[] = {
      {639, 349, 639, 349, 25, 80}, {0, 0, 0, 0, 1, 1},           {7, 13, 7, 13, 1, 1},
      {8, 14, 8, 14, 2, 2},         {320, 175, 320, 175, 13, 41}, {700, -5, 639, 0, 1, 80},
      {-3, 400, 0, 349, 25, 1},
  };
  for (const Case& k : cases) {
    PointerState& p = ctx.common.pointer;
    p.PtrX = k.x;
    p.PtrY = k.y;
    pointer_to_cell(ctx);
    EXPECT_EQ(p.PtrX, k.clamped_x) << k.x << "," << k.y;
    EXPECT_EQ(p.PtrY, k.clamped_y) << k.x << "," << k.y;
    EXPECT_EQ(p.PtrRow, k.row) << k.x << "," << k.y;
    EXPECT_EQ(p.PtrCol, k.col) << k.x << "," << k.y;
  }
}

// A front end for the waits: every idle call lets a quarter of a virtual second pass and runs
// the step planned for that call.
class WaitTest : public KeyLineTest {
 protected:
  void plan(int call, std::function<void()> step) {
    if (steps.size() <= size_t(call)) steps.resize(size_t(call) + 1);
    steps[size_t(call)] = std::move(step);
  }
  void SetUp() override {
    machine.set_idle_handler([this] {
      machine.clock().advance(0.25);
      if (idle_calls < steps.size() && steps[idle_calls]) steps[idle_calls]();
      ++idle_calls;
      if (idle_calls > 1000) machine.set_input_ended(true);
    });
  }
  std::vector<std::function<void()>> steps;
  size_t idle_calls = 0;
};

TEST_F(WaitTest, WaitsForAFreshKeyWhileTheClockKeyFollowsVirtualTime) {
  machine.keyboard().push({0x1C, 0x0D});  // typed before the wait: flushed, does not end it
  plan(12, [this] { machine.keyboard().push({0x50, 0x00}); });  // Down, after 3 seconds
  ctx.common.ClockMode = 0;
  ctx.common.InputSource = 3;
  ctx.common.PointerTaken = 1;
  ctx.common.request.HotkeyHighlight = 1;
  wait_any_input(ctx);
  EXPECT_EQ(idle_calls, 13u);
  EXPECT_TRUE(machine.keyboard().empty());
  EXPECT_FALSE(machine.keyboard().dos_pending_scan) << "the extended key is taken whole";
  EXPECT_EQ(cells(25, 61, 70), " 14:05:12 ");
  EXPECT_EQ(ctx.common.InputSource, 1);
  EXPECT_EQ(ctx.common.PointerTaken, 0);
  EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
}

TEST_F(WaitTest, ClockModesOtherThanTimeAndDateAreNotRefreshed) {
  for (int16_t mode : {-1, 2}) {
    std::string blank(10, ' ');
    draw_key_raised(ctx, 0, 1, 25, 61, blank);
    ctx.common.ClockMode = mode;
    idle_calls = 0;
    steps.clear();
    plan(8, [this] { machine.keyboard().push({0x1E, 'a'}); });
    wait_any_input(ctx);
    EXPECT_EQ(cells(25, 61, 70), blank) << mode;
  }
  ctx.common.ClockMode = 1;
  idle_calls = 0;
  plan(2, [this] { machine.keyboard().push({0x1E, 'a'}); });
  wait_any_input(ctx);
  EXPECT_EQ(cells(25, 61, 70), " 07.03.95 ");
}

TEST_F(WaitTest, AButtonPressEndsTheWaitOnlyAfterAHeldButtonIsReleased) {
  PointerState& p = ctx.common.pointer;
  p.PtrDevice = 2;
  p.PtrX = 320;
  p.PtrY = 175;
  ctx.common.ClockMode = -1;
  machine.mouse().set_buttons(platform::io::Mouse::kLeft);  // held when the wait starts
  plan(3, [this] { machine.mouse().set_buttons(0); });
  plan(5, [this] { machine.mouse().move_by(16, 28); });
  plan(9, [this] { machine.mouse().set_buttons(platform::io::Mouse::kRight); });
  wait_any_input(ctx);
  EXPECT_EQ(idle_calls, 10u);
  EXPECT_EQ(p.PtrEvent, 3);
  // The pointer followed the motion and its cell is known.
  EXPECT_EQ(p.PtrShownX, p.PtrX);
  EXPECT_GT(p.PtrX, 320);
  EXPECT_EQ(p.PtrRow, int16_t(p.PtrY * 25 / 350 + 1));
}

TEST_F(WaitTest, AWaitEndsWhenNoInputCanComeAnyMore) {
  plan(4, [this] { machine.set_input_ended(true); });
  wait_any_input(ctx);
  EXPECT_EQ(idle_calls, 5u);
}

}  // namespace
}  // namespace screenui
