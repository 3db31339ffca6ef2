#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One point where two colliders touch, seen from the collider that gets the message.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;           // unit, pointing away from the other collider
  float separation = 0.0f;  // negative while the two overlap
};

}  // namespace engine
