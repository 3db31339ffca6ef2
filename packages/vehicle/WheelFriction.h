#pragma once

namespace vehicle {

// How hard a tyre grips along one direction: it holds a force up to stiffness times the load
// on the wheel, and slides beyond that.
struct WheelFriction {
  float stiffness = 1.0f;
};

}  // namespace vehicle
