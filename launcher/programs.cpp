#include "launcher/programs.h"

namespace launcher {

void register_programs(platform::shell::ProgramRegistry& registry) { (void)registry; }

}  // namespace launcher
