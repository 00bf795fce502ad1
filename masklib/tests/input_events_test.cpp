#include "masklib/input_events.h"

#include <gtest/gtest.h>

#include "devices/tablet.h"
#include "masklib/field_input.h"
#include "masklib/input_wait.h"
#include "masklib/program_info.h"
#include "masklib/tests/editor_fixture.h"
#include "masklib/text_routines.h"

namespace masklib::testing {
namespace {

// Tablet units that the library turns into the pixel (x, y) of the standard screen.
int tablet_x(int x) {
  int tx = 2420 + x * 1000 / 639;
  while (int(double(tx - 2420) * 639 / 1000.0) < x) ++tx;
  return tx;
}
int tablet_y(int y) {
  int ty = 2420 + (349 - y) * 1000 / 349;
  while (int(349 - double(ty - 2420) * 349 / 1000.0) > y) ++ty;
  while (ty > 2420 && int(349 - double(ty - 1 - 2420) * 349 / 1000.0) <= y) --ty;
  return ty;
}

// The pointing device of a test: the mouse or the tablet in one of its protocols, moved and
// pressed at virtual times.
class PointerTest : public EditorTest, public ::testing::WithParamInterface<PointerDevice> {
 public:
  PointerTest() { use(GetParam()); }
  explicit PointerTest(PointerDevice d) { use(d); }

  void use(PointerDevice d) {
    device = d;
    if (d == PointerDevice::Mouse) {
      use_mouse();
      return;
    }
    machine.tablet().set_mode(d == PointerDevice::TabletText ? platform::io::TabletMode::Text
                                                             : platform::io::TabletMode::Binary);
    if (d == PointerDevice::TabletText)
      devices::digitizer_init_ascii(machine);
    else
      devices::digitizer_init_binary(machine);
    ctx.screen.pointer_device = d;
    pen(0, 320, 175, 0);
  }
  void pen(double when, int x, int y, int button) {
    if (device == PointerDevice::Mouse) {
      at(when, [x, y](platform::Machine& m) { m.mouse().move_to(x, y); });
      at(when, [button](platform::Machine& m) {
        m.mouse().set_buttons(button ? platform::io::Mouse::kLeft : 0);
      });
      return;
    }
    const int tx = tablet_x(x), ty = tablet_y(y);
    at(when, [tx, ty, button](platform::Machine& m) { m.tablet().point(tx, ty, uint8_t(button)); });
  }
  // Pointer at the middle of a cell, pressed (button 1) or released.
  void at_cell(double when, int row, int column, int button) {
    pen(when, cell_x(column), cell_y(row), button);
  }

  struct Field {
    int32_t column, row, length;
    std::string text;
    bool number = false;
  };
  // A program that steps through its fields as the exit classes say, until one is accepted
  // (exit 0) or ESC; gives the fields' texts and the index of the accepted one.
  int run_fields(std::vector<Field>& fields, int first = 0, int limit = 30) {
    int i = first;
    for (int n = 0; n < limit; ++n) {
      Field& f = fields[size_t(i)];
      int32_t exit = -1;
      if (f.number) {
        float result = 0;
        const float value = float(runtime_value(f.text));
        const std::string format = "F" + std::to_string(f.length) + ".0";
        NUMEIN(ctx, f.column, f.row, int32_t(format.size()), format, value, 0, exit, 2, result,
               -kNoLimit, kNoLimit);
        f.text = std::to_string(int(result));
      } else {
        std::string result;
        ALFEIN(ctx, f.column, f.row, f.length, f.text, "", exit, 2, result);
        f.text = result;
      }
      exits.push_back(exit);
      if (exit == 0 || exit == 3) return i;
      i = exit == 2 ? (i + int(fields.size()) - 1) % int(fields.size())
                    : (i + 1) % int(fields.size());
    }
    return -1;
  }
  static int runtime_value(const std::string& t) {
    const size_t at = t.find_first_not_of(' ');
    return at == std::string::npos ? 0 : std::stoi(t.substr(at));
  }

