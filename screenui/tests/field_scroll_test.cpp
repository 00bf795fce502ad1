// The pointer on a scroll list while a field is edited: the scroll bar's arrows, its track, the
// slider dragged, and the first button held at the list's first or last line. A fake list
// provider stands in for the shell's scroll-list engine: it records the commands, moves the
// first line shown as that engine does and redraws the lines and the slider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "devices/tablet.h"
#include "program_fixture.h"
#include "screenui/frame_service.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace screenui::testing {
namespace {

constexpr int kEntries = 20, kLines = 6, kListRow = 8, kListCol = 40, kListWidth = 12;
constexpr int kBarX = 400;      // a pixel column of the bar (column 50), where the pointer clicks
constexpr int kBarLeftX = 395;  // left of the pointer's image: where the slider is looked for
constexpr int kUpArrowY = 7 * 14 + 5;            // row 8
constexpr int kDownArrowY = 12 * 14 + 5;         // row 13
constexpr int kItemX = 8 * (kListCol - 1) + 20;  // on the items' keys
constexpr int kSliderFill = 12;                  // colour of entry 2 in these tests

// The line shown for entry n.
std::string entry_text(int n) {
  return " Zeile " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " ";
}

// The scroll-list engine as the field engine sees it through the hook.
class FakeScrollList : public ShellHooks {
 public:
  bool scroll_list(ProgramContext& ctx, int16_t provider, const std::string& command) override {
    providers.push_back(provider);
    commands.push_back(command);
    FieldRequest& r = ctx.common.request;
    int16_t& top = ctx.common.engine.TopLine;
    const std::string name = command.substr(0, 4);
    const int count = command.size() > 4 && command[4] != 'P' ? std::stoi(command.substr(4)) : 0;
    int step = 0;
    if (command.rfind("SCRDP", 0) == 0) {
      step = std::min(r.ItemCount / 2, r.EntryCount - top - r.ItemCount + 1);
    } else if (command.rfind("SCRUP", 0) == 0) {
      step = std::max(-(r.ItemCount / 2), 1 - top);
    } else if (name == "SCRD" || name == "PUSD") {
      step = std::min(count, r.EntryCount - top - r.ItemCount + 1);
    } else if (name == "SCRU" || name == "PUSU") {
      step = std::max(-count, 1 - top);
    } else if (name != "INIT") {
      return true;
    }
    PulldownKeyTable& k = ctx.common.keys;
    for (int i = 1; i <= r.ItemCount; ++i) {
      const size_t n = size_t(i);
      k.KeyText[n] = entry_text(top + step + i - 1);
      k.KeyValue[n] = float(top + step + i - 1);
      draw_key_raised(ctx, k.KeyHotkey[n], 1, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
    }
    if (name == "SCRD" || name == "SCRU") {
      // The slider moves by the lines the list moved.
      const int16_t col = int16_t(r.ListCol + r.ListWidth - 2), toprow = int16_t(r.ListRow + 1);
      int16_t first = top, delta = int16_t(step), mode = 3;
      draw_list_window(ctx, col, toprow, r.EntryCount, r.ItemCount, first, delta, mode);
    }
    top = int16_t(top + step);
    return true;
  }

  std::vector<int16_t> providers;
  std::vector<std::string> commands;
};

class FieldScrollTest : public ProgramTest {
 public:
  struct Action {
    double at;  // virtual seconds after the start
    std::function<void(platform::Machine&)> act;
  };

  FieldScrollTest() {
    ctx.common.ColourTable[2] = kSliderFill;
    ctx.install_shell(&provider);
    ctx.common.request.ValueKinds1 = ctx.common.request.ValueKinds2 = -1;
    PointerState& p = ctx.common.pointer;
    p.PtrDevice = 2;
    p.RepeatDelay = 0.3f;
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(machine, present, buttons);
    p.PtrX = 320;
    p.PtrY = 175;
    // Every wait lets one timer tick pass. Once the actions are done and the field has waited
    // a little longer, the screen is kept and the input ends (the field ends as with ESC).
    machine.set_idle_handler([this] {
      machine.clock().advance_ticks(1);
      elapsed += 1.0 / 18.2065;
      while (!actions.empty() && actions.front().at <= elapsed) {
        Action a = actions.front();
        actions.erase(actions.begin());
        a.act(machine);
      }
      if (actions.empty() && elapsed > last_action + 0.5 && !machine.input_ended()) {
        seen = text();
        seen_slider = slider_top();
        if (!snap_name.empty()) snapshot(snap_name);
        machine.set_input_ended(true);
      }
    });
  }

