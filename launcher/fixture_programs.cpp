/*
 * Hands one registry to the registration functions of the screenui, projshell and masklib tests in
 * turn. The first also receives a factory that makes a new projshell::RecordHooks on each call, so
 * the two libraries are joined here.
 */
#include "launcher/programs.h"
#include "masklib/tests/masktest/masktest.h"
#include "projshell/records.h"
#include "projshell/tests/menutest/batch_calculation.h"
#include "projshell/tests/menutest/menutest.h"
#include "projshell/tests/menutest/text_and_library.h"
#include "screenui/tests/feldtest/feldtest.h"

namespace launcher {

void register_fixture_programs(platform::shell::ProgramRegistry& registry) {
  screenui::testing::register_feldtest(registry,
                                       [] { return std::make_unique<projshell::RecordHooks>(); });
  projshell::testing::register_menutest(registry);
  projshell::testing::register_batch_calculation(registry);
  projshell::testing::register_text_and_library(registry);
  masklib::testing::register_masktest(registry);
}

}  // namespace launcher
