#pragma once

#include "app/HandleDrag.h"
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}  // namespace engine

class FireTruckHandlr;

namespace app {

// The autoplay's hand on the fire truck's water handle: with one finger it holds the handle
// and drags it until the jet points at the next fire still burning, and keeps it there until
// that fire is out, as a player aiming the water does.
class FireFighter {
 public:
  // The fire fight is on and a fire still burns.
  static bool Active();

  // One step of the hand, between two frames; `now` is game time.
  void Tick(double now);

  // Lifts the finger from the handle, if it is on it.
  void Release() { hand_.Release(); }

  // The handle's tilt that points the jet at `fire`'s middle, the water's fall allowed for.
  static engine::Vector2 TiltToward(const FireTruckHandlr& handle, const engine::Transform& fire);

 private:
  HandleDrag hand_;
};

}  // namespace app
