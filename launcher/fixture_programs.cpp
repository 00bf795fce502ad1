#include "launcher/programs.h"
#include "screenui/tests/feldtest/feldtest.h"

namespace launcher {

void register_fixture_programs(platform::shell::ProgramRegistry& registry) {
  screenui::testing::register_feldtest(registry);
}

}  // namespace launcher
