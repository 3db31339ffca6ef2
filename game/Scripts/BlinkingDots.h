#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Sequence.h"

// Three "loading" dots on a waiting panel. They run on real time, so they go on while game time
// is held at zero behind an ad or a form, and start again from nothing at every showing.
class BlinkingDots : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> cone1;
  engine::Ref<engine::RectTransform> cone2;
  engine::Ref<engine::RectTransform> cone3;
  float popDuration = 0.4f;
  float interval = 0.2f;
  float hideDelay = 1.0f;
  tween::Sequence sequence;

  void OnEnable() override;
  void OnDisable() override;

  void StartConeLoop();
};
