#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {
class Rigidbody;
}

namespace vehicle {

class WheelController;

// Runs every enabled wheel once per fixed step, before the simulation: first each wheel finds
// the ground and pushes its suspension, then the grips of the wheels on one body are shared
// out, so four wheels braking together stop the car without throwing it back. A car's wheels
// cast their rays in one batch: no wheel's push moves anything another's ray meets.
class WheelSystem {
 public:
  static void Add(WheelController& wheel);
  static void Remove(WheelController& wheel);
  static void Step();

 private:
  struct Contact {
    WheelController* wheel = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Rigidbody* ground = nullptr;  // the body under the wheel, if any
    engine::Quaternion rotation;          // the mount's
    engine::Vector3 up;
    // At the contact point. Forces pushed in between change no velocity until the step.
    engine::Vector3 bodyVelocity;
    engine::Vector3 groundVelocity;
    float rollSpeed = 0.0f;  // along the tyre, after this step's grip
  };

  // The wheel's mount and its ray down to the ground.
  static Contact Aim(WheelController& wheel, engine::Physics::RayQuery& ray);
  // The suspension on the ground the ray found, if any.
  static void Sense(Contact& contact, bool grounded);
  // The wheels of the body on the ground this step.
  static int GroundedOn(const std::vector<Contact>& contacts, const engine::Rigidbody* body);
  static void Grip(Contact& contact, int sharing, float dt);
  static void Spin(const Contact& contact, float dt);
};

}  // namespace vehicle
