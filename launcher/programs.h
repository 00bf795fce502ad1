// The registry of every DOS program the virtual PC knows by name.
#pragma once

#include "platform/shell/program.h"

namespace launcher {

// Registers the system's programs and the stand-ins for the outside programs it starts.
void register_programs(platform::shell::ProgramRegistry& registry);

}  // namespace launcher
