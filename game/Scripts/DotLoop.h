#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Sequence.h"

namespace engine {
class Object;
}  // namespace engine

// The three-dot "loading" loop of BlinkingDots and ConeUIAnimation: the dots pop in one after
// the other, shrink away together and the pass starts again after a pause.
struct DotLoop {
  engine::Ref<engine::RectTransform> cone1;
  engine::Ref<engine::RectTransform> cone2;
  engine::Ref<engine::RectTransform> cone3;
  float popDuration = 0.4f;
  float interval = 0.2f;
  float hideDelay = 1.0f;

  // Sets the dots to zero and plays the endless loop, owned by `owner`.
  tween::Sequence Start(const engine::Object& owner) const;
};
