/*
 * Hands the mouse driver's reset and motion results to the caller's variables, reducing the button
 * state to one code.
 */
#include "devices/mouse.h"

#include "platform/machine.h"

namespace devices {

void reset_mouse(platform::Machine& m, int16_t& present, int16_t& buttons) {
  const platform::io::Mouse::ResetResult r = m.mouse().reset();
  present = int16_t(r.status);  // FFFFh reads as -1
  buttons = int16_t(r.buttons);
}

void read_mouse_motion(platform::Machine& m, int16_t& dx, int16_t& dy, int16_t& button) {
  using platform::io::Mouse;
  const Mouse::Motion motion = m.mouse().read_motion();
  dx = motion.dx;
  dy = motion.dy;
  // Compares the whole state, so left and middle held together match neither case and give 3.
  switch (m.mouse().status().buttons) {
    case 0:
      button = 0;
      break;
    case Mouse::kLeft:
      button = 1;
      break;
    case Mouse::kMiddle:
      button = 2;
      break;
    default:
      button = 3;
      break;
  }
}

}  // namespace devices
