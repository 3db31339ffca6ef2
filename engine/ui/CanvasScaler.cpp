/*
 * Works out a canvas's scale, either a constant or a blend of the screen's ratios to a reference
 * resolution. Accepted settings, enabling and disabling all go through Relayout, which makes the
 * canvas on the same object ask for its scale again.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  Relayout();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // Negated so that NaN is refused too; ScaleFor divides by both sides.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
    Debug::LogWarning("CanvasScaler: reference resolution " + std::to_string(resolution.x) + "x" +
                          std::to_string(resolution.y) + " refused; keeping the old one",
                      this);
    return;
  }
  reference_ = resolution;
  Relayout();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = Mathf::Clamp01(match);
  Relayout();
}

void CanvasScaler::SetScaleFactor(float scale) {
  if (!(scale > 0.0f)) {
    Debug::LogWarning("CanvasScaler: scale factor " + std::to_string(scale) + " refused", this);
    return;
  }
  constantScale_ = scale;
  Relayout();
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
  // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for 0.5.
  const float logWidth = std::log2(screenSize.x / reference_.x);
  const float logHeight = std::log2(screenSize.y / reference_.y);
  // For a 2160 x 1920 screen, reference 1080 x 1920 and match 0.5, the logarithms 1 and 0 blend to
  // 0.5, a scale of about 1.41.
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
}

void CanvasScaler::OnEnable() {
  Relayout();
}
void CanvasScaler::OnDisable() {
  Relayout();
}

void CanvasScaler::Relayout() {
  // Counted before the refresh: the canvas compares this count and would otherwise keep its old
  // scale.
  ++settingsChanges_;
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->RefreshLayout();
}

}  // namespace engine
