/*
 * Sets the state of a simulated mouse directly and checks what the reset and motion routines
 * report from it. Movement adds up inside the driver until a motion read hands it over and starts
 * the count again, so the order of moves and reads decides the result.
 */
#include "devices/mouse.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace devices {
namespace {

using platform::io::Mouse;

TEST(Mouse, ResetReportsTheDriverAsMinusOne) {
  platform::Machine m;
  int16_t present = 7, buttons = 7;
  reset_mouse(m, present, buttons);
  EXPECT_EQ(present, -1);
  EXPECT_EQ(int32_t(present), -1);  // what a 32-bit caller holds after widening
  EXPECT_EQ(buttons, 2);

  m.mouse().set_present(false);
  reset_mouse(m, present, buttons);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(buttons, 0);
}

TEST(Mouse, ButtonStatesMapToFourCodes) {
  struct Case {
    uint16_t held;
    int16_t code;
  } cases[] = {
      {0, 0},
      {Mouse::kLeft, 1},
      {Mouse::kMiddle, 2},
      {Mouse::kRight, 3},
      {Mouse::kLeft | Mouse::kRight, 3},
      {Mouse::kLeft | Mouse::kMiddle, 3},
      {Mouse::kMiddle | Mouse::kRight, 3},
      {Mouse::kLeft | Mouse::kMiddle | Mouse::kRight, 3},
  };
  platform::Machine m;
  for (const Case& c : cases) {
    m.mouse().set_buttons(c.held);
    int16_t dx = 1, dy = 1, button = -1;
    read_mouse_motion(m, dx, dy, button);
    EXPECT_EQ(button, c.code) << "buttons " << c.held;
  }
}

TEST(Mouse, MotionIsSignedAndCountedSinceTheLastRead) {
  platform::Machine m;
  int16_t present = 0, buttons = 0;
  reset_mouse(m, present, buttons);
  // The two moves are summed per axis: -24 + 4 = -20 and 5 - 13 = -8. The second read gives zeros
  // because the first one used the count up.
  m.mouse().move_by(-24, 5);
  m.mouse().move_by(4, -13);
  int16_t dx = 0, dy = 0, button = 0;
  read_mouse_motion(m, dx, dy, button);
  EXPECT_EQ(dx, -20);
  EXPECT_EQ(dy, -8);
  EXPECT_EQ(int32_t(dx), -20);
  read_mouse_motion(m, dx, dy, button);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);

  // The driver's own position does not come into it.
  m.mouse().set_position(0, 0);
  read_mouse_motion(m, dx, dy, button);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

}  // namespace
}  // namespace devices
