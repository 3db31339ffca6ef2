#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace vehicle {

class CenterOfMass;

// The body of a vehicle, on the object with its Rigidbody (added when missing): keeps the
// body's speed along its own forward axis up to date at each fixed step and owns the body's
// centre of mass, which other components may move every frame. A CenterOfMass on the same
// object, when it has one at Awake, owns the centre instead.
class VehicleBody : public engine::Behaviour {
 public:
  // In the body's own frame (the origin unless set); written into the Rigidbody whenever it
  // changes.
  engine::Vector3 centerOfMass;

  // Units per second along the body's forward axis, negative when reversing; as of this step.
  float forwardSpeed() const { return forwardSpeed_; }
  float speed() const;
  engine::Rigidbody* rigidbody() const { return rigidbody_.get(); }

  // Derived drive controllers run these first in their own overrides.
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void ApplyCenterOfMass();

  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<CenterOfMass> centerOwner_;
  float forwardSpeed_ = 0.0f;
  bool centerApplied_ = false;
  engine::Vector3 appliedCenter_;
};

}  // namespace vehicle
