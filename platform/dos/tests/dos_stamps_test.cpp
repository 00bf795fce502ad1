// Packed DOS stamps of host times and back, with the zone's offsets kept by the day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/dos/dos_internal.h"

namespace platform::dos {
namespace {

// Central European time with its summer time; spelled out as a rule, so no zone file is needed.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ for one test and puts it back afterwards.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    set(tz);
  }
  ~ScopedZone() {
    if (old_) {
      set(old_->c_str());
    } else {
      unsetenv("TZ");
      tzset();
    }
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;
  static void set(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

FileStamp stamp(int year, int month, int day, int hour, int minute, int second) {
  return FileStamp{static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day),
                   static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2))};
}

constexpr std::time_t k2024 = 1704067200;  // 2024-01-01 00:00 UTC

TEST(DosStamps, KnownLocalTimes) {
  ScopedZone zone(kBerlin);
  detail::LocalZone cached;
  struct Case {
    std::time_t t;
    FileStamp s;
  };
  const Case cases[] = {
      {1711796400, stamp(2024, 3, 30, 12, 0, 0)},   // winter: UTC+1
      {1719828000, stamp(2024, 7, 1, 12, 0, 0)},    // summer: UTC+2
      {1711846800, stamp(2024, 3, 31, 3, 0, 0)},    // 01:00 UTC, the first summer second
      {1711846798, stamp(2024, 3, 31, 1, 59, 58)},  // the last winter second but one
      {1729989000, stamp(2024, 10, 27, 2, 30, 0)},  // 00:30 UTC, still summer time
      {1729992600, stamp(2024, 10, 27, 2, 30, 0)},  // 01:30 UTC, the same local time again
      {1735685999, stamp(2024, 12, 31, 23, 59, 58)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const FileStamp got = cached.stamp_from_time(c.t);
    EXPECT_EQ(got.date, c.s.date);
    EXPECT_EQ(got.time, c.s.time);
  }
  // Times DOS cannot keep are clamped to its first and last stamp.
  EXPECT_EQ(cached.stamp_from_time(0).date, stamp(1980, 1, 1, 0, 0, 0).date);
  EXPECT_EQ(cached.stamp_from_time(4354819200).date, stamp(2107, 12, 31, 0, 0, 0).date);
  EXPECT_EQ(cached.time_from_stamp(stamp(2024, 3, 30, 12, 0, 0)), 1711796400);
  EXPECT_EQ(cached.time_from_stamp(stamp(2024, 7, 1, 12, 0, 0)), 1719828000);
}

TEST(DosStamps, AgreeWithTheCLibraryAroundSwitches) {
  // Every ten minutes (and every second stamp) through 2024 in zones with and without
  // switches, including the skipped and the repeated hour and stamps with fields out of range.
  for (const char* tz :
       {kBerlin, "UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"}) {
    SCOPED_TRACE(tz);
    ScopedZone zone(tz);
    detail::LocalZone cached;
    for (std::time_t t = k2024; t < k2024 + 366 * 86400; t += 599) {
      const FileStamp want = detail::stamp_from_time(t);
      const FileStamp got = cached.stamp_from_time(t);
      ASSERT_EQ(got.date, want.date) << t;
      ASSERT_EQ(got.time, want.time) << t;
      ASSERT_EQ(cached.time_from_stamp(want), detail::time_from_stamp(want)) << t;
    }
    for (const FileStamp odd :
         {stamp(2024, 2, 31, 12, 0, 0), stamp(2024, 3, 31, 2, 30, 0), stamp(2024, 10, 27, 2, 30, 0),
          FileStamp{0, 0}, FileStamp{0xFFFF, 0xFFFF}, stamp(2024, 15, 0, 31, 63, 58)})
      EXPECT_EQ(cached.time_from_stamp(odd), detail::time_from_stamp(odd)) << odd.date;
  }
}

TEST(DosStamps, ANewZoneIsTakenAtOnce) {
  ScopedZone zone(kBerlin);
  detail::LocalZone cached;
  EXPECT_EQ(cached.stamp_from_time(1719828000).time, stamp(2024, 7, 1, 12, 0, 0).time);
  ScopedZone::set("UTC0");
  EXPECT_EQ(cached.stamp_from_time(1719828000).time, stamp(2024, 7, 1, 10, 0, 0).time);
  EXPECT_EQ(cached.time_from_stamp(stamp(2024, 7, 1, 10, 0, 0)), 1719828000);
}

}  // namespace
}  // namespace platform::dos
