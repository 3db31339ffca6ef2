#include "app/Progress.h"

#include <cmath>
#include <cstdio>

namespace app {

Progress::Progress(std::ostream* out, double everySeconds)
    : out_(everySeconds > 0.0 ? out : nullptr), every_(everySeconds), next_(everySeconds) {}

void Progress::Tick(double wallSeconds, int levelsWon, int levelsWanted, double gameSeconds) {
  if (!out_ || wallSeconds < next_) return;
  // A slow frame may skip a beat; the next line is due a whole interval later, not at once.
  next_ = (std::floor(wallSeconds / every_) + 1.0) * every_;
  char line[160];
  std::snprintf(line, sizeof line,
                "autoplay: %d of %d levels won, game time %.0f s, wall time %.0f s\n", levelsWon,
                levelsWanted, gameSeconds, wallSeconds);
  *out_ << line << std::flush;
}

}  // namespace app
