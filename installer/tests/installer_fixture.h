// An installer run on a machine with C: (empty) and D: (the medium, current) mapped onto
// temporary folders, the screen in mode 10h with distinct colours, the probe QUENSAL registered
// and a key script fed headless.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "installer/installer_state.h"
#include "platform/host/headless.h"
#include "platform/host/key_script.h"
#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tools/memprobe/memprobe.h"

namespace installer::testing {

inline platform::MachineConfig test_config(uint32_t free_memory) {
  platform::MachineConfig config;
  config.clock = "1995-03-07 14:05:09";
  config.free_memory = free_memory;
  return config;
}

class InstallerTest : public ::testing::Test {
 public:
  static constexpr int16_t kColours[20] = {0,  0,  7,  1, 3,  5, 6, 0, 7,  8,
                                           15, 15, 15, 1, 14, 2, 3, 0, 15, 4};

  explicit InstallerTest(uint32_t free_memory = 600000)
      : machine(test_config(free_memory)), in(std::make_unique<Installer>(machine)) {
    dir.mkdir("c");
    dir.mkdir("d");
    machine.dos().map_drive('C', dir.path() / "c");
    machine.dos().map_drive('D', dir.path() / "d");
    machine.dos().select_drive(3);
    machine.programs().add("QUENSAL", tools::memprobe::main);
    machine.bios().set_mode(0x10);
    auto& sc = in->ui.common;
    for (size_t k = 1; k <= 19; ++k) sc.ColourTable[k] = kColours[k];
    sc.pointer.PtrXMax = 639;
    sc.pointer.PtrYMax = 349;
    sc.pointer.TextRows = 25;
    sc.InputSource = 1;
  }

  // Feeds this key script to every later wait for input.
  void keys(const std::string& script) {
    platform::host::KeyScript parsed = platform::host::parse_key_script(script);
    ASSERT_TRUE(parsed.ok());
    runner.reset();
    runner = std::make_unique<platform::host::HeadlessRunner>(machine, parsed.steps);
  }

  std::string screen() {
    std::string all;
    for (const std::string& line : platform::host::screen_text(machine)) all += line + "\n";
    return all;
  }

  testsupport::TempDir dir;
  platform::Machine machine;
  std::unique_ptr<Installer> in;
  std::unique_ptr<platform::host::HeadlessRunner> runner;
};

}  // namespace installer::testing
