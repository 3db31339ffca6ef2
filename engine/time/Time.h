#pragma once

#include <cstdint>

namespace engine {

// The frame loop's clocks, as the game reads them.
struct TimeState {
  double time = 0.0;              // game time at the start of this frame
  double unscaledTime = 0.0;      // real time at the start of this frame
  double fixedTime = 0.0;         // game time of the last fixed step
  double realtimeSinceStartup = 0.0;
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  float timeScale = 1.0f;         // in force this frame
  float pendingTimeScale = 1.0f;  // takes effect from the next frame
  uint64_t frameCount = 0;
  bool inFixedTimeStep = false;
};

class Time {
 public:
  // Inside FixedUpdate these give the fixed step's values, as a physics step sees them.
  static float deltaTime();
  static float time();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float fixedTime();
  static int frameCount();
  static bool inFixedTimeStep();

  // A scale set during a frame takes effect from the next frame; reading it gives what was set.
  static float timeScale();
  static void SetTimeScale(float scale);

  static TimeState& State();
  static void Reset();
};

}  // namespace engine
