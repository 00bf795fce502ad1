#include "devices/ticks.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace devices {
namespace {

constexpr uint32_t kDay = platform::io::Clock::kTicksPerDay;  // 1,573,040

class TicksTest : public ::testing::Test {
 public:
  // A machine whose clock stands at tick t (the midnight flag set when flag is true), and
  // whose front end lets step ticks pass at every wait.
  void start_at(uint32_t t, bool flag, uint32_t step) {
    m.clock().start(std::string("2024-03-01 00:00:00"), false);
    if (flag) m.clock().advance_ticks(kDay);  // a midnight nobody has acknowledged
    m.clock().advance_ticks(t);
    ASSERT_EQ(m.clock().ticks(), t);
    ASSERT_EQ(m.clock().midnight_flag(), flag);
    passed = 0;
    m.set_idle_handler([this, step] {
      m.clock().advance_ticks(step);
      passed += step;
    });
  }

  platform::Machine m;
  uint32_t passed = 0;  // ticks let pass by the waits
};

TEST_F(TicksTest, WaitsTheCountAlsoAcrossMidnight) {
  struct Case {
    const char* name;
    uint32_t start;
    int16_t n;
    bool flag_set;
    uint32_t step;
    uint32_t end, passed;
  } cases[] = {
      {"no wait", 1000, 0, false, 1, 1000, 0},
      {"plain wait", 1000, 20, false, 1, 1020, 20},
      {"across midnight", kDay - 10, 20, false, 1, 10, 20},
      {"ends at the last tick of the day", kDay - 30, 29, false, 1, kDay - 1, 29},
      {"ends just before midnight, not after it", kDay - 570, 20, false, 1, kDay - 550, 20},
      {"midnight flag left set", kDay - 10, 20, true, 1, 10, 20},
      {"an unexpected midnight ends the wait", kDay - 40, 30, false, 100, 60, 100},
      {"count taken as 16 bits without sign", 0, -1, false, 1000, 66000, 66000},
  };
  for (const Case& c : cases) {
    start_at(c.start, c.flag_set, c.step);
    wait_ticks(m, c.n);
    EXPECT_EQ(m.clock().ticks(), c.end) << c.name;
    EXPECT_EQ(passed, c.passed) << c.name;
  }
}

TEST_F(TicksTest, AWaitEndsWhenTimeCannotPass) {
  m.clock().start(std::string("2024-03-01 12:00:00"), false);
  const uint32_t before = m.clock().ticks();
  wait_ticks(m, int16_t(100));  // no front end: nothing advances the clock
  EXPECT_EQ(m.clock().ticks(), before);

  // Input that has ended does not cut a wait short while the clock still runs.
  m.set_idle_handler([this] {
    m.set_input_ended(true);
    m.clock().advance_ticks(1);
  });
  wait_ticks(m, int16_t(100));
  EXPECT_EQ(m.clock().ticks(), before + 100);
}

TEST_F(TicksTest, ReadTickCountSplitsTheCount) {
  struct Case {
    uint32_t ticks;
    int16_t high, low;
  } cases[] = {
      {0, 0, 0},
      {0x12345, 1, 0x2345},
      {0x18000, 1, int16_t(0x8000)},  // the low half as its bit pattern
      {kDay - 1, 0x18, 0x00AF},
  };
  for (const Case& c : cases) {
    start_at(c.ticks, false, 1);
    int16_t high = -1, low = -1;
    read_tick_count(m, high, low);
    EXPECT_EQ(high, c.high) << c.ticks;
    EXPECT_EQ(low, c.low) << c.ticks;
  }
}

}  // namespace
}  // namespace devices
