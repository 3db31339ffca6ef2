#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace vcam {

// The aim of a virtual camera: keeps the look-at target in the centre of the view. Put it on
// the virtual camera's object; without it (or disabled) a look-at target does not turn the
// camera.
class Composer : public engine::Behaviour {
 public:
  // Aim at this point in the target's own axes (unscaled) rather than at its origin.
  engine::Vector3 trackedObjectOffset;
  // Seconds to close 99% of a turn; 0 aims exactly.
  float damping = 0.0f;

  // The rotation that looks from `cameraPosition` at the target, undamped; `current` when the
  // camera sits on the aim point.
  engine::Quaternion DesiredRotation(engine::Vector3 cameraPosition,
                                     const engine::Transform& target,
                                     engine::Quaternion current) const;
};

}  // namespace vcam
