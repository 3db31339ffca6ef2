#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Sequence.h"

namespace engine {
class AsyncOperation;
}  // namespace engine

// The app's first scene: sets the device's render options, makes sure the music setting
// exists, reports the start and loads "GamePlay" behind the splash, letting it show no sooner
// than its minimum time and only once it is nearly loaded. It also carries the privacy link and
// accept button and the logo animation.
class Splash : public engine::Behaviour {
 public:
  // A device with at most this much memory (MB) draws without fog; a larger one gets quality
  // level 1.
  static constexpr int32_t kFogMemoryLimit = 4500;
  static constexpr float kLoadRequestDelay = 4.0f;

  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::AudioSource> music;
  // Seconds after the load request before "GamePlay" may show.
  float loadtime = 4.0f;
  engine::Ref<engine::RectTransform> logoTransform;
  engine::Ref<engine::CanvasGroup> logoCanvasGroup;
  tween::Sequence loopSequence;
  engine::Ref<engine::RectTransform> textRectTransform;
  engine::Ref<engine::RectTransform> fillBarRectTransform;
  // The device's memory in MB, read on the first frame.
  int32_t mem = 0;

  // Stored as "PrivacyAccept": true exactly when it holds 1.
  static bool PrivacyAccept();
  static void SetPrivacyAccept(bool accept);

  void Start() override;

  void StartButton();
  void AcceptBTN();
  void Privacy();
  void AnimateLogoIn();
  void StartLoopAnimation();
  void UpdateTextPosition(float progress);

  // The held-back load of "GamePlay"; empty until it has been asked for.
  const std::shared_ptr<engine::AsyncOperation>& gamePlayLoad() const { return load_; }

 private:
  void ApplyDeviceOptions();
  void ApplyMusicSetting();
  engine::Routine LoadGamePlay();

  tween::Sequence logoIn_;
  bool loadBegun_ = false;
  std::shared_ptr<engine::AsyncOperation> load_;
};
