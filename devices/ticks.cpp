#include "devices/ticks.h"

#include "platform/machine.h"

namespace devices {
namespace {

constexpr uint16_t kDataArea = 0x40;
constexpr uint16_t kTickCount = 0x6C, kMidnightFlag = 0x70;
// The count rolls over after this many ticks.
constexpr uint32_t kTicksPerDay = platform::io::Clock::kTicksPerDay;

uint32_t tick_count(platform::Machine& m) {
  const platform::MemoryBus& mem = m.memory();
  return uint32_t(mem.peek16(kDataArea, kTickCount)) |
         uint32_t(mem.peek16(kDataArea, kTickCount + 2)) << 16;
}

uint8_t midnight_flag(platform::Machine& m) {
  return m.memory().peek(kDataArea, kMidnightFlag);
}

}  // namespace

void pause_ticks(platform::Machine& m, uint16_t n) {
  if (n == 0) return;
  const uint32_t start = tick_count(m);
  const uint8_t start_flag = midnight_flag(m);
  uint32_t target = start + n;
  const bool across_midnight = target >= kTicksPerDay;
  if (across_midnight) target -= kTicksPerDay;

  // A midnight shows as the flag rising or as the count going back; the count catches it
  // also when the flag was still set from an earlier midnight.
  bool midnight = false;
  uint32_t last = start;
  for (;;) {
    const uint32_t now = tick_count(m);
    if (midnight_flag(m) > start_flag || now < last) midnight = true;
    last = now;
    if (across_midnight) {
      if (midnight && now >= target) return;
    } else if (midnight || now >= target) {
      return;  // a midnight the wait did not expect ends it too
    }
    m.idle();
    if (m.input_ended() && tick_count(m) == now) return;  // the clock stands still for good
  }
}

void wait_ticks(platform::Machine& m, const int16_t& n) {
  pause_ticks(m, uint16_t(n));
}

void read_tick_count(platform::Machine& m, int16_t& high, int16_t& low) {
  const uint32_t count = tick_count(m);
  high = int16_t(uint16_t(count >> 16));
  low = int16_t(uint16_t(count));
}

}  // namespace devices
