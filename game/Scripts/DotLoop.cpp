/*
 * Builds one endless sequence from three dots. With the header's defaults a pass lasts 3.2
 * seconds: three pops of 0.4, two gaps of 0.2, a hold and a shrink of 0.3 each and a pause of 1.0.
 */
#include "game/Scripts/DotLoop.h"

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"

namespace {

constexpr float kHoldShown = 0.3f;
constexpr float kShrink = 0.3f;

tween::Tween Pop(engine::RectTransform& dot, float duration) {
  tween::Tween pop = tween::Scale(dot, 1.0f, duration);
  pop.SetEase(tween::Ease::OutBack);
  return pop;
}

tween::Tween Shrink(engine::RectTransform& dot) {
  tween::Tween shrink = tween::Scale(dot, 0.0f, kShrink);
  shrink.SetEase(tween::Ease::InSine);
  return shrink;
}

}  // namespace

tween::Sequence DotLoop::Start(const engine::Object& owner) const {
  // The three dots are dereferenced below, so one missing dot cancels the loop and the caller gets
  // an empty sequence.
  if (!cone1 || !cone2 || !cone3) {
    engine::Debug::LogWarning("Dot loop: a dot is missing; no loop", &owner);
    return {};
  }
  for (const auto* dot : {&cone1, &cone2, &cone3}) (*dot)->SetLocalScale(engine::Vector3::zero());
  tween::Sequence sequence = tween::Sequence::Create(owner);
  sequence.Append(Pop(*cone1, popDuration))
      .AppendInterval(interval)
      .Append(Pop(*cone2, popDuration))
      .AppendInterval(interval)
      .Append(Pop(*cone3, popDuration))
      .AppendInterval(kHoldShown)
      .Append(Shrink(*cone1))
      .Join(Shrink(*cone2))
      .Join(Shrink(*cone3))
      .AppendInterval(hideDelay);
  // -1 repeats without end. The shrink has brought the dots back to zero, so each pass starts like
  // the first.
  sequence.SetLoops(-1);
  return sequence;
}
