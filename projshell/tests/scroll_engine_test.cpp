#include "projshell/scroll_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/graphics.h"
#include "screenui/boxes.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"
#include "screenui/tests/program_fixture.h"

namespace projshell {
namespace {

constexpr int16_t kRow = 5, kCol = 30, kWidth = 20, kLines = 10, kEntries = 30;

std::string entry_text(int n) {
  std::string t = " ENTRY " + std::to_string(n);
  return t + std::string(size_t(kWidth - 2) - t.size(), ' ');
}

// A provider of SCROLL 991 that holds 30 entries in memory and moves its window as the
// engine's providers do.
struct FixtureProvider : ListProviders {
  void library_list(screenui::ProgramContext& ctx, int16_t top, const std::string& command) override {
    calls.push_back(command);
    int16_t first = top;
    if (command.rfind("INIT", 0) == 0) first = 1;
    else first = int16_t(top + command_step(ctx, top, command));
    for (int i = 1; i <= ctx.common.request.ItemCount; ++i)
      ctx.common.keys.KeyText[size_t(i)] = entry_text(first + i - 1);
  }
  std::vector<std::string> calls;
};

class ScrollEngineTest : public screenui::testing::ProgramTest {
 public:
  ScrollEngineTest() {
    screenui::FieldRequest& r = ctx.common.request;
    r.SCROLL = 991;
    r.ListMode = 2;
    r.ListRow = kRow, r.ListCol = kCol, r.ListWidth = kWidth;
    r.ItemCount = kLines, r.EntryCount = kEntries;
    for (int i = 1; i <= kLines; ++i) {
      ctx.common.keys.KeyRow[size_t(i)] = int16_t(kRow + i - 1);
      ctx.common.keys.KeyCol[size_t(i)] = kCol;
    }
  }
  // The list drawn at top with its scroll bar, as the field engine opens it.
  void open_at(int16_t top) {
    for (int i = 1; i <= kLines; ++i) {
      ctx.common.keys.KeyText[size_t(i)] = entry_text(top + i - 1);
      draw_list_line(ctx, int16_t(i));
    }
    int16_t first = top, delta = 0, mode = 0;
    screenui::draw_list_window(ctx, bar_col(), int16_t(kRow + 1), kEntries, kLines, first, delta,
                               mode);
  }
  int16_t bar_col() const { return int16_t(kCol + kWidth - 2); }
  int16_t knob_top(int16_t top) {
    int16_t x1 = 0, y2 = 0, x2 = 0, y1 = 0;
    screenui::scrollbar_geometry(ctx, bar_col(), int16_t(kRow + 1), kEntries, kLines, top, x1, y2,
                                 x2, y1);
    return y1;
  }
  FixtureProvider provider;
};

struct CommandCase {
  int16_t top;
  const char* command;
  int16_t new_top;
  bool bar_moves;
};

TEST_F(ScrollEngineTest, CommandsMoveLinesPixelsAndKnob) {
  const CommandCase cases[] = {
      {1, "SCRDP", 6, true},     // half a window; tested before "SCRD" + count
      {18, "SCRDP", 21, true},   // clamped to the last window
      {3, "SCRUP", 1, true},     // clamped to the first entry
      {10, "SCRUP", 5, true},
      {21, "SCRD1", 21, true},   // already the last window
      {5, "SCRD1", 6, true},
      {5, "PUSD 3", 8, false},   // push buttons leave the bar to the caller
      {10, "PUSU 4", 6, false},
      {10, "SCRU1", 9, true},
      {5, "SCRU0", 5, true},
      {19, "SCRD5", 21, true},
      {5, "XYZ", 5, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command + std::string(" at ") + std::to_string(c.top));
    open_at(c.top);
    const int16_t knob_before = ctx.scroll_bar.remembered_top;
    int16_t top = c.top;
    scroll_list_command(ctx, provider, top, c.command);
    EXPECT_EQ(top, c.new_top);
    const std::vector<std::string> screen = text();  // read once: reading is slow
    for (int i = 1; i <= kLines; ++i)
      EXPECT_EQ(screen[size_t(kRow + i - 2)].substr(size_t(kCol - 1), size_t(kWidth - 2)),
                entry_text(c.new_top + i - 1))
          << "line " << i;
    EXPECT_EQ(ctx.scroll_bar.remembered_top, c.bar_moves ? knob_top(c.new_top) : knob_before);
  }
}

TEST_F(ScrollEngineTest, AHeldUpButtonTakesThePointerOffTheKnobsNewPlace) {
  // The bar's pixels after "SCRU1" from top 11, once with the pointer resting on the knob's
  // new place while the button is held, once without a pointing device. With the pointer taken
  // off during the update, removing it afterwards leaves the same bar.
  int16_t x1 = 0, y2 = 0, x2 = 0, y1 = 0;
  screenui::scrollbar_geometry(ctx, bar_col(), int16_t(kRow + 1), kEntries, kLines, 10, x1, y2,
                               x2, y1);
  auto bar_after_scroll = [&](int16_t device) {
    devices::fill_rect(ctx.gfx(), 0, 0, 639, 349, 0);
    screenui::PointerState& p = ctx.common.pointer;
    p.PtrDevice = device;
    p.PtrX = int16_t(x1 + 2), p.PtrY = int16_t(y1 + 3);
    open_at(11);
    if (device != 0) screenui::show_mouse(ctx, p.PtrX, p.PtrY);
    p.PtrEvent = -1;
    int16_t top = 11;
    scroll_list_command(ctx, provider, top, "SCRU1");
    EXPECT_EQ(top, 10);
    if (device != 0) screenui::pointer_io::remove(ctx);
    std::vector<int> v;
    for (int y = 14 * kRow; y < 14 * (kRow + kLines - 1); ++y)
      for (int x = 8 * (bar_col() - 1); x < 8 * (bar_col() + 1); ++x) v.push_back(pixel(x, y));
    return v;
  };
  const std::vector<int> with_pointer = bar_after_scroll(2), without = bar_after_scroll(0);
  EXPECT_TRUE(with_pointer == without);
}

TEST_F(ScrollEngineTest, InitAloneDoesNotOpenAProviderList) {
  int16_t top = 1;
  scroll_list_command(ctx, provider, top, "INIT");
  EXPECT_TRUE(provider.calls.empty());
  scroll_list_command(ctx, provider, top, "INITALL");
  scroll_list_command(ctx, provider, top, "SAVE");
  EXPECT_EQ(provider.calls, (std::vector<std::string>{"INITALL", "SAVE"}));
}

TEST(ListMarks, BothEncodingsPackAndUnpack) {
  // Four bits an entry (table lists): entry 1 in the low half of the first character.
  std::string four(3, '\0');
  set_list_mark(four, 1, 4, 1);
  set_list_mark(four, 2, 4, 9);
  set_list_mark(four, 5, 4, 1);
  set_list_mark(four, 7, 4, 1);  // beyond the text: not written
  EXPECT_EQ(four, std::string("\x91\x00\x01", 3));
  EXPECT_EQ(list_mark(four, 2, 4), 9);
  EXPECT_EQ(list_mark(four, 5, 4), 1);
  EXPECT_EQ(list_mark(four, 7, 4), 0);
  // One bit a position (the library list): position 1 the lowest bit.
  std::string one(2, '\0');
  set_list_mark(one, 1, 1, 1);
  set_list_mark(one, 8, 1, 1);
  set_list_mark(one, 10, 1, 1);
  EXPECT_EQ(one, std::string("\x81\x02", 2));
  set_list_mark(one, 8, 1, 0);
  EXPECT_EQ(list_mark(one, 8, 1), 0);
  EXPECT_EQ(list_mark(one, 10, 1), 1);
  EXPECT_EQ(list_mark(one, 0, 1), 0);
}

TEST(CommandCount, ReadsTheNumberFromTheFifthCharacter) {
  EXPECT_EQ(command_count("SCRD1"), 1);
  EXPECT_EQ(command_count("PUSD 3"), 3);
  EXPECT_EQ(command_count("PUSU 2.6"), 3);
  EXPECT_EQ(command_count("SCRD"), 0);
}

}  // namespace
}  // namespace projshell
