#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

namespace vehicle {

// Where a wheel touches the ground, as of the last fixed step.
struct WheelHit {
  engine::Vector3 point;
  engine::Vector3 normal;
  engine::Vector3 forwardDir;   // the tyre's rolling direction on the ground (steer included)
  engine::Vector3 sidewaysDir;  // to its right
  float force = 0.0f;           // the suspension's push: the wheel's load
  float forwardSlip = 0.0f;     // ground speed the tyre could not hold along forwardDir
  float sidewaysSlip = 0.0f;    // sideways sliding speed
  engine::Ref<engine::Collider> collider;
};

}  // namespace vehicle
