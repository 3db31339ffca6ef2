#pragma once

namespace engine {

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,          // a continuous force (newtons), acting over this fixed step; scaled by 1/mass
  Acceleration,   // a continuous acceleration, whatever the mass
  Impulse,        // an instant change of momentum; scaled by 1/mass
  VelocityChange  // an instant change of velocity, whatever the mass
};

}  // namespace engine
