#include "platform/machine.h"

namespace platform {

// Wires this area's devices into the machine.
void Machine::init_windows() {
  windows_.set_windows_directory(config_.windows_directory);
}

}  // namespace platform
