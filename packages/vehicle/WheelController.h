#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ChainPoint.h"
#include "engine/physics/RaycastHit.h"
#include "packages/vehicle/WheelFriction.h"
#include "packages/vehicle/WheelHit.h"

namespace engine {
class Rigidbody;
}

namespace vehicle {

// One wheel, on its mount object under a vehicle's Rigidbody. Each fixed step, before the
// simulation, it casts a ray down its mount's up axis (past triggers and its own vehicle's
// colliders) and, on the ground, pushes the body at the contact point: a spring-damper
// suspension, the drive (motorTorque / radius), the brake (against the wheel's rolling speed,
// never reversing it) and the sideways grip, both grips limited by the wheel's load. Disabled,
// it touches nothing and keeps its last spin.
class WheelController : public engine::Behaviour {
 public:
  static constexpr float kDefaultRadius = 0.4f;
  static constexpr float kDefaultMass = 20.0f;
  static constexpr float kDefaultSuspensionDistance = 0.3f;

  engine::Vector3 center;  // the mount point, in the mount's space
  float radius = kDefaultRadius;
  float mass = kDefaultMass;
  // Travel of the wheel below the mount point, fully extended.
  float suspensionDistance = kDefaultSuspensionDistance;
  float spring = 35000.0f;  // newtons per unit of compression
  float damper = 4500.0f;   // newtons per unit per second
  // Where along its travel the spring rests: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
  WheelFriction forwardFriction;
  WheelFriction sidewaysFriction;
  float motorTorque = 0.0f;  // newton-metres; negative drives backwards
  float brakeTorque = 0.0f;  // newton-metres, never negative
  float steerAngle = 0.0f;   // degrees about the mount's up axis, positive to the right

  bool isGrounded() const { return grounded_; }
  // False (and the hit untouched) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Turns per minute, positive rolling forwards.
  float rpm() const { return rpm_; }
  // Where the visual wheel goes: down its travel, steered, spun.
  void GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const;
  engine::Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class WheelSystem;
  // The body found again only once the hierarchy has changed: every wheel asks each step.
  engine::Rigidbody* CachedBody();
  // TransformPoint(center) from the mount (this wheel's transform), bit for bit: the links below
  // the car's body (the wheel mounts) are only written when a wheel is moved, so the point is
  // carried through them again only then.
  engine::Vector3 MountPoint(const engine::Transform& mount);

  engine::Ref<engine::Rigidbody> body_;
  uint64_t bodyVersion_ = 0;
  bool bodyKnown_ = false;

  engine::ChainPoint mount_;

  bool grounded_ = false;
  WheelHit hit_;
  // The last ray's answer, kept so that its handles stay put while the ground does.
  engine::RaycastHit ray_;
  float travel_ = 0.0f;  // wheel centre below the mount point
  float rpm_ = 0.0f;
  float spin_ = 0.0f;  // degrees
};

}  // namespace vehicle
