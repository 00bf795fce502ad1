#include "platform/machine.h"

namespace platform {

// Wires this area's devices into the machine: the adapter's ports and memory windows, the
// BIOS data area and the video ROM with the fonts; starts in text mode 03h.
void Machine::init_video() {
  bios_.attach();
}

}  // namespace platform
