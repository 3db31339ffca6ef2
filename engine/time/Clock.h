#pragma once

#include <chrono>
#include <ctime>

namespace engine {

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Where the frame loop's time comes from: the real clock in the app, a stepped one in tests.
// Code never reads the system clock directly.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds.
  virtual double Seconds() const = 0;
  virtual LocalDateTime LocalNow() const = 0;

  // The clock the engine reads; the real one unless a test installed another.
  static Clock& Current();
  static void Install(Clock* clock);
  static LocalDateTime Now() { return Current().LocalNow(); }
};

class RealClock final : public Clock {
 public:
  double Seconds() const override;
  LocalDateTime LocalNow() const override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class SteppedClock final : public Clock {
 public:
  double Seconds() const override { return seconds_; }
  LocalDateTime LocalNow() const override;
  void Advance(double seconds) { seconds_ += seconds; }
  // The local date and time at Seconds() == 0; later readings add the elapsed seconds.
  void SetLocalStart(const LocalDateTime& start) {
    start_ = start;
    calendarKnown_ = false;
  }

 private:
  double seconds_ = 0.0;
  LocalDateTime start_{2026, 1, 1, 12, 0, 0, 0};
  // The calendar turns once a second; the readings in between reuse it (main thread only).
  mutable bool calendarKnown_ = false;
  mutable double calendarSecond_ = 0.0;
  mutable std::tm calendar_{};
};

}  // namespace engine
