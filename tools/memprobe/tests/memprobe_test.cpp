/*
 * Runs the memory probe in a hand-built context with a TempDir mapped as a drive, then checks the
 * exit code and the report from the host side.
 */
#include "tools/memprobe/memprobe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace tools::memprobe {
namespace {

int run(platform::Machine& machine) {
  platform::shell::ProgramContext context{machine, "C:\\QUENSAL.EXE", "QUENSAL", ""};
  return main(context);
}

TEST(Memprobe, WritesBaseAndFreeMemoryAsTwoCrLfLines) {
  struct Case {
    uint16_t base_kb;
    uint32_t free;
    const char* report;
  };
  // Base memory is converted from kilobytes, 640 * 1024 = 655360, while free memory is already in
  // bytes.
  const Case cases[] = {
      {640, 600000, "655360\r\n600000\r\n"},
      {512, 400000, "524288\r\n400000\r\n"},
      {640, 0, "655360\r\n0\r\n"},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    // Longer than the new reports, so bytes left over from the old file would fail the comparison.
    dir.write("MEMTEST.TMP", "an older and much longer report\r\n");
    platform::MachineConfig config;
    config.base_memory_kb = c.base_kb;
    config.free_memory = c.free;
    platform::Machine machine(config);
    ASSERT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    EXPECT_EQ(run(machine), 0);
    EXPECT_EQ(dir.read("MEMTEST.TMP"), c.report);
  }
}

TEST(Memprobe, FailsWhenTheReportCannotBeWritten) {
  testsupport::TempDir dir;
  platform::Machine machine;
  ASSERT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
  // The expected 255 comes from the failed close; a failed open would give 1.
  machine.dos().set_free_space_override('C', 0);
  EXPECT_EQ(run(machine), 255);
}

TEST(Memprobe, FailsWithoutWritingWhenDriveCIsMissing) {
  testsupport::TempDir dir;
  platform::Machine machine;
  ASSERT_TRUE(machine.dos().map_drive('D', dir.path()).ok());
  // D becomes the current drive, so a report written there instead of on C would show up in the
  // folder.
  machine.dos().select_drive(3);
  EXPECT_NE(run(machine), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tools::memprobe
