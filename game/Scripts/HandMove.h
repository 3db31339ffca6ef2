#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

// The tutorial hand: sweeps over a half circle and back, for as long as it is shown.
class HandMove : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> hand;
  // In canvas units.
  float radius = 100.0f;
  // Seconds for one half circle.
  float duration = 1.5f;

  void Start() override;

  void AnimateHandHalfCircle();

 private:
  void PlaceHand(float degrees);
};
