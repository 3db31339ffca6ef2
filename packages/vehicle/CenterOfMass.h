#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace vehicle {

// A centre of mass that other components may move at run time (a rocking car, a shifting load):
// written into the Rigidbody on its object or above it at every fixed step, whether or not the
// vehicle's drive controller is on. While a vehicle carries one, its VehicleBody leaves the
// centre to it.
class CenterOfMass : public engine::Behaviour {
 public:
  // In the body's own frame.
  engine::Vector3 centerOfMass;

  engine::Rigidbody* rigidbody() const { return rigidbody_.get(); }

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::Rigidbody> rigidbody_;
};

}  // namespace vehicle