  static Action press(double at, int x, int y) {
    return {at, [=](platform::Machine& m) {
              m.mouse().move_to(x, y);
              m.mouse().set_buttons(platform::io::Mouse::kLeft);
            }};
  }
  static Action move(double at, int x, int y) {
    return {at, [=](platform::Machine& m) { m.mouse().move_to(x, y); }};
  }
  static Action release(double at) {
    return {at, [](platform::Machine& m) { m.mouse().set_buttons(0); }};
  }
  // A press and release within a tenth of a second.
  static std::vector<Action> click(double at, int x, int y) {
    return {press(at, x, y), release(at + 0.1)};
  }

  // A field with a scroll list of 20 entries in 6 lines at row 8, column 40, showing entry
  // `top` on its first line (mode 2 a choice, 4 a multiple choice); then the pointer's actions.
  void run(int mode, int top, std::vector<Action> list) {
    FieldRequest& r = ctx.common.request;
    r.FieldRow = 5;
    r.FieldCol = 10;
    if (mode == 4) {
      r.FieldLength = 1;
      r.FieldText = "";
    } else {
      r.FieldFormat = "##";
      r.FieldValue = 0;
    }
    r.ListMode = int16_t(mode);
    r.ItemCount = kLines;
    r.EntryCount = kEntries;
    r.ListRow = kListRow;
    r.ListCol = kListCol;
    r.ListWidth = kListWidth;
    r.SCROLL = 991;
    r.SelectedLine = int16_t(top);
    for (int i = 1; i <= kLines; ++i) {
      ctx.common.keys.KeyText[size_t(i)] = entry_text(i);
      ctx.common.keys.KeyLocked[size_t(i)] = 0;
      ctx.common.keys.KeyMark[size_t(i)] = 0;
    }
    // The mouse starts where the pointer stands (a dragged slider leaves the pointer beside
    // the bar, away from the mouse's last place).
    machine.mouse().move_to(ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
    machine.mouse().read_motion();
    actions = std::move(list);
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
    last_action = actions.empty() ? 0 : actions.back().at;
    ctx.common.MK = 2;
    float code = mode == 4 ? 8 : 9, arg = 0;
    frame_service(ctx, code, arg);
  }

  // The commands that moved the list (not the opening one, nor the marks kept at the end).
  std::vector<std::string> moves() const {
    std::vector<std::string> list;
    for (const std::string& c : provider.commands)
      if (c.rfind("INIT", 0) != 0 && c != "SAVE") list.push_back(c);
    return list;
  }
  // The lines the list showed while the field waited.
  std::vector<std::string> lines() const {
    std::vector<std::string> list;
    for (int row = kListRow; row < kListRow + kLines; ++row)
      list.push_back(seen.at(size_t(row - 1)).substr(kListCol - 1, 10));
    return list;
  }
  static std::vector<std::string> lines_from(int top) {
    std::vector<std::string> list;
    for (int n = top; n < top + kLines; ++n) list.push_back(entry_text(n));
    return list;
  }
  // The first scan line of the bar's track filled with the slider's colour; -1 when none is.
  int slider_top() {
    for (int y = 14 * kListRow; y < 14 * (kListRow + kLines - 1); ++y)
      if (pixel(kBarLeftX, y) == kSliderFill) return y;
    return -1;
  }
  // Where the slider's fill begins when the list shows entry top first (inside the slider's
  // two-line top edge; 2.8 pixels per entry on this track).
  static int slider_fill_for(int top) {
    return int(std::lround(14 * kListRow + 2.8 * (top - 1))) + 2;
  }

  FakeScrollList provider;
  std::vector<Action> actions;
  double elapsed = 0, last_action = 0;
  std::vector<std::string> seen;
  int seen_slider = -1;
  std::string snap_name;  // the snapshot of the waiting screen, when one is asked for
};

struct BarCase {
  const char* what;
  int top;
  std::vector<FieldScrollTest::Action> actions;
  std::vector<std::string> commands;
  int top_out;
  int slider_fill = 0;  // where the slider's fill begins; 0: where entry top_out puts it
};

TEST_F(FieldScrollTest, ScrollBarClicksMoveTheList) {
  auto twice = [](int y) {
    auto a = FieldScrollTest::click(0.2, kBarX, y), b = FieldScrollTest::click(0.6, kBarX, y);
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<BarCase> cases = {
      {"up arrow", 5, click(0.2, kBarX, kUpArrowY), {"SCRU1"}, 4},
      {"up arrow at the first entry", 1, click(0.2, kBarX, kUpArrowY), {}, 1},
      {"down arrow", 1, click(0.2, kBarX, kDownArrowY), {"SCRD1"}, 2},
      {"down arrow at the last window", 15, click(0.2, kBarX, kDownArrowY), {}, 15},
      {"two clicks, two lines", 1, twice(kDownArrowY), {"SCRD1", "SCRD1"}, 3},
      {"an arrow held scrolls one line only",
       1,
       {press(0.2, kBarX, kDownArrowY), release(1.5)},
       {"SCRD1"},
       2},
      {"track below the slider", 1, click(0.2, kBarX, 150), {"SCRDP"}, 4},
      {"track above the slider", 10, click(0.2, kBarX, 120), {"SCRUP"}, 7},
      {"track above the slider near the top", 2, click(0.2, kBarX, 112), {"SCRUP"}, 1},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    snap_name = std::string("field_scroll_") + c.what;
    std::replace(snap_name.begin(), snap_name.end(), ' ', '_');
    provider.commands.clear();
    provider.providers.clear();
    run(2, c.top, c.actions);
    EXPECT_EQ(moves(), c.commands);
    EXPECT_EQ(provider.providers.front(), 991);
    EXPECT_EQ(ctx.common.engine.TopLine, c.top_out);
    EXPECT_EQ(lines(), lines_from(c.top_out));
    EXPECT_EQ(seen_slider, slider_fill_for(c.top_out));
    // A click on the bar scrolls the list and nothing else: the field goes on and ends with
    // ESC when the input ends, its value unchanged.
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::Esc);
    EXPECT_EQ(ctx.common.request.FieldValue, 0);
    machine.set_input_ended(false);
    elapsed = 0;
  }
}

TEST_F(FieldScrollTest, DraggedSliderMovesTheListLineByLine) {
  // The slider of a list at entry 1 spans scan lines 112 .. 127; 14 pixels are 5 entries.
  const std::vector<BarCase> cases = {
      {"down in two steps",
       1,
       {press(0.2, kBarX, 120), move(0.4, kBarX, 134), move(0.6, kBarX, 148), release(0.8)},
       {"PUSD 5", "PUSD 5"},
       11},
      {"down and back up",
       1,
       {press(0.2, kBarX, 120), move(0.4, kBarX, 148), move(0.6, kBarX, 134), release(0.8)},
       {"PUSD 10", "PUSU 5"},
       6},
      {"past the end stops at the last window",
       1,
       {press(0.2, kBarX, 120), move(0.4, kBarX, 300), release(0.8)},
       {"PUSD 14"},
       15,
       154},  // the slider rests on the track's bottom
      {"past the start stops at the first entry",
       11,
       {press(0.2, kBarX, 148), move(0.4, kBarX, 20), release(0.8)},
       {"PUSU 10"},
       1},
      {"pressed and released without motion", 6, click(0.2, kBarX, 130), {}, 6},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    snap_name = std::string("field_scroll_") + c.what;
    std::replace(snap_name.begin(), snap_name.end(), ' ', '_');
    provider.commands.clear();
    run(2, c.top, c.actions);
    EXPECT_EQ(moves(), c.commands);
    EXPECT_EQ(ctx.common.engine.TopLine, c.top_out);
    EXPECT_EQ(lines(), lines_from(c.top_out));
    EXPECT_EQ(seen_slider, c.slider_fill != 0 ? c.slider_fill : slider_fill_for(c.top_out));
    EXPECT_EQ(ctx.common.ExitKeyClass, ExitKeyClass::Esc);
    machine.set_input_ended(false);
    elapsed = 0;
  }
}

TEST_F(FieldScrollTest, TabletPenDragsTheSlider) {
  // The pen's place in tablet units for a pixel of the screen.
  auto pen = [](double at, int x, int y, uint8_t button) {
    const int tx = 2420 + int(std::lround(x * 1000.0 / 639)),
              ty = 2420 + int(std::lround((349 - y) * 1000.0 / 349));
    return Action{at, [=](platform::Machine& m) { m.tablet().point(tx, ty, button); }};
  };
  for (auto [mode, device] : {std::pair{platform::io::TabletMode::Text, int16_t(1)},
                              std::pair{platform::io::TabletMode::Binary, int16_t(3)}}) {
    SCOPED_TRACE(device);
    machine.tablet().set_mode(mode);
    if (device == 1)
      devices::digitizer_init_ascii(machine);
    else
      devices::digitizer_init_binary(machine);
    ctx.common.pointer.PtrDevice = device;
    provider.commands.clear();
    // Pressed on the slider, then down by one and by two text rows (5 and 10 entries).
    run(2, 1,
        {pen(0, 320, 175, 0), pen(0.2, kBarX, 120, 1), pen(0.4, kBarX, 134, 1),
         pen(0.6, kBarX, 148, 1), pen(0.8, kBarX, 148, 0)});
    EXPECT_EQ(moves(), (std::vector<std::string>{"PUSD 5", "PUSD 5"}));
    EXPECT_EQ(ctx.common.engine.TopLine, 11);
    EXPECT_EQ(lines(), lines_from(11));
    EXPECT_EQ(seen_slider, slider_fill_for(11));
    machine.set_input_ended(false);
    elapsed = 0;
  }
}

TEST_F(FieldScrollTest, HeldButtonAtTheFirstOrLastLineScrollsAfterTheRepeatDelay) {
  const int first_line_y = 14 * (kListRow - 1) + 5, last_line_y = 14 * (kListRow + kLines - 2) + 5;
  const int fifth_line_y = last_line_y - 14, second_line_y = first_line_y + 14;
  const std::vector<BarCase> cases = {
      {"held at the last line",
       1,
       {press(0.2, kItemX, fifth_line_y), move(0.4, kItemX, last_line_y), release(1.2)},
       {"SCRD1", "SCRD1"},
       3},
      {"held at the first line",
       10,
       {press(0.2, kItemX, second_line_y), move(0.4, kItemX, first_line_y), release(1.2)},
       {"SCRU1", "SCRU1"},
       8},
      {"released within the delay",
       1,
       {press(0.2, kItemX, fifth_line_y), move(0.4, kItemX, last_line_y), release(0.55)},
       {},
       1},
      {"held at the end of the list",
       15,
       {press(0.2, kItemX, fifth_line_y), move(0.4, kItemX, last_line_y), release(1.2)},
       {},
       15},
      {"held on a middle line", 1, {press(0.2, kItemX, fifth_line_y), release(1.2)}, {}, 1},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    snap_name = std::string("field_scroll_") + c.what;
    std::replace(snap_name.begin(), snap_name.end(), ' ', '_');
    provider.commands.clear();
    run(4, c.top, c.actions);
    EXPECT_EQ(moves(), c.commands);
    EXPECT_EQ(ctx.common.engine.TopLine, c.top_out);
    // The lit and marked keys and the pointer cover parts of the lines: their numbers show.
    std::vector<std::string> numbers, expected;
    for (size_t i = 0; i < kLines; ++i) {
      numbers.push_back(lines()[i].substr(7, 2));
      expected.push_back(lines_from(c.top_out)[i].substr(7, 2));
    }
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(seen_slider, slider_fill_for(c.top_out));
    machine.set_input_ended(false);
    elapsed = 0;
  }
}

}  // namespace
}  // namespace screenui::testing
