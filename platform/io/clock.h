// The virtual clock: timer ticks (18.2 a second, 1,573,040 a day) and the date and time the
// programs read. It starts at host time or at a set time and advances either with host time
// (a window) or only when told to (a headless run, where waiting makes time pass at once).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::io {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  static constexpr uint32_t kTicksPerDay = 1573040;

  // start: "YYYY-MM-DD HH:MM:SS"; empty = the host's local time. follow_host: advance with
  // host time (window) rather than only through advance() (headless).
  void start(const std::optional<std::string>& start, bool follow_host);
  bool valid_start(const std::string& text) const;

  // Ticks since midnight (the BIOS data area word at 0040:006Ch), and the midnight flag at
  // 0040:0070h, which reading through bios_ticks_and_clear_midnight() clears.
  uint32_t ticks() const;
  bool midnight_flag() const;
  void clear_midnight_flag();

  DateTime now() const;
  // Lets virtual time pass (seconds may be fractional).
  void advance(double seconds);
  void advance_ticks(uint32_t ticks);

 private:
  // Implemented in clock.cpp.
  struct State;
  double virtual_seconds_ = 0;  // seconds since the start point passed on the virtual clock
  double start_seconds_ = 0;    // seconds since 1980-01-01 00:00:00 at start
  double host_anchor_ = 0;      // host steady time at start (follow_host)
  bool follow_host_ = false;
  mutable bool midnight_ = false;
  mutable int64_t last_day_ = 0;
};

}  // namespace platform::io
