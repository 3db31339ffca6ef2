#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app {

// Where the main camera shows `t` on the screen; the origin without a camera.
engine::Vector2 ScreenPoint(const engine::Transform& t);

// One finger on a drag handle in the world (the crane's, the fire truck's water handle): it
// presses the handle where the camera shows it and drags it a steady step a frame toward the
// tilt it is asked for, as a player's thumb does. The axes read 0.1 a pixel and the handles turn
// 2 degrees a unit, so a degree of tilt is 5 pixels.
class HandleDrag {
 public:
  static constexpr int kFinger = 0;

  bool holding() const { return holding_; }
  // Nothing to do before `waitUntil`, in game time.
  bool Waiting(double now) const { return now < waitUntil_; }
  void WaitUntil(double time) { waitUntil_ = time; }

  // Presses the handle; one not in sight is looked for again a moment later.
  void Grab(const engine::GameObject& handle, double now);
  // Moves the finger a step from the handle's `current` tilt toward `wanted`.
  void Steer(engine::Vector2 wanted, engine::Vector2 current);
  // Lifts the finger, if it is on the handle.
  void Release();

 private:
  bool holding_ = false;
  engine::Vector2 finger_;
  double waitUntil_ = 0.0;
};

}  // namespace app
