/*
 * Keeps the Rigidbody's centre of mass in step with the field and samples forward speed at each
 * fixed step; both rely on Awake having found the body.
 */
#include "packages/vehicle/VehicleBody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/CenterOfMass.h"

namespace vehicle {

float VehicleBody::speed() const {
  return std::fabs(forwardSpeed_);
}

void VehicleBody::Awake() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) body = &gameObject().AddComponent<engine::Rigidbody>();
  rigidbody_ = engine::Ref<engine::Rigidbody>(body);
  centerOwner_ = engine::Ref<CenterOfMass>(GetComponent<CenterOfMass>());
  ApplyCenterOfMass();
}

void VehicleBody::OnEnable() {
  // The centre may have moved while the body was off; apply it afresh.
  centerApplied_ = false;
  ApplyCenterOfMass();
}

void VehicleBody::FixedUpdate() {
  if (!rigidbody_) return;
  ApplyCenterOfMass();
  // Signed: moving at 5 straight backwards gives -5, sliding purely sideways gives 0.
  forwardSpeed_ = engine::Vector3::Dot(rigidbody_->velocity(), transform().forward());
}

void VehicleBody::ApplyCenterOfMass() {
  // Before the first write appliedCenter_ records nothing, so the flag keeps a centre that happens
  // to equal it from being skipped.
  if (!rigidbody_ || centerOwner_ || (centerApplied_ && appliedCenter_ == centerOfMass)) return;
  rigidbody_->SetCenterOfMass(centerOfMass);
  appliedCenter_ = centerOfMass;
  centerApplied_ = true;
}

}  // namespace vehicle
