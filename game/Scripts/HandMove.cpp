/*
 * Swings a UI hand endlessly along a half circle by tweening an angle and converting it to an
 * anchored position.
 */
#include "game/Scripts/HandMove.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Sequence.h"
#include "packages/tween/Tweening.h"

namespace {

constexpr float kPauseAtTheEnd = 0.5f;

}  // namespace

void HandMove::Start() {
  AnimateHandHalfCircle();
}

void HandMove::AnimateHandHalfCircle() {
  engine::Ref<HandMove> self(this);
  const auto place = [self](float degrees) {
    if (self) self->PlaceHand(degrees);
  };
  // The return leg ends at 0 degrees, where the next loop starts, so repeating causes no jump.
  tween::Sequence::Create(*this)
      .Append(tween::Value(*this, 0.0f, 180.0f, duration, place).SetEase(tween::Ease::InOutSine))
      .AppendInterval(kPauseAtTheEnd)
      .Append(tween::Value(*this, 180.0f, 0.0f, duration, place).SetEase(tween::Ease::InOutSine))
      .SetLoops(-1);
}

void HandMove::PlaceHand(float degrees) {
  if (!hand) return;
  const float radians = degrees * engine::Mathf::Deg2Rad;
  // With radius 100, 0 degrees gives (100, 0), 90 gives (0, 100) and 180 gives (-100, 0).
  hand->SetAnchoredPosition(
      {engine::Mathf::Cos(radians) * radius, engine::Mathf::Sin(radians) * radius});
}
