// The field engine driven by the mouse: the pointer over the two passes and the continue key
// clicked while a field is edited.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/graphics.h"
#include "devices/mouse.h"
#include "platform/host/bios_keys.h"
#include "screenui/boxes.h"
#include "screenui/field_engine.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "screenui/pulldown_keys.h"
#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

using platform::io::Mouse;

class FieldPointerTest : public testing::ProgramTest {
 public:
  FieldPointerTest() {
    ctx.common.request.ValueKinds1 = ctx.common.request.ValueKinds2 = -1;
    ctx.common.pointer.PtrDevice = 2;
    ctx.common.pointer.RepeatDelay = 0.3f;
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(machine, present, buttons);
    place_pointer(320, 175);
    // One step of the user per wait of the program; with none left the input ends, which
    // leaves a waiting field as ESC does.
    machine.set_idle_handler([this] {
      machine.clock().advance_ticks(1);
      if (steps.empty()) return machine.set_input_ended(true);
      const std::function<void()> step = steps.front();
      steps.erase(steps.begin());
      step();
    });
  }

  // The pointer and the mouse at pixel (x, y), with no motion pending.
  void place_pointer(int x, int y) {
    ctx.common.pointer.PtrX = int16_t(x);
    ctx.common.pointer.PtrY = int16_t(y);
    machine.mouse().move_to(x, y);
    machine.mouse().read_motion();
  }
  void text_field() {
    FieldRequest& r = ctx.common.request;
    r.FieldRow = 5;
    r.FieldCol = 10;
    r.FieldLength = 8;
    r.FieldText = "ABC";
    r.ListMode = 0;
  }
  ExitKeyClass run(float code, int pass = 2) {
    ctx.common.MK = int16_t(pass);
    machine.set_input_ended(false);
    float c = code, arg = 0;
    frame_service(ctx, c, arg);
    return ctx.common.ExitKeyClass;
  }
  std::vector<uint8_t> planes() {
    std::vector<uint8_t> all;
    for (int p = 0; p < 4; ++p) {
      const uint8_t* plane = machine.vga().plane(p);
      all.insert(all.end(), plane, plane + 80 * 350);
    }
    return all;
  }

  std::vector<std::function<void()>> steps;
};

TEST_F(FieldPointerTest, AClickOnTheContinueKeyPassesTheWaitOfEveryDialog) {
  const int x = (78 - 1) * 8 + 4, y = (25 - 1) * 14 + 7;
  for (int dialog = 1; dialog <= 4; ++dialog) {
    SCOPED_TRACE("dialog " + std::to_string(dialog));
    place_pointer(320, 175);
    text_field();
    // The pointer goes onto the continue key, then the button is pressed and released; in
    // the third dialog a key is typed at once.
    steps = {[&] { machine.mouse().move_to(x, y); },
             [&] { machine.mouse().set_buttons(Mouse::kLeft); },
             [&] {
               machine.mouse().set_buttons(0);
               if (dialog == 3) machine.keyboard().push(platform::host::key_for_char('x'));
             }};
    EXPECT_EQ(run(8), ExitKeyClass::PgDn);
    steps.clear();
    // The wait that follows needs no input of its own.
    EXPECT_EQ(run(10), ExitKeyClass::None);
    EXPECT_EQ(machine.keyboard().size(), dialog == 3 ? 1u : 0u) << "the key typed ahead is kept";
    machine.keyboard().flush();
  }
}

