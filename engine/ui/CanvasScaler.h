#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

// How a canvas on the same object turns screen pixels into canvas units. The phone UI is
// authored at 1080 x 1920 and scaled to the screen it runs on.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode {
    ConstantPixelSize,  // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize,
  };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  Vector2 referenceResolution() const { return reference_; }
  // A reference with a side of zero or less is refused with a warning.
  void SetReferenceResolution(Vector2 resolution);
  // 0 scales by the width, 1 by the height, in between a geometric blend of the two.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float scaleFactor() const { return constantScale_; }
  // Scales of zero or less are refused with a warning.
  void SetScaleFactor(float scale);

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(Vector2 screenSize) const;
  // Counts the setting changes of every scaler, so a canvas keeps its scale until one.
  static uint64_t settingsChanges() { return settingsChanges_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Relayout();

  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 reference_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  float constantScale_ = 1.0f;
  static inline uint64_t settingsChanges_ = 0;
};

}  // namespace engine
