/*
 * Keeps a simulated date and time as one integer count of units since the start of 1980, fine
 * enough that both a second and a timer tick are whole numbers of units. The count is the start
 * time plus explicit advances plus, when following the host, the steady time elapsed since start.
 * Ticks, date and weekday are all derived from that count by division, so they cannot drift apart.
 * Midnights are not signalled as they happen: observe notices a changed day when the clock is next
 * read.
 */
#include "platform/io/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace platform::io {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
constexpr int64_t days_from_civil(int64_t y, int m, int d) {
  // Years are counted from March, so the leap day comes last and the month lengths follow one
  // formula. For 1980-01-01, y becomes 1979, doy 306 and doe 138732, giving day 3652.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps day 146096, the final one
  // of a 400-year era, in year 399 rather than 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

constexpr int64_t kEpochDays = days_from_civil(1980, 1, 1);

bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be 1 to 12, as it indexes the table; parse checks it before asking for
// the day limit.
int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

int64_t host_steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Parses "YYYY-MM-DD HH:MM:SS" exactly; false for anything else.
bool parse(const std::string& t, DateTime& out) {
  if (t.size() != 19) return false;
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  for (size_t i = 0; i < 19; ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (kShape[i] == 'd' ? !digit : t[i] != kShape[i]) return false;
  }
  // Reads plain digits without checks, relying on the shape test above.
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (t[at + i] - '0');
    return v;
  };
  out.year = num(0, 4);
  out.month = num(5, 2);
  out.day = num(8, 2);
  out.hour = num(11, 2);
  out.minute = num(14, 2);
  out.second = num(17, 2);
  out.hundredths = 0;
  // The DOS date covers 1980 to 2099.
  return out.year >= 1980 && out.year <= 2099 && out.month >= 1 && out.month <= 12 &&
         out.day >= 1 && out.day <= days_in_month(out.year, out.month) && out.hour < 24 &&
         out.minute < 60 && out.second < 60;
}

// One second is kTicksPerDay units, which makes one tick exactly 86400 units, so converting
// between them loses nothing.
int64_t units_of(const DateTime& t) {
  const int64_t days = days_from_civil(t.year, t.month, t.day) - kEpochDays;
  return (days * 86400 + t.hour * 3600 + t.minute * 60 + t.second) * int64_t(Clock::kTicksPerDay);
}

}  // namespace

bool Clock::valid_start(const std::string& text) {
  DateTime t;
  return parse(text, t);
}

void Clock::start(const std::optional<std::string>& start, bool follow_host) {
  DateTime t;
  if (start) {
    if (!parse(*start, t))
      throw std::invalid_argument("invalid clock start \"" + *start +
                                  "\": expected a date and time \"YYYY-MM-DD HH:MM:SS\" "
                                  "between 1980 and 2099");
  } else {
    const std::time_t host = std::time(nullptr);
    std::tm local{};
    localtime_r(&host, &local);
    // A leap second (60) is held at 59 to stay within the range that parse accepts.
    t = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
         local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
    if (t.year < 1980) t = DateTime{};
    if (t.year > 2099) t = {2099, 12, 31, 23, 59, 59};
  }
  start_units_ = units_of(t);
  advanced_units_ = 0;
  follow_host_ = follow_host;
  host_anchor_ns_ = follow_host ? host_steady_ns() : 0;
  midnight_ = false;
  // The starting day counts as already seen, so only a later midnight raises the flag.
  last_day_ = start_units_ / kUnitsPerDay;
}

int64_t Clock::units() const {
  int64_t u = start_units_ + advanced_units_;
  if (follow_host_) {
    const int64_t ns = host_steady_ns() - host_anchor_ns_;
    // Whole seconds and the rest apart, so the product stays in 64 bits.
    u += ns / 1000000000 * kUnitsPerSecond + ns % 1000000000 * kUnitsPerSecond / 1000000000;
  }
  return u;
}

// Const, yet it updates the remembered day and the flag, so even a plain read can change state.
void Clock::observe() const {
  const int64_t day = units() / kUnitsPerDay;
  if (day != last_day_) {
    // The BIOS flag says only that at least one midnight passed.
    if (day > last_day_) midnight_ = true;
    last_day_ = day;
  }
}

uint32_t Clock::ticks() const {
  observe();
  return uint32_t(units() % kUnitsPerDay / kUnitsPerTick);
}

bool Clock::midnight_flag() const {
  observe();
  return midnight_;
}

void Clock::clear_midnight_flag() {
  // Takes in a midnight that has passed but was not yet noticed; otherwise the next read would
  // raise the flag again straight after clearing.
  observe();
  midnight_ = false;
}

DateTime Clock::now() const {
  observe();
  const int64_t u = units();
  DateTime t;
  civil_from_days(kEpochDays + u / kUnitsPerDay, t.year, t.month, t.day);
  const int64_t in_day = u % kUnitsPerDay;
  const int64_t secs = in_day / kUnitsPerSecond;
  t.hour = int(secs / 3600);
  t.minute = int(secs / 60 % 60);
  t.second = int(secs % 60);
  t.hundredths = int(in_day % kUnitsPerSecond * 100 / kUnitsPerSecond);
  return t;
}

int Clock::weekday() const {
  const int64_t days = kEpochDays + units() / kUnitsPerDay;  // 1970-01-01 was a Thursday
  // Sunday is 0. Day 3652 (1980-01-01) leaves 5, and 5 + 7 + 4 = 16 leaves 2, a Tuesday.
  return int(((days % 7) + 7 + 4) % 7);
}

void Clock::advance(double seconds) {
  if (!(seconds > 0)) return;  // time never runs backwards; NaN is ignored too
  const double u = std::llround(seconds * double(kUnitsPerSecond));
  // A wait of more than a century is a script error; keep the count from overflowing.
  advanced_units_ += u > 1e17 ? int64_t(1e17) : int64_t(u);
}

// Whole ticks are added exactly, without the rounding that advance applies to fractional seconds.
void Clock::advance_ticks(uint32_t ticks) {
  advanced_units_ += int64_t(ticks) * kUnitsPerTick;
}

}  // namespace platform::io
