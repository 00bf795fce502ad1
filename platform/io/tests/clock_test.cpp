// The virtual clock: tick rate, midnight, the start time and the dates it gives.
#include "platform/io/clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::io {
namespace {

// Host time is not followed here, so exact tick counts are repeatable.
Clock started(const char* at) {
  Clock c;
  c.start(std::string(at), false);
  return c;
}

TEST(Clock, TicksAtTheBiosRate) {
  Clock c = started("1995-06-15 00:00:00");
  EXPECT_EQ(c.ticks(), 0u);
  c.advance(1);
  EXPECT_EQ(c.ticks(), 18u);
  c.advance(9);
  EXPECT_EQ(c.ticks(), 182u);  // 18.2065 a second
  c.advance(3590);
  // 3600 s make 65543.33 ticks; the fraction is kept, so one more tick gives 65544.33.
  EXPECT_EQ(c.ticks(), 65543u);  // one hour
  c.advance_ticks(1);
  EXPECT_EQ(c.ticks(), 65544u);
  // Ticks added one at a time agree with the seconds they make.
  Clock d = started("1995-06-15 00:00:00");
  // 1000 * 86400 / 1573040 = 54.925 s, which reads as 54 s and 92 hundredths, the rest cut off.
  for (int i = 0; i < 1000; ++i) d.advance_ticks(1);
  EXPECT_EQ(d.ticks(), 1000u);
  EXPECT_EQ(d.now().second, 54);  // 1000 ticks = 54.9 s
  EXPECT_EQ(d.now().hundredths, 92);
}

TEST(Clock, StartsAtTheGivenTime) {
  Clock c = started("2000-02-29 13:45:30");
  const DateTime t = c.now();
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 45);
  EXPECT_EQ(t.second, 30);
  EXPECT_EQ(c.weekday(), 2);  // a Tuesday
  // 49530 s into the day make 901767.03 ticks, cut to 901767. The LL keeps the product, about 78
  // billion, from overflowing a 32-bit int.
  EXPECT_EQ(c.ticks(), uint32_t((13 * 3600 + 45 * 60 + 30) * 1573040LL / 86400));
}

TEST(Clock, RollsOverAtMidnightAndSetsTheFlag) {
  Clock c = started("1999-12-31 23:59:59");
  EXPECT_FALSE(c.midnight_flag());
  // The last second holds 18.2065 ticks, so the exact count is 1573021.79, cut to 1573021. Another
  // 18 ticks stay just under midnight at 1573039.79, and 11 more pass it to 10.79.
  EXPECT_EQ(c.ticks(), Clock::kTicksPerDay - 19);
  c.advance_ticks(18);
  EXPECT_EQ(c.ticks(), Clock::kTicksPerDay - 1);
  EXPECT_FALSE(c.midnight_flag());
  c.advance_ticks(11);
  EXPECT_EQ(c.ticks(), 10u);
  EXPECT_TRUE(c.midnight_flag());
  EXPECT_TRUE(c.midnight_flag());  // reading does not clear it
  const DateTime t = c.now();
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  c.clear_midnight_flag();
  EXPECT_FALSE(c.midnight_flag());
  c.advance(3600);
  EXPECT_FALSE(c.midnight_flag());
  // Two midnights passed before anyone looked still show as a set flag.
  c.advance(2 * 86400);
  EXPECT_TRUE(c.midnight_flag());
  EXPECT_EQ(c.now().day, 3);
}

TEST(Clock, ValidatesTheStart) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Rows cover both ends of the year range, leap days, fields just past their limits, and format
  // slips such as a missing leading zero, a T separator or a trailing space.
  const Case cases[] = {
      {"1995-06-15 10:00:00", true},   {"1980-01-01 00:00:00", true},
      {"2099-12-31 23:59:59", true},   {"2024-02-29 12:00:00", true},
      {"2023-02-29 12:00:00", false},  {"1900-02-29 12:00:00", false},
      {"1979-12-31 23:59:59", false},  {"2100-01-01 00:00:00", false},
      {"1995-13-01 00:00:00", false},  {"1995-04-31 00:00:00", false},
      {"1995-06-15 24:00:00", false},  {"1995-06-15 10:60:00", false},
      {"1995-06-15 10:00:60", false},  {"1995-6-15 10:00:00", false},
      {"1995-06-15T10:00:00", false},  {"1995-06-15 10:00", false},
      {"1995-06-15 10:00:00 ", false}, {"", false},
      {"abcd-ef-gh ij:kl:mn", false},  {"1995-00-10 10:00:00", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Clock::valid_start(c.text), c.valid) << c.text;
    Clock clock;
    // The same text goes through start, so its exception must agree with valid_start on each row.
    if (c.valid)
      EXPECT_NO_THROW(clock.start(std::string(c.text), false)) << c.text;
    else
      EXPECT_THROW(clock.start(std::string(c.text), false), std::invalid_argument) << c.text;
  }
}

TEST(Clock, HeadlessTimeMovesOnlyWhenAdvanced) {
  Clock c = started("1995-06-15 10:00:00");
  const uint32_t t0 = c.ticks();
  c.advance(-5);  // never backwards
  EXPECT_EQ(c.ticks(), t0);
  c.advance(0.5);
  // 10:00:00 is 655433.33 ticks and half a second adds 9.10, so the whole count rises by 9.
  EXPECT_EQ(c.ticks(), t0 + 9);
}

TEST(Clock, FollowsHostTimeWhenAsked) {
  Clock c;
  c.start(std::string("1995-06-15 10:00:00"), true);
  c.advance(2);  // a window run can still skip time
  const DateTime t = c.now();
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 0);
  // Host time also runs between the calls, so the seconds get only a lower bound.
  EXPECT_GE(t.second, 2);
}

}  // namespace
}  // namespace platform::io
