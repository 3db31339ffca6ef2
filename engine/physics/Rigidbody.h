#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace engine {

struct BodySlot;

// Puts its object under the simulation. Dynamic bodies move by forces and write their pose back
// to the transform after every fixed step; a write to the transform teleports them. Kinematic
// bodies follow their transform (or MovePosition) and push dynamic ones without being pushed.
// Colliders on the object and on its children (down to the next body) make up its shape.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  // Must be above zero; anything else is refused with a warning.
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // Keeps the pose, the mass, the gravity setting and the joints; velocities start from zero.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  // World space; a kinematic body reads zero and ignores writes.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second, world space.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);

  // Damping rates per second; negative values count as zero.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // In the body's own frame (its rotation, not its scale). Unless set, the volume-weighted
  // centre of its solid colliders.
  Vector3 centerOfMass() const;
  // Moves the centre without moving the object.
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // The body's pose as the simulation holds it (the object's pose).
  Vector3 position() const;
  Quaternion rotation() const;

  // Forces and torques act on dynamic bodies only and wake them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  // Velocity of the body's material at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  // The mass felt by a push at a world point along a direction (turning included); 0 for a
  // kinematic body or one outside the simulation.
  float EffectiveMassAt(Vector3 worldPoint, Vector3 direction) const;

  // A kinematic body travels to the pose during the next fixed step (pushing what is in the way);
  // a dynamic one is placed there at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  BodySlot* slot_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool centerOfMassSet_ = false;
  Vector3 centerOfMass_;  // the set one, or the last automatic one
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Held while the body is outside the simulation.
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace engine
