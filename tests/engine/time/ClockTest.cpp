/*
 * Checks that a stepped clock turns a start date and elapsed seconds into the right local time,
 * even when read many times on the way. A clock read after each step is compared, as text, with a
 * new clock advanced once by the same total. If a reading left something stale behind, the two
 * would part at a rollover.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::LocalDateTime;
using engine::SteppedClock;

// Fields have fixed widths, so the first 19 characters are the date and time without milliseconds;
// the rollover test cuts there.
std::string Text(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return text;
}

// What a clock that never read before says at the same start and seconds.
LocalDateTime Fresh(const LocalDateTime& start, double seconds) {
  // A new clock per call has no earlier reading that could affect the result.
  SteppedClock clock;
  clock.SetLocalStart(start);
  clock.Advance(seconds);
  return clock.LocalNow();
}

// Readings taken after every step, across the turn of a second, minute, day, month and year,
// read the same as a fresh clock's; the last one lands on the date and time given (to the second).
TEST(SteppedClockTest, ReadingsAcrossRolloversMatchAFreshClock) {
  struct Case {
    const char* name;
    LocalDateTime start;
    std::vector<double> steps;
    std::string lastToTheSecond;
  };
  const Case cases[] = {
      {"Second",
       {2026, 3, 10, 8, 15, 42, 600},
       {0.25, 0.25, 0.25, 0.25, 0.25, 0.25},
       "2026-03-10 08:15:44"},
      {"Minute", {2026, 3, 10, 8, 14, 59, 0}, {0.999, 0.999, 0.999}, "2026-03-10 08:15:01"},
      {"Midnight",
       {2026, 6, 14, 23, 59, 59, 500},
       {0.25, 0.999, 0.25, 0.999},
       "2026-06-15 00:00:01"},
      {"MonthEnd", {2026, 4, 30, 23, 59, 59, 750}, {0.25, 0.25, 0.999}, "2026-05-01 00:00:01"},
      {"FebruaryEnd", {2026, 2, 28, 23, 59, 59, 900}, {0.25, 0.25}, "2026-03-01 00:00:00"},
      {"LeapDay", {2028, 2, 28, 23, 59, 59, 900}, {0.25, 0.999}, "2028-02-29 00:00:01"},
      {"YearEnd",
       {2026, 12, 31, 23, 59, 58, 500},
       {0.25, 0.25, 0.25, 0.25, 0.25, 0.999, 0.25},
       "2027-01-01 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedClock clock;
    clock.SetLocalStart(c.start);
    EXPECT_EQ(Text(clock.LocalNow()), Text(c.start));
    for (double step : c.steps) {
      clock.Advance(step);
      // Uses the clock's own total, so both sides convert the same number of seconds and rounding
      // in the sum cannot make them differ.
      const std::string expected = Text(Fresh(c.start, clock.Seconds()));
      EXPECT_EQ(Text(clock.LocalNow()), expected) << "after " << clock.Seconds() << " s";
      EXPECT_EQ(Text(clock.LocalNow()), expected) << "read twice";
    }
    // YearEnd, for example: the steps add up to 2.499 s, and 58.5 + 2.499 = 60.999, which is 0.999
    // s into the new year.
    EXPECT_EQ(Text(clock.LocalNow()).substr(0, 19), c.lastToTheSecond);
  }
}

TEST(SteppedClockTest, ANewStartCountsFromTheNextReading) {
  SteppedClock clock;
  clock.SetLocalStart({2026, 12, 31, 23, 59, 59, 0});
  clock.Advance(0.25);
  EXPECT_EQ(Text(clock.LocalNow()), "2026-12-31 23:59:59.250");

  // Setting a start does not reset the elapsed time: the 0.25 s advanced earlier is added to the
  // new start.
  clock.SetLocalStart({2026, 7, 4, 9, 30, 0, 0});
  EXPECT_EQ(Text(clock.LocalNow()), "2026-07-04 09:30:00.250") << "within the same second";
  // 800 ms + 250 ms carries into the next second and leaves 50 ms.
  clock.SetLocalStart({2026, 7, 4, 9, 30, 0, 800});
  EXPECT_EQ(Text(clock.LocalNow()), "2026-07-04 09:30:01.050") << "a start's milliseconds count";
}

}  // namespace
