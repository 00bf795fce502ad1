#include "platform/machine.h"

namespace platform {

// Wires this area's devices into the machine.
void Machine::init_io() {}

}  // namespace platform
