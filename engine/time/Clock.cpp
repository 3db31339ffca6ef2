/*
 * Supplies time from the installed clock or, when there is none, from a real clock built on first
 * use. Elapsed seconds come from a monotonic source and calendar time from a separate one, so
 * setting the system clock does not disturb the first.
 */
#include "engine/time/Clock.h"

#include <cmath>
#include <ctime>

namespace engine {
namespace {

RealClock& realClock() {
  static RealClock clock;
  return clock;
}
Clock* installed = nullptr;

LocalDateTime FromTm(const std::tm& tm, int millisecond) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     millisecond};
}

}  // namespace

Clock& Clock::Current() {
  return installed ? *installed : realClock();
}
void Clock::Install(Clock* clock) {
  // Keeps the bare pointer: the clock must outlive its installation, and null brings the real one
  // back.
  installed = clock;
}

double RealClock::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

LocalDateTime RealClock::LocalNow() const {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return FromTm(tm, static_cast<int>(ms.count()));
}

LocalDateTime SteppedClock::LocalNow() const {
  // A start at 250 ms with 1.9 s elapsed gives 2.15: the 2 moves the calendar, the rest becomes
  // about 150 ms.
  const double total = start_.millisecond / 1000.0 + seconds_;
  const double whole = std::floor(total);
  const int millisecond = static_cast<int>((total - whole) * 1000.0);
  // Within the same whole second only the millisecond is taken afresh.
  if (calendarKnown_ && whole == calendarSecond_) return FromTm(calendar_, millisecond);
  std::tm tm{};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  tm.tm_sec = start_.second;
  tm.tm_sec += static_cast<int>(whole);
  // timegm normalises the fields without consulting the machine's time zone.
  std::time_t t = timegm(&tm);
  gmtime_r(&t, &calendar_);
  calendarSecond_ = whole;
  calendarKnown_ = true;
  return FromTm(calendar_, millisecond);
}

}  // namespace engine
