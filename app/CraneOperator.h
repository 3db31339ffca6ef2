#pragma once

#include "app/HandleDrag.h"
#include "engine/math/Vector2.h"

namespace app {

// The autoplay's hand on the crane: with one finger it drags the crane's handle toward the
// next piece of wood (or, with a piece on the hook, toward the truck's load bed), lets go once
// the hook is over it and taps the cockpit's push button, as a player does.
class CraneOperator {
 public:
  // The crane has started and still has pieces to deliver.
  static bool Active();

  // One step of the hand, between two frames; `now` is game time.
  void Tick(double now);

  // Lifts the finger from the handle, if it is on it.
  void Release() { hand_.Release(); }

 private:
  // Where the handle's tilt should point for the hook to swing over `target`.
  static engine::Vector2 TiltToward(float yaw);
  void Steer();
  void TapPushButton(double now);

  HandleDrag hand_;
};

}  // namespace app