  PointerDevice device = PointerDevice::Mouse;
  std::vector<int32_t> exits;
};

std::string device_name(const ::testing::TestParamInfo<PointerDevice>& info) {
  switch (info.param) {
    case PointerDevice::Mouse:
      return "Mouse";
    case PointerDevice::TabletText:
      return "TabletText";
    case PointerDevice::TabletBinary:
      return "TabletBinary";
    default:
      return "None";
  }
}

TEST_P(PointerTest, ClickOnAnotherFieldEndsTheFieldsUntilTheClickedOne) {
  std::vector<Field> fields = {
      {10, 5, 6, "EINS"}, {10, 7, 6, "ZWEI"}, {10, 9, 6, "DREI"}, {10, 11, 6, "VIER"}};
  at_cell(0.2, 11, 12, 1);
  at_cell(0.3, 11, 12, 0);
  keys(typed("X") + kEnter);
  const int accepted = run_fields(fields);
  EXPECT_EQ(accepted, 3);
  // The first field ended by the click, the next two at once, the clicked one by Enter.
  EXPECT_EQ(exits, (std::vector<int32_t>{4, 4, 4, 0}));
  EXPECT_EQ(fields[3].text, "X     ");
  EXPECT_EQ(fields[0].text, "EINS  ");
}

TEST_P(PointerTest, ShortClickOnTheFieldIsOneClickNoCopy) {
  std::vector<Field> fields = {{10, 5, 6, "EINS"}, {10, 7, 6, "ZWEI"}};
  at_cell(0.2, 5, 12, 1);
  at_cell(0.3, 5, 12, 0);  // well below 0.35 s
  keys(typed("X") + kEnter);
  const int accepted = run_fields(fields);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(ctx.screen.copy_length, 0);
  EXPECT_EQ(fields[0].text, "X     ");
}

TEST_P(PointerTest, HoldCopiesTheFieldAndReleaseOnAnotherPastesIt) {
  std::vector<Field> fields = {{10, 5, 6, "HALLO"}, {10, 7, 6, "ZWEI"}, {10, 9, 4, "DREI"}};
  at_cell(0.2, 5, 12, 1);
  at_cell(0.8, 9, 11, 1);  // carried to the third field after 0.6 s
  at_cell(1.0, 9, 11, 0);
  at(1.1, [&](platform::Machine&) { snapshot("pasted"); });
  keys(Keys{kEnter});
  const int accepted = run_fields(fields);
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(fields[2].text, "HALL");  // cut to the shorter field
  EXPECT_EQ(fields[1].text, "ZWEI  ");
  EXPECT_EQ(ctx.screen.copy_length, 6);
  EXPECT_EQ(ctx.work.copy.text.substr(0, 6), "HALLO ");
  EXPECT_EQ(beeps, 0);
}

TEST_P(PointerTest, MovingBeforeTheHoldTimeGivesNoCopy) {
  std::vector<Field> fields = {{10, 5, 6, "HALLO"}, {10, 7, 6, "ZWEI"}};
  at_cell(0.2, 5, 11, 1);
  at_cell(0.25, 5, 14, 1);  // 24 pixels away at once
  at_cell(0.9, 5, 14, 0);
  keys(Keys{kEnter});
  run_fields(fields);
  EXPECT_EQ(ctx.screen.copy_length, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, PointerTest,
                         ::testing::Values(PointerDevice::Mouse, PointerDevice::TabletText,
                                           PointerDevice::TabletBinary),
                         device_name);

class MousePointerTest : public PointerTest {
 public:
  MousePointerTest() : PointerTest(PointerDevice::Mouse) {}
};
struct Session : MousePointerTest {
  void TestBody() override {}
};

TEST_F(MousePointerTest, PasteIntoAFieldOfTheOtherKindBeepsAndPastesNothing) {
  std::vector<Field> fields = {{10, 5, 6, "HALLO"}, {10, 7, 4, "  12", true}};
  at_cell(0.2, 5, 12, 1);
  at_cell(0.8, 7, 12, 1);
  at_cell(1.0, 7, 12, 0);
  keys(Keys{kEnter});
  const int accepted = run_fields(fields);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(fields[1].text, "12");
}

TEST_F(MousePointerTest, LongCopyIsCutToTheFieldItIsPastedInto) {
  const std::string long_text(44, 'A');
  std::vector<Field> fields = {{10, 5, 44, long_text}, {10, 7, 10, ""}};
  at_cell(0.2, 5, 12, 1);
  at_cell(0.8, 7, 12, 1);
  at_cell(1.0, 7, 12, 0);
  keys(Keys{kEnter});
  run_fields(fields);
  EXPECT_EQ(fields[1].text, std::string(10, 'A'));
  EXPECT_EQ(ctx.screen.copy_length, 44);
}

TEST_F(MousePointerTest, RightButtonActsAsEnter) {
  at(0.2, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kRight); });
  at(0.3, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  int32_t exit = -1;
  std::string result;
  ALFEIN(ctx, 10, 5, 4, "ABCD", "", exit, 2, result);
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(result, "ABCD");
}

TEST(KeyLineClicks, TheKeyLineFieldsAsKeys) {
  struct Case {
    int column;
    int32_t exit;
  } cases[] = {
      {5, 0},   // F1: no help numbers, the field goes on until Enter
      {15, 3},  // ESC (the confirm dialog then ends with the input)
      {73, 5},  // PgUp
      {78, 1},  // forward by page
  };
  for (const Case& c : cases) {
    Session t;
    t.at_cell(0.2, 25, c.column, 1);
    t.at_cell(0.3, 25, c.column, 0);
    t.keys(Keys{kEnter});
    int32_t exit = -1;
    std::string result;
    ALFEIN(t.ctx, 10, 5, 4, "ABCD", "", exit, 2, result);
    EXPECT_EQ(exit, c.exit) << c.column;
  }
}

TEST_F(MousePointerTest, StatusFieldAlternatesDateAndTime) {
  ctx.screen.activity = 0;
  at_cell(0.2, 25, 65, 1);
  at_cell(0.3, 25, 65, 0);
  at(0.4, [&](platform::Machine&) {
    snapshot("status_date");
    EXPECT_EQ(ctx.screen.activity, 1);  // the date
  });
  at_cell(0.5, 25, 65, 1);
  at_cell(0.6, 25, 65, 0);
  at(0.7, [&](platform::Machine&) {
    EXPECT_EQ(ctx.screen.activity, 0);  // the time again
  });
  keys(Keys{kEnter});
  int32_t exit = -1;
  std::string result;
  ALFEIN(ctx, 10, 5, 4, "ABCD", "", exit, 2, result);
  EXPECT_EQ(exit, 0);
}

TEST_F(MousePointerTest, WaitInputEventIgnoresAButtonHeldAtItsStart) {
  machine.mouse().set_buttons(platform::io::Mouse::kLeft);
  at(0.5, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  at(0.6, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kLeft); });
  at(5.0, [](platform::Machine& m) { m.keyboard().push({0x1C, 13}); });
  wait_input_event(ctx);
  // The wait ended with the second press, long before the key.
  EXPECT_GT(elapsed, 0.55);
  EXPECT_LT(elapsed, 1.0);
}

// The program information opened by a click on the title field and closed by a click: the
// closing click, still held when the window is gone, does not count in the field again; the
// field goes on until Enter.
TEST_F(MousePointerTest, TheClickThatClosesTheProgramInformationEndsNoField) {
  std::string release = "001  ";
  release_text(ctx, release, 1);
  at_cell(0.2, 25, 40, 1);
  at_cell(0.3, 25, 40, 0);
  at_cell(0.6, 12, 40, 1);
  at_cell(0.9, 12, 40, 0);
  at(1.2, [](platform::Machine& m) { m.keyboard().push(kEnter); });
  std::vector<int32_t> exits;
  for (int n = 0; n < 4 && !machine.input_ended(); ++n) {
    int32_t exit = -1;
    std::string result;
    ALFEIN(ctx, 10, 5, 4, "ABCD", "", exit, 2, result);
    exits.push_back(exit);
  }
  // The title click's key ends the first call; the second ends with Enter.
  ASSERT_GE(exits.size(), 2u);
  EXPECT_EQ(exits[1], 0);
  EXPECT_GT(elapsed, 1.2);
}

// A title click with no choice list shown ends the field it came in as the hotkey 14h; the
// next field (another place) waits for its own input instead of ending at once.
TEST_F(MousePointerTest, ATitleClickEndsOneFieldAndTheNextWaits) {
  std::string release = "001  ";
  release_text(ctx, release, 1);
  at_cell(0.2, 25, 40, 1);
  at_cell(0.3, 25, 40, 0);
  at_cell(0.6, 12, 40, 1);
  at_cell(0.9, 12, 40, 0);
  at(1.2, [](platform::Machine& m) { m.keyboard().push(kEnter); });
  int32_t exit = -1;
  std::string result;
  ALFEIN(ctx, 10, 5, 4, "ABCD", "", exit, 2, result);
  EXPECT_EQ(exit, 4);
  EXPECT_EQ(ctx.screen.hotkey, 0x14);
  EXPECT_LT(elapsed, 1.2);
  exit = -1;
  ALFEIN(ctx, 10, 7, 4, "EFGH", "", exit, 2, result);
  EXPECT_EQ(exit, 0);
  EXPECT_GT(elapsed, 1.2);
  EXPECT_EQ(result, "EFGH");
}

TEST(TabletPositions, UnitsSpanTheScreenWithTheYAxisUp) {
  Session t;
  ScreenSettings& s = t.ctx.screen;
  s.pointer_device = PointerDevice::TabletText;
  update_pointer_position(t.ctx, 2420, 2420);
  EXPECT_EQ(s.pointer_x, 0);
  EXPECT_EQ(s.pointer_y, 349);
  update_pointer_position(t.ctx, 3420, 3420);
  EXPECT_EQ(s.pointer_x, 639);
  EXPECT_EQ(s.pointer_y, 0);
  // A pen resting after the program moved the pointer onto an entry keeps it there until it
  // moves by 5 pixels.
  update_pointer_position(t.ctx, tablet_x(100), tablet_y(100));
  s.snap_flag = 1;
  s.snap_x = 200;
  s.snap_y = 150;
  update_pointer_position(t.ctx, tablet_x(103), tablet_y(98));
  EXPECT_EQ(s.pointer_x, 200);
  EXPECT_EQ(s.pointer_y, 150);
  update_pointer_position(t.ctx, tablet_x(106), tablet_y(100));
  EXPECT_EQ(s.snap_flag, 0);
  EXPECT_EQ(s.pointer_x, 106);
  EXPECT_EQ(s.pointer_y, 100);
}

}  // namespace
}  // namespace masklib::testing
