/*
 * Answers contact and pose queries from the wheel's stored state, and keeps the wheel in
 * WheelSystem only while it is enabled.
 */
#include "packages/vehicle/WheelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/WheelSystem.h"

namespace vehicle {

bool WheelController::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelController::GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const {
  const engine::Transform& t = transform();
  // In the air the wheel hangs fully extended, whatever travel_ holds: at 0.3 it sits 0.3 below
  // the mount point.
  const float travel = grounded_ ? travel_ : suspensionDistance;
  position = t.TransformPoint(center) - t.up() * travel;
  // Applied right to left: spin about the axle, then steer, then the mount's rotation, so the axle
  // turns with the steering.
  rotation = t.rotation() * engine::Quaternion::Euler(0, steerAngle, 0) *
             engine::Quaternion::AngleAxis(spin_, engine::Vector3::right());
}

engine::Rigidbody* WheelController::attachedRigidbody() const {
  return GetComponentInParent<engine::Rigidbody>();
}

engine::Rigidbody* WheelController::CachedBody() {
  const uint64_t version = engine::World::Get().hierarchyVersion();
  if (!bodyKnown_ || bodyVersion_ != version || body_.expired()) {
    body_ = attachedRigidbody();
    bodyVersion_ = version;
    bodyKnown_ = true;
  }
  return body_.get();
}

engine::Vector3 WheelController::MountPoint(const engine::Transform& mount) {
  return mount_.Carry(mount, center);
}

void WheelController::OnEnable() {
  WheelSystem::Add(*this);
}

void WheelController::OnDisable() {
  WheelSystem::Remove(*this);
  // Dropping the contact makes GetGroundHit fail while disabled; spin_ is left alone, so the
  // visual wheel keeps its angle.
  grounded_ = false;
  hit_ = WheelHit{};
  travel_ = suspensionDistance;
}

}  // namespace vehicle
