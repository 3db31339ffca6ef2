/*
 * Turns the component's fields into a running tween and keeps its handle in tween_. Restart does
 * the work for first plays and replays alike: it kills the old tween, has Build make a new one and
 * restarts that. Build needs a fixed order: check the target, read its current value, remember the
 * first start, then let Make create the tween for the kind and apply the settings. Make
 * dereferences components without a test because ReadCurrent has just found them.
 */
#include "packages/tween/TweenComponent.h"

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"
#include "packages/tween/UiTweens.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Null when the object has a plain transform, which ReadCurrent reports as a missing component.
engine::RectTransform* RectOf(GameObject& go) {
  return dynamic_cast<engine::RectTransform*>(&go.transform());
}

}  // namespace

// Once a tween was built, enabling again does not start another. If Build failed, the handle is
// empty and the next enable tries again.
void TweenComponent::OnEnable() {
  if (autoPlay && !tween_.valid()) Play();
}

void TweenComponent::Play() {
  if (!tween_.valid()) {
    Restart();
    return;
  }
  tween_.Play();
}

void TweenComponent::Pause() {
  tween_.Pause();
}

void TweenComponent::Restart() {
  // Killed before the new one exists, so that two tweens never write the same target.
  tween_.Kill();
  tween_ = Build();
  tween_.Restart();
}

void TweenComponent::Restart(float newDelay) {
  // Kept in the field, so later restarts use the new delay too.
  delay = newDelay;
  Restart();
}

void TweenComponent::Complete() {
  tween_.Complete();
}

void TweenComponent::Kill() {
  tween_.Kill();
}

// An empty target and a destroyed one look the same here; Build rules out the second before
// calling this.
GameObject& TweenComponent::TargetObject() const {
  return target ? *target : gameObject();
}

// Single numbers travel in x, with y and z at 0, so that all kinds share one type for their start.
// On false, `out` is untouched.
bool TweenComponent::ReadCurrent(Vector3& out) const {
  GameObject& go = TargetObject();
  engine::Transform& t = go.transform();
  switch (kind) {
    case Kind::Move:
      out = t.position();
      return true;
    case Kind::LocalMove:
      out = t.localPosition();
      return true;
    case Kind::Scale:
      out = t.localScale();
      return true;
    case Kind::Rotate:
      out = t.eulerAngles();
      return true;
    case Kind::LocalRotate:
      out = t.localEulerAngles();
      return true;
    // The group comes before the graphic, in the same order as in Make, so the alpha read and the
    // alpha animated belong to one component.
    case Kind::Fade:
      if (auto* group = go.GetComponent<engine::CanvasGroup>()) {
        out = Vector3(group->alpha(), 0.0f, 0.0f);
        return true;
      }
      if (auto* graphic = go.GetComponent<engine::Graphic>()) {
        out = Vector3(graphic->color().a, 0.0f, 0.0f);
        return true;
      }
      return false;
    case Kind::Anchor:
      if (auto* rect = RectOf(go)) {
        out = Vector3(rect->anchoredPosition());
        return true;
      }
      return false;
    case Kind::Fill:
      if (auto* image = go.GetComponent<engine::Image>()) {
        out = Vector3(image->fillAmount(), 0.0f, 0.0f);
        return true;
      }
      return false;
    case Kind::Value:
      out = Vector3(value_, 0.0f, 0.0f);
      return true;
  }
  return false;
}

Tween TweenComponent::Build() {
  // A target that is gone must not turn the tween onto this component's own object.
  if (target.expired()) {
    engine::Debug::LogWarning("TweenComponent on '" + name() + "': its target was destroyed", this);
    return {};
  }
  Vector3 current;
  // Runs even with useFrom, since it also proves that the component Make will use is there.
  if (!ReadCurrent(current)) {
    engine::Debug::LogWarning("TweenComponent on '" + name() +
                                  "': the target lacks the component this kind of tween needs",
                              this);
    return {};
  }
  // Captured once only: a move from 0 to 5 stopped at 3 starts again from 0, not 3. It is captured
  // with useFrom as well, so switching that off later goes back to the first value.
  if (!haveStart_) {
    capturedStart_ = current;
    haveStart_ = true;
  }
  Tween t = Make(useFrom ? from : capturedStart_);
  if (!t.valid()) return t;
  // The factories tie most kinds to the target. SetLink moves the tween to this component, because
  // the callback here and the one in Make capture `this` and must not outlive it.
  return t.SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetUnscaled(unscaledTime)
      .SetId(id)
      .SetRelative(relative)
      .SetLink(*this)
      .OnComplete([this] { onComplete.Invoke(); });
}

Tween TweenComponent::Make(Vector3 start) {
  GameObject& go = TargetObject();
  engine::Transform& t = go.transform();
  switch (kind) {
    case Kind::Move:
      return tween::Move(t, to, duration).From(start);
    case Kind::LocalMove:
      return LocalMove(t, to, duration).From(start);
    case Kind::Scale:
      return Scale(t, to, duration).From(start);
    case Kind::Rotate:
      // Both ends become quaternions, so a turn from 350 to 10 degrees covers 20 degrees, not 340
      // back.
      return Rotate(t, Quaternion::Euler(to), duration).From(Quaternion::Euler(start));
    case Kind::LocalRotate:
      return LocalRotate(t, Quaternion::Euler(to), duration).From(Quaternion::Euler(start));
    case Kind::Fade:
      if (auto* group = go.GetComponent<engine::CanvasGroup>())
        return Fade(*group, to.x, duration).From(start.x);
      return Fade(*go.GetComponent<engine::Graphic>(), to.x, duration).From(start.x);
    case Kind::Anchor:
      return AnchorMove(*RectOf(go), Vector2(to), duration).From(Vector2(start));
    case Kind::Fill:
      return Fill(*go.GetComponent<engine::Image>(), to.x, duration).From(start.x);
    case Kind::Value:
      return tween::Value<float>(*this, start.x, to.x, duration, [this](float v) {
        // Stored before the event, so a listener that calls value() already sees the new number.
        value_ = v;
        onValue.Invoke(v);
      });
  }
  return {};
}

// Code run by one restart may destroy a component further down the list. Held as references,
// destroyed ones read as empty and are skipped.
void RestartAll(GameObject& root, bool includeInactive) {
  std::vector<engine::Ref<TweenComponent>> found;
  for (TweenComponent* c : root.GetComponentsInChildren<TweenComponent>(includeInactive))
    found.emplace_back(c);
  for (auto& c : found)
    if (c) c->Restart();
}

}  // namespace tween
