#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace vcam {

// How the follow offset is read.
enum class BindingMode {
  LockToTarget,             // in the target's own axes: turns with it in every way
  LockToTargetWithWorldUp,  // turns with the target's heading only, so a tipping car keeps
                            // the camera level
  WorldSpace,               // in world axes
};

// The body of a virtual camera that follows at an offset. Put it on the virtual camera's
// object; without it (or disabled) a follow target does not move the camera.
class FollowOffset : public engine::Behaviour {
 public:
  engine::Vector3 followOffset{0.0f, 0.0f, -10.0f};
  BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
  // Seconds to close 99% of a gap, per world axis; 0 follows exactly.
  engine::Vector3 damping;

  // Where the camera belongs for this target, undamped.
  engine::Vector3 DesiredPosition(const engine::Transform& target) const;
};

}  // namespace vcam
