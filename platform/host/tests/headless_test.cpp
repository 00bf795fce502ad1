#include "platform/host/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/snapshot.h"
#include "platform/host/stop.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace platform::host {
namespace {

HeadlessOptions named(const char* program, const std::filesystem::path& snap_dir) {
  HeadlessOptions o;
  o.snap_dir = snap_dir;
  o.program_name = [program] { return std::string(program); };
  return o;
}

// A clock that starts in the afternoon: the waits here count ticks on, and a run started just
// before midnight would see the count roll over.
MachineConfig afternoon() {
  MachineConfig config;
  config.clock = "1995-03-07 14:05:09";
  return config;
}

std::vector<Step> script(const char* text) {
  KeyScript s = parse_key_script(text);
  EXPECT_TRUE(s.ok()) << s.errors.front();
  return s.steps;
}

// A dialog that empties the keyboard buffer before every read still gets every step, one at
// each wait; a click is pressed for one wait and released at the next.
TEST(Headless, EveryStepArrivesAtTheNextWait) {
  Machine m;
  HeadlessRunner runner(m, script("type ab\n"
                                  "key Enter\n"
                                  "snap skipped\n"
                                  "key Alt+D\n"
                                  "click left 100 50\n"
                                  "key F10\n"));
  std::vector<uint16_t> got;
  for (int i = 0; i < 4; ++i) {
    m.keyboard().flush();
    got.push_back(m.bios().keyboard_read().word());
  }
  EXPECT_EQ(got, (std::vector<uint16_t>{0x1E61, 0x3062, 0x1C0D, 0x2000}));
  m.idle();
  io::Mouse::Status pressed = m.mouse().status();
  EXPECT_EQ(pressed.buttons, io::Mouse::kLeft);
  EXPECT_EQ(pressed.x, 100);
  EXPECT_EQ(pressed.y, 50);
  m.idle();
  EXPECT_EQ(m.mouse().status().buttons, 0);
  m.keyboard().flush();
  EXPECT_EQ(m.bios().keyboard_read().word(), 0x4400);
  EXPECT_TRUE(runner.script_used_up());
}

// Keys still in the buffer mean the program waits for time, not input: nothing is delivered.
TEST(Headless, NothingIsDeliveredWhileKeysWait) {
  Machine m;
  HeadlessRunner runner(m, script("type xyz"));
  m.idle();
  for (int i = 0; i < 10; ++i) m.idle();
  EXPECT_EQ(m.keyboard().size(), 1u);
  EXPECT_EQ(runner.steps_done(), 0u);
}

// A wait lets its time pass at once: a minute of virtual time, no real time.
TEST(Headless, WaitAdvancesTheVirtualClock) {
  Machine m(afternoon());
  HeadlessRunner runner(m, script("wait 60\nkey Esc"));
  const uint32_t ticks = m.clock().ticks();
  m.keyboard().flush();
  EXPECT_EQ(m.bios().keyboard_read().word(), 0x011B);
  EXPECT_GE(runner.virtual_seconds(), 60.0);
  EXPECT_LT(runner.virtual_seconds(), 61.0);
  const uint32_t passed = m.clock().ticks() - ticks;
  EXPECT_GE(passed, 1092u);  // 60 s at 18.2 ticks a second
  EXPECT_LT(passed, 1112u);
}

// The text of an expect may appear a while later; the run waits for it in virtual time, and
// fails (with a final snapshot) when it does not come within 10 seconds.
TEST(Headless, ExpectWaitsForTheTextThenFails) {
  testsupport::TempDir dir;
  Machine m;
  m.bios().set_mode(0x10);
  HeadlessRunner runner(m, script("expect \"FERTIG\"\nkey Enter\nexpect \"NIE\"\n"),
                        named("DEMO", dir.path()));
  // The program shows its text after 3 virtual seconds and polls the keyboard meanwhile.
  bool shown = false;
  while (m.keyboard().empty()) {
    m.idle();
    if (!shown && runner.virtual_seconds() > 3) {
      for (char c : std::string("FERTIG")) m.bios().teletype(uint8_t(c), 15);
      shown = true;
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(m.keyboard().pop()->word(), 0x1C0D);
  const double before = runner.virtual_seconds();
  try {
    for (int i = 0; i < 100000; ++i) m.idle();
    FAIL() << "the expect did not fail";
  } catch (const ExpectFailed& e) {
    EXPECT_EQ(e.exit_code(), kExitExpectFailed);
    EXPECT_STREQ(e.what(),
                 "key script line 3: the text \"NIE\" did not appear on the screen of DEMO "
                 "within 10 virtual seconds");
  }
  EXPECT_NEAR(runner.virtual_seconds() - before, 10.0, 0.2);
  EXPECT_EQ(dir.read("final.txt").substr(0, 7), "FERTIG\n");
}

class WaitingProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.dos().map_drive('C', dir.path()).ok());
    dir.write("WAITER.COM", "KORVINE-PC PROGRAM WAITER\r\n");
    // Reads keys until Esc; after Esc it pauses 3 seconds (the picture unchanged) and ends 7.
    m.programs().add("WAITER", [](shell::ProgramContext& c) {
      Machine& mm = c.machine;
      while (mm.bios().keyboard_read().ascii != 0x1B) {
      }
      const uint32_t until = mm.clock().ticks() + 55;
      while (mm.clock().ticks() < until) mm.idle();
      return 7;
    });
  }
  testsupport::TempDir dir;
  Machine m{afternoon()};
};

