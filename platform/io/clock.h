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
  // Throws std::invalid_argument with a message for a malformed or impossible start.
  void start(const std::optional<std::string>& start, bool follow_host);
  // True for "YYYY-MM-DD HH:MM:SS" naming a real date and time from 1980 to 2099.
  static bool valid_start(const std::string& text);

  // Ticks since midnight (the BIOS data area count at 0040:006Ch), and the midnight flag at
  // 0040:0070h: set when the count rolls over, cleared by the BIOS time-of-day read.
  uint32_t ticks() const;
  bool midnight_flag() const;
  void clear_midnight_flag();

  DateTime now() const;
  int weekday() const;  // 0 = Sunday
  // Lets virtual time pass (seconds may be fractional).
  void advance(double seconds);
  void advance_ticks(uint32_t ticks);

 private:
  // Time is counted in units of 1/1,573,040 s: a second is 1,573,040 units and a tick exactly
  // 86,400, so ticks and seconds both stay exact integers.
  static constexpr int64_t kUnitsPerSecond = kTicksPerDay;
  static constexpr int64_t kUnitsPerTick = 86400;
  static constexpr int64_t kUnitsPerDay = kUnitsPerSecond * 86400;
  int64_t units() const;  // since 1980-01-01 00:00:00, host time included when following it
  void observe() const;   // notices a passed midnight
  int64_t start_units_ = 0;
  int64_t advanced_units_ = 0;
  int64_t host_anchor_ns_ = 0;  // host steady time at start (follow_host)
  bool follow_host_ = false;
  mutable bool midnight_ = false;
  mutable int64_t last_day_ = 0;
};

}  // namespace platform::io
