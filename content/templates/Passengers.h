#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace content {

// A person waiting by the road, standing at `at` (on the ground) and facing `facing`: an animator
// with "IsWalk" and "IsRunning", a body box and a head below it, tagged as a pedestrian so a car
// that hits one fails the level. Placed at the scene root, as the pickup's set-down expects.
engine::GameObject& Passenger(const std::string& name, engine::Vector3 at, engine::Vector3 facing,
                              engine::Color clothes);

}  // namespace content
