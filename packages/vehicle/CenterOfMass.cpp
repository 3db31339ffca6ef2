#include "packages/vehicle/CenterOfMass.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"

namespace vehicle {

void CenterOfMass::Awake() {
  rigidbody_ = engine::Ref<engine::Rigidbody>(GetComponentInParent<engine::Rigidbody>());
  if (!rigidbody_) engine::Debug::LogWarning("CenterOfMass: no Rigidbody to move", this);
}

void CenterOfMass::OnEnable() {
  Apply();
}

void CenterOfMass::FixedUpdate() {
  Apply();
}

void CenterOfMass::Apply() {
  // The body skips an unchanged centre, so this costs nothing while nothing moves it.
  if (rigidbody_) rigidbody_->SetCenterOfMass(centerOfMass);
}

}  // namespace vehicle
