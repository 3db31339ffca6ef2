#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One live particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0.0f;       // seconds since it was emitted
  float lifetime = 0.0f;  // it dies when age reaches this
  float size = 1.0f;
};

}  // namespace engine
