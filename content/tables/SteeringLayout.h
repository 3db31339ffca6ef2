#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace content {

// The on-screen wheel's layout for each main-mode level (index level - 1), as set on the wheel
// in the editor: its anchored position, its scale and the gear button's anchored position.
struct SteeringLayout {
  std::vector<engine::Vector3> steeringPos;
  std::vector<engine::Vector3> steeringScale;
  std::vector<engine::Vector3> switchGearPos;
};

SteeringLayout MainLevelSteeringLayout();

}  // namespace content
