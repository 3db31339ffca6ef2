/*
 * Builds tweens of UI components from small get and put lambdas. Each public function picks a
 * property and passes it to Launch, which makes the tween and registers it with the component as
 * both owner and target. The start value is read when the tween first starts, not when the
 * function is called.
 */
#include "packages/tween/UiTweens.h"

#include <memory>

#include "engine/core/Ref.h"
#include "packages/tween/TweenManager.h"

namespace tween {
namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::Graphic;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Vector2;

// Both lambdas reach the component through a handle: once it is gone, the getter yields a default
// value and the setter does nothing, where a plain reference would dangle.
template <class T, class C, class Get, class Put>
Tween Launch(C& component, Get get, Put put, T to, float duration) {
  Ref<C> ref(component);
  auto core = std::make_shared<Tweener<T>>([ref, get] { return ref ? get(*ref) : T{}; },
                                           [ref, put](T v) {
                                             if (ref) put(*ref, v);
                                           },
                                           to, duration);
  TweenManager::Get().Add(core, component, component);
  return Tween(core);
}

Tween AnchorAxis(RectTransform& rect, int axis, float to, float duration) {
  return Launch<float>(
      rect, [axis](RectTransform& r) { return r.anchoredPosition()[axis]; },
      [axis](RectTransform& r, float v) {
        // Read afresh at each step with one axis replaced, so an x tween and a y tween can run on
        // the same rect together.
        Vector2 p = r.anchoredPosition();
        p[axis] = v;
        r.SetAnchoredPosition(p);
      },
      to, duration);
}

}  // namespace

Tween AnchorMove(RectTransform& rect, Vector2 to, float duration) {
  return Launch<Vector2>(
      rect, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween AnchorMoveX(RectTransform& rect, float to, float duration) {
  return AnchorAxis(rect, 0, to, duration);
}

Tween AnchorMoveY(RectTransform& rect, float to, float duration) {
  return AnchorAxis(rect, 1, to, duration);
}

Tween Fade(CanvasGroup& group, float to, float duration) {
  return Launch<float>(
      group, [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}

// Starts from the graphic's present colour at each step, so changes made meanwhile to red, green
// or blue survive.
Tween Fade(Graphic& graphic, float to, float duration) {
  return Launch<float>(
      graphic, [](Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) { g.SetColor(g.color().WithAlpha(a)); }, to, duration);
}

// Writes alpha too, so next to a Fade on the same graphic, whichever steps later in the frame
// decides the alpha.
Tween ColorTo(Graphic& graphic, Color to, float duration) {
  return Launch<Color>(
      graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to,
      duration);
}

Tween Fill(Image& image, float to, float duration) {
  return Launch<float>(
      image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float f) { i.SetFillAmount(f); },
      to, duration);
}

}  // namespace tween
