/*
 * Works out the rotation that points a camera at an offset spot on its target.
 */
#include "packages/vcam/Composer.h"

#include "engine/core/Transform.h"

namespace vcam {

engine::Quaternion Composer::DesiredRotation(engine::Vector3 cameraPosition,
                                             const engine::Transform& target,
                                             engine::Quaternion current) const {
  const engine::Vector3 aim = target.position() + target.rotation() * trackedObjectOffset;
  const engine::Vector3 view = aim - cameraPosition;
  // Within 0.00001 units of the aim point there is no usable direction to look in.
  if (view.sqrMagnitude() < 1e-10f) return current;
  return engine::Quaternion::LookRotation(view, engine::Vector3::up());
}

}  // namespace vcam
