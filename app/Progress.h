#pragma once

#include <ostream>

namespace app {

// A long autoplay says now and then how far it has got, so a terminal never sits silent.
class Progress {
 public:
  // A line every `everySeconds` of wall time on `out`; none when `out` is null or the
  // interval is not above 0.
  Progress(std::ostream* out, double everySeconds);

  // Called once a frame with the run's wall time so far.
  void Tick(double wallSeconds, int levelsWon, int levelsWanted, double gameSeconds);
  // No line will ever come, so a caller need not read the clock for Tick.
  bool silent() const { return out_ == nullptr; }

 private:
  std::ostream* out_;
  double every_;
  double next_;
};

}  // namespace app
