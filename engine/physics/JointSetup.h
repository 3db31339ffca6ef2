#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// What a joint asks of the simulation; angles in degrees.
struct JointSetup {
  enum class Kind { Fixed, Hinge, Character };

  Kind kind = Kind::Fixed;
  bool useLimits = false;
  float min = 0.0f;  // hinge
  float max = 0.0f;
  Vector3 swingAxis = Vector3::up();  // character: the first swing axis, across the twist axis
  float lowTwist = 0.0f;
  float highTwist = 0.0f;
  float swing1 = 0.0f;
  float swing2 = 0.0f;
};

}  // namespace engine
