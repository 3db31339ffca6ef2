#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler;
class RectTransform;

// The root of a UI tree drawn over the screen. Its object must have a RectTransform.
//
// A root canvas covers the screen: its rectangle is the screen in canvas units (pixels divided
// by the scale of a CanvasScaler on the same object, else 1), centred, so the world x and y of
// every widget below are screen pixels. The layout follows the screen at every input phase and
// at ForceUpdateCanvases. Both modes lay out the same way; the camera mode only names the
// camera that draws the canvas (it becomes the press camera of the pointer events).
//
// Draw order: overlay canvases above camera canvases, then by sorting order, then the canvas
// made later on top; inside a canvas, hierarchy order (a later sibling is drawn over an earlier
// one). A canvas below another one is drawn as part of it; disabling it hides its subtree.
class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  Canvas() { AddRole(kCanvasRole); }

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // The camera of a camera-mode canvas; the render layer's camera component.
  const Ref<Component>& worldCamera() const { return worldCamera_; }
  void SetWorldCamera(Ref<Component> camera) { worldCamera_ = std::move(camera); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Screen pixels per canvas unit, as last laid out.
  float scaleFactor() const { return scaleFactor_; }
  // False for a canvas inside another enabled canvas.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  // Lays this canvas out for the current screen (root canvases only).
  void RefreshLayout();
  // Lays every root canvas out for the current screen now.
  static void ForceUpdateCanvases();
  // Enabled root canvases, bottom first in draw order. The list is reused by the next call and
  // kept until a canvas comes, goes or is reordered, or the hierarchy or an activation changes.
  static const std::vector<Canvas*>& RootCanvasesInDrawOrder();

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Component> worldCamera_;
  int sortingOrder_ = 0;
  // RefreshLayout for a canvas known to be an enabled root, on a screen of this size.
  void LayOut(Vector2 screen);
  // The scaler on this object, looked up again only when the hierarchy changed.
  const CanvasScaler* Scaler();
  Ref<CanvasScaler> scaler_;
  uint64_t scalerHierarchy_ = 0;
  float scaleFactor_ = 1.0f;
  // What the scale factor was worked out for: the screen, which scaler is on and its settings.
  bool ScaleCurrent(Vector2 screen) const;
  Vector2 scaledScreen_;
  uint64_t scaledHierarchy_ = 0;
  uint64_t scaledActivation_ = 0;
  uint64_t scaledSettings_ = 0;
  // What the last layout was made for; no hierarchy version is 0 once a canvas exists.
  Vector2 laidScreen_;
  float laidScale_ = 1.0f;
  uint64_t laidHierarchy_ = 0;
  uint64_t laidChanges_ = 0;
  bool warnedNoRect_ = false;
};

}  // namespace engine
