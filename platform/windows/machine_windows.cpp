#include "platform/machine.h"

namespace platform {

// Wires this area's devices into the machine.
void Machine::init_windows() {}

}  // namespace platform
