/*
 * Serves the game's clock readings from one shared state object, which State() hands out by
 * mutable reference. The clocks are held as doubles and narrowed to float at each read;
 * deltaTime() and time() switch to the fixed-step values while the fixed-step flag is set.
 */
#include "engine/time/Time.h"

#include <cmath>

#include "engine/platform/Debug.h"

namespace engine {
namespace {
TimeState state;
}

TimeState& Time::State() { return state; }
void Time::Reset() { state = TimeState{}; }

float Time::deltaTime() {
  return static_cast<float>(state.inFixedTimeStep ? state.fixedDeltaTime : state.deltaTime);
}
float Time::time() { return static_cast<float>(state.inFixedTimeStep ? state.fixedTime : state.time); }
float Time::unscaledDeltaTime() { return static_cast<float>(state.unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(state.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state.realtimeSinceStartup); }
float Time::fixedDeltaTime() { return static_cast<float>(state.fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(state.fixedTime); }
int Time::frameCount() { return static_cast<int>(state.frameCount); }
bool Time::inFixedTimeStep() { return state.inFixedTimeStep; }
float Time::timeScale() { return state.pendingTimeScale; }

void Time::SetTimeScale(float scale) {
  // The finite test is what stops NaN, which would pass the comparison with 0. A refused value
  // leaves the earlier pending scale in place.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Debug::LogWarning("Time scale must be a finite value of 0 or more; ignored");
    return;
  }
  state.pendingTimeScale = scale;
}

}  // namespace engine
