#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Player.h"
#include "engine/time/Clock.h"

namespace engine::testing {

// Steps the engine by hand with a fixed frame time. Each Stepper starts from a clean engine
// and tears it down again when it goes.
class Stepper {
 public:
  explicit Stepper(double frameTime = 1.0 / 60.0);
  ~Stepper();
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepFor(double seconds);
  // Steps until the predicate holds (checked after each frame); false after `limitSeconds`.
  bool StepUntil(const std::function<bool()>& predicate, double limitSeconds);

  // An OS pause or resume, delivered in the next frame.
  void Pause() { player_->Pause(); }
  void Resume() { player_->Resume(); }

  double frameTime() const { return frameTime_; }
  void SetFrameTime(double seconds) { frameTime_ = seconds; }
  SteppedClock& clock() { return clock_; }
  Player& player() { return *player_; }

 private:
  double frameTime_;
  SteppedClock clock_;
  std::unique_ptr<Player> player_;
};

}  // namespace engine::testing
