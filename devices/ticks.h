// Timer ticks: the BIOS count at 0040:006Ch (about 18.2 a second, reset at midnight) and the
// waits built on it.
#pragma once

#include <cstdint>

namespace platform {
class Machine;
}

namespace devices {

// Waits n timer ticks (the low 16 bits of n, 0 to 65,535). A wait may run across midnight,
// when the count starts again from 0. It lets the front end work while it waits, and ends
// early only when no time can pass any more (the input has ended and the clock stands still).
void wait_ticks(platform::Machine& m, const int16_t& n);

// The same wait with the count taken by value (the digitizer's pause).
void pause_ticks(platform::Machine& m, uint16_t n);

// The BIOS tick count as its high and low 16-bit halves (each half as its bit pattern; a
// 32-bit caller that wants the count combines high * 65,536 + (low and FFFFh)).
void read_tick_count(platform::Machine& m, int16_t& high, int16_t& low);

}  // namespace devices
