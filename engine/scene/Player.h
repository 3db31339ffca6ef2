#pragma once

#include <cstdint>

#include "engine/time/Clock.h"

namespace engine {

// The one main loop: runs frames in the fixed phase order, on a real clock in the app and a
// stepped one in tests.
class Player {
 public:
  explicit Player(Clock& clock);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void Frame();
  // Runs frames until the count is reached or the app asked to quit; 0 means no limit.
  void Run(uint64_t frames);

  // An OS pause or resume; delivered at the start of the next frame.
  void Pause();
  void Resume();

  // Tears the running game down: every object (persistent ones too), routines, scenes, time.
  static void ResetEngine();

 private:
  void DeliverPauseTransition();

  Clock& clock_;
  double last_;
  double start_;
  double accumulator_ = 0.0;
  bool paused_ = false;
  int pendingPause_ = -1;  // -1 none, 0 resume, 1 pause
};

}  // namespace engine