TEST_F(FieldPointerTest, ThePointerLeavesNoImageBehindAfterTheTwoPasses) {
  struct Case {
    const char* what;
    int x, y;
    float input_service;  // 8: the field itself; 10: the wait at the continue key
    bool key_under_pointer = false;  // a key drawn in the draw pass where the pointer was
  };
  const Case cases[] = {{"away from the field", 320, 175, 8},
                        {"on the field", 84, 63, 8},
                        {"then the continue key, away from the field", 320, 175, 10},
                        {"then the continue key, on the field", 84, 63, 10},
                        {"a key drawn under the hidden pointer", 320, 175, 8, true},
                        {"a key drawn under the hidden pointer, the continue key", 320, 175, 10,
                         true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The draw pass of a field, then the input pass of that field or the wait at the continue
    // key (whose key is drawn with the pointer shown), accepted with Enter; with a pointer, it
    // is shown at first and moved once the input has ended.
    auto passes = [&](bool pointer) {
      machine.bios().set_mode(0x10);
      const int16_t left = 0, top = 0, right = 639, bottom = 349, colour = 5;
      devices::fill_rect(ctx.gfx(), left, top, right, bottom, colour);
      ctx.field_engine = FieldEngineStatics{};
      ctx.common.InputSource = 1;
      ctx.common.pointer.PtrDevice = pointer ? 2 : 0;
      place_pointer(c.x, c.y);
      if (pointer) show_mouse(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
      text_field();
      run(8, 1);
      if (c.key_under_pointer) {
        std::string text = "  KEY  ";
        const int16_t hotkey = 0, mode = 1, row = int16_t(c.y / 14 + 1), col = int16_t(c.x / 8);
        draw_key_raised(ctx, hotkey, mode, row, col, text);
      }
      steps = {[&] { machine.keyboard().push({0x1C, 0x0D}); }};
      EXPECT_EQ(run(c.input_service), ExitKeyClass::None);
      if (pointer) {
        ctx.common.pointer.PtrX = int16_t(c.x + 40);
        ctx.common.pointer.PtrY = int16_t(c.y + 30);
        track_pointer(ctx);
        pointer_io::remove(ctx);
      }
      return planes();
    };
    const std::vector<uint8_t> without = passes(false);
    EXPECT_TRUE(passes(true) == without);
  }
}

TEST_F(FieldPointerTest, AYesNoQuestionAnswersOneOrZeroWhereverThePointerRests) {
  // The question at row 14, column 68 (its JA key at column 71 of row 14, NEIN below). The key
  // table still holds a dialog's five option keys (rows 10 to 12, values 0 to 4) and that
  // dialog's own layout, and the pointer rests on its fourth key (column 55, row 10) unless a
  // case moves it.
  const platform::io::Key enter{0x1C, 0x0D}, pgdn{0x51, 0};
  auto cell = [](int col, int row) { return std::pair<int, int>{(col - 1) * 8 + 4, (row - 1) * 14 + 7}; };
  struct Case {
    const char* what;
    float value;
    std::vector<platform::io::Key> keys;
    std::pair<int, int> moved_to;  // {0, 0}: the pointer stays where it rests
    float value_out;
    const char* text_out;
    ExitKeyClass exit;
  } cases[] = {
      {"N typed", 1, {platform::host::key_for_char('N'), enter}, {0, 0}, 0, "N", ExitKeyClass::None},
      {"J typed", 0, {platform::host::key_for_char('J'), enter}, {0, 0}, 1, "J", ExitKeyClass::None},
      {"a proposal that is no answer, taken", 4, {enter}, {0, 0}, 1, "J", ExitKeyClass::None},
      {"a proposal that is no answer, left", 3, {pgdn}, {0, 0}, 1, "J", ExitKeyClass::PgDn},
      {"the pointer moved onto NEIN", 1, {enter}, cell(73, 15), 0, "N", ExitKeyClass::None},
      {"N typed, the pointer moved onto JA", 0,
       {platform::host::key_for_char('N'), enter}, cell(73, 14), 0, "N", ExitKeyClass::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PulldownKeyTable& k = ctx.common.keys;
    for (int i = 1; i <= 5; ++i) {
      k.KeyText[size_t(i)] = std::string(23, 'A' + char(i));
      k.KeyValue[size_t(i)] = float(i - 1);
      k.KeyCol[size_t(i)] = i <= 3 ? 11 : 50;
      k.KeyRow[size_t(i)] = int16_t(i <= 3 ? 9 + i : 6 + i);
    }
    const auto [x, y] = cell(55, 10);
    place_pointer(x, y);
    pointer_to_cell(ctx);
    FieldRequest& r = ctx.common.request;
    r.FieldRow = 14;
    r.FieldCol = 68;
    r.FieldFormat = "#";
    r.FieldValue = c.value;
    r.YesNo = 1;
    r.OwnLayout = 1;
    r.ItemCount = 5;
    ctx.common.InputSource = 1;
    steps.clear();
    if (c.moved_to.first != 0) {
      const auto [mx, my] = c.moved_to;
      steps.push_back([this, mx, my] { machine.mouse().move_to(mx, my); });
      steps.push_back([] {});
    }
    for (const platform::io::Key& key : c.keys)
      steps.push_back([this, key] { machine.keyboard().push(key); });
    EXPECT_EQ(run(9), c.exit);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(r.FieldValue, c.value_out);
    EXPECT_EQ(r.FieldText, c.text_out);
    EXPECT_EQ(cells(14, 68, 68), c.text_out);
  }
}

}  // namespace
}  // namespace screenui