// A script used up while the program waits for a key ends the run (kExitScriptEnded), a
// message naming the program and a final snapshot; the exception unwinds through exec.
TEST_F(WaitingProgram, UsedUpScriptStopsTheRun) {
  HeadlessRunner runner(m, script("type abc\nsnap middle"), named("WAITER", dir.path()));
  try {
    m.exec("C:\\WAITER.COM", "");
    FAIL() << "the run did not stop";
  } catch (const RunStopped& e) {
    EXPECT_EQ(e.exit_code(), kExitScriptEnded);
    EXPECT_STREQ(e.what(), "the key script is used up and WAITER waits for input");
  }
  EXPECT_EQ(m.exec_depth(), 0);
  EXPECT_TRUE(dir.exists("middle.png"));
  EXPECT_TRUE(dir.exists("final.txt"));
  EXPECT_EQ(dir.read("final.png").substr(1, 3), "PNG");
  EXPECT_LT(runner.virtual_seconds(), 10.0);
}

// A pause after the last key is not a wait for input: the program runs to its end.
TEST_F(WaitingProgram, PauseAfterTheLastStepRunsToTheEnd) {
  HeadlessRunner runner(m, script("type x\nkey Esc"));
  auto r = m.exec("C:\\WAITER.COM", "");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value, 7);
}

// A program that redraws every second while it waits (a clock on the screen) still ends once
// the script is used up: the picture never stands still, so a fixed limit ends the run.
TEST_F(WaitingProgram, TickingPictureStillEndsTheRun) {
  m.programs().add("TICKER", [](shell::ProgramContext& c) {
    Machine& mm = c.machine;
    uint8_t n = 0;
    for (;;) {
      mm.memory().write(0xA0000, ++n);  // the clock's pixels change
      const uint32_t until = mm.clock().ticks() + 18;
      while (mm.clock().ticks() < until) mm.idle();
    }
    return 0;
  });
  dir.write("TICKER.COM", "KORVINE-PC PROGRAM TICKER\r\n");
  HeadlessRunner runner(m, script("wait 1"), named("TICKER", dir.path()));
  try {
    m.exec("C:\\TICKER.COM", "");
    FAIL() << "the run did not stop";
  } catch (const RunStopped& e) {
    EXPECT_EQ(e.exit_code(), kExitScriptEnded);
  }
  EXPECT_LT(runner.virtual_seconds(), 40.0);
}

}  // namespace
}  // namespace platform::host
