#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light. Directional lights shine along their transform's forward; point and spot lights
// from their position, fading out at `range` (spots only inside spotAngle).
class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone angle, degrees

  Light();

  // Every light alive, in creation order; valid for the current call only.
  static std::vector<Light*> All();
};

}  // namespace engine
