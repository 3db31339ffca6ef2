/*
 * Turns a follow target's pose into an undamped camera position, which VirtualCamera::Solve then
 * damps.
 */
#include "packages/vcam/FollowOffset.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace vcam {

engine::Vector3 FollowOffset::DesiredPosition(const engine::Transform& target) const {
  switch (bindingMode) {
    case BindingMode::LockToTarget:
      return target.position() + target.rotation() * followOffset;
    case BindingMode::LockToTargetWithWorldUp:
      // Only yaw is kept, so an offset of (0, 0, -10) stays level with the target however it
      // pitches.
      return target.position() +
             engine::Quaternion::Euler(0.0f, target.rotation().eulerAngleY(), 0.0f) * followOffset;
    case BindingMode::WorldSpace:
      break;
  }
  return target.position() + followOffset;
}

}  // namespace vcam
