// The mouse driver calls of the programs: reset, and motion with the button state. The
// programs draw their own pointer (pointer.h), so the driver's position is not used.
//
// The outputs are 16-bit; a caller holding 32-bit variables sign-extends them, so "present"
// stays -1 and leftward or upward motion stays negative.
#pragma once

#include <cstdint>

namespace platform {
class Machine;
}

namespace devices {

// Driver function 0: present = 0 without a mouse, -1 with the driver installed; buttons =
// the number of buttons.
void reset_mouse(platform::Machine& m, int16_t& present, int16_t& buttons);

// Driver function 0Bh, then 03h: dx and dy the motion counts (mickeys) since the last call;
// button 0 none down, 1 the left button alone, 2 the middle button alone, 3 anything else
// (the right button, or several buttons).
void read_mouse_motion(platform::Machine& m, int16_t& dx, int16_t& dy, int16_t& button);

}  // namespace devices
