// The registry of every DOS program the virtual PC knows by name.
#pragma once

#include "platform/shell/program.h"

namespace launcher {

// Registers the system's programs and the stand-ins for the outside programs it starts.
void register_programs(platform::shell::ProgramRegistry& registry);

// Registers the small test programs the libraries are tried with (FELDTEST and its kin). Only
// the test launcher korvine-pc-test and the tests call it; korvine-pc never knows them.
void register_fixture_programs(platform::shell::ProgramRegistry& registry);

}  // namespace launcher
