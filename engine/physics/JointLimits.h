#pragma once

namespace engine {

// A hinge's turn range in degrees from where it stood when it first held.
struct JointLimits {
  float min = 0.0f;
  float max = 0.0f;
};

}  // namespace engine
