#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Sequence.h"

// The loading panel's dots. In "GamePlay" the panel is how a new mode takes effect: shown for
// the first time, it reloads the scene 3 s of game time later. Anywhere else it only reports
// that the loading screen was seen. It acts once per scene load.
class ConeUIAnimation : public engine::Behaviour {
 public:
  static constexpr float kReloadDelay = 3.0f;

  engine::Ref<engine::RectTransform> cone1;
  engine::Ref<engine::RectTransform> cone2;
  engine::Ref<engine::RectTransform> cone3;
  float popDuration = 0.4f;
  float interval = 0.2f;
  float hideDelay = 1.0f;
  tween::Sequence sequence;

  void Start() override;

  void StartConeLoop();
};
