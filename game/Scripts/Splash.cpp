/*
 * Runs the app's first moments: Start applies the device options, begins the load and then settles
 * the music setting. StartButton serves both Start and the accept button, and loadBegun_ lets only
 * its first call launch LoadGamePlay, which requests the scene, holds it back and releases it at
 * the end. The logo runs on a path of its own, where AnimateLogoIn hands over to the endless
 * StartLoopAnimation once its sequence completes. The privacy and music choices are kept in
 * PlayerPrefs.
 */
#include "game/Scripts/Splash.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/RenderSettings.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/PrefsManager.h"
#include "packages/tween/Ease.h"
#include "packages/tween/LoopType.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/UiTweens.h"

namespace {

using Mirthwood::Essentials::Audio::AudioManager;

constexpr const char* kGamePlay = "GamePlay";
// A held-back load stops here until it may activate.
constexpr float kHeldBackProgress = 0.9f;
constexpr int32_t kFarQuality = 1;
constexpr engine::Vector2 kLogoStart{0.0f, 800.0f};
constexpr float kLogoRestY = 244.0f;
constexpr float kLabelGap = 10.0f;

tween::Tween Eased(tween::Tween tween, tween::Ease ease) {
  tween.SetEase(ease);
  return tween;
}

}  // namespace

bool Splash::PrivacyAccept() {
  return engine::PlayerPrefs::GetInt(PrefsManager::PRIVACYACCEPT, 0) == 1;
}

void Splash::SetPrivacyAccept(bool accept) {
  engine::PlayerPrefs::SetInt(PrefsManager::PRIVACYACCEPT, accept ? 1 : 0);
}

void Splash::Start() {
  ApplyDeviceOptions();
  StartButton();
  ApplyMusicSetting();
}

void Splash::ApplyDeviceOptions() {
  // One finger for the whole game; only the zoo photo step allows more for a while.
  engine::Input::SetMultiTouchEnabled(false);
  mem = engine::SystemInfo::systemMemorySize();
  // The limit itself counts as low memory: 4500 turns fog off and leaves the quality level alone,
  // while 6000 sets the quality level and leaves fog alone.
  if (mem <= kFogMemoryLimit) {
    engine::RenderSettings::SetFog(false);
  } else {
    engine::QualitySettings::SetQualityLevel(kFarQuality);
  }
}

void Splash::ApplyMusicSetting() {
  // A missing key is written as 1 before it is read back, so a first run starts with music on.
  if (!engine::PlayerPrefs::HasKey(AudioManager::MUSIC))
    engine::PlayerPrefs::SetInt(AudioManager::MUSIC, 1);
  const int32_t stored = engine::PlayerPrefs::GetInt(AudioManager::MUSIC);
  if (music) {
    // Only a stored 1 plays; 0, or any other number, mutes the source.
    music->mute = stored != 1;
  } else {
    engine::Debug::LogWarning("Splash: no music source", this);
  }
  engine::Debug::Log("music " + std::to_string(stored), this);
}

void Splash::StartButton() {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (firebase) {
    firebase->LogEvent("start_click");
  } else {
    engine::Debug::LogWarning("Splash: no FirebaseManager, start_click not logged", this);
  }
  if (loadingPanel) loadingPanel->SetActive(true);
  // The accept button runs this again. A second held-back load would never be let through (its
  // routine ends with this scene) and would hold up every later load, so there is one.
  if (loadBegun_) return;
  loadBegun_ = true;
  StartCoroutine(LoadGamePlay());
}

void Splash::AcceptBTN() {
  // Stored first, because StartButton returns early when the load has already begun.
  SetPrivacyAccept(true);
  StartButton();
}

void Splash::Privacy() {
  engine::Application::OpenURL(engine::Settings::Current().privacyUrl);
}

// With the default loadtime the earliest switch comes 4 + 4 = 8 seconds after the first
// StartButton call, and later if the load is slower.
engine::Routine Splash::LoadGamePlay() {
  co_await engine::WaitForSeconds(kLoadRequestDelay);
  load_ = engine::SceneManager::LoadSceneAsync(kGamePlay, engine::LoadSceneMode::Single);
  // Must directly follow the request, or a quick load could replace the splash during the wait
  // below. While held back, progress stops at 0.9, so waiting for 1 would never end.
  load_->SetAllowSceneActivation(false);
  co_await engine::WaitForSeconds(loadtime);
  const engine::WaitUntil nearlyLoaded(
      [load = load_] { return load->progress() >= kHeldBackProgress; });
  co_await nearlyLoaded;
  load_->SetAllowSceneActivation(true);
}

void Splash::AnimateLogoIn() {
  if (!logoTransform || !logoCanvasGroup) {
    engine::Debug::LogWarning("Splash: no logo to animate", this);
    return;
  }
  // Played again, it starts over rather than fighting the earlier run.
  if (logoIn_.valid()) logoIn_.Kill();
  if (loopSequence.valid()) loopSequence.Kill();
  logoTransform->SetAnchoredPosition(kLogoStart);
  logoCanvasGroup->SetAlpha(0.0f);
  // The loop may have been stopped at any scale between 0.95 and 1.1, so the entrance sets it back
  // to 1.
  logoTransform->SetLocalScale(engine::Vector3::one());
  logoIn_ = tween::Sequence::Create(*this);
  // The joined fade starts together with the move and outlasts it, 1.0 against 0.8 seconds, so the
  // loop begins after one second.
  logoIn_.Append(Eased(tween::AnchorMoveY(*logoTransform, kLogoRestY, 0.8f), tween::Ease::OutBack))
      .Join(tween::Fade(*logoCanvasGroup, 1.0f, 1.0f))
      .OnComplete([ref = engine::Ref<Splash>(this)] {
        if (ref) ref->StartLoopAnimation();
      });
}

void Splash::StartLoopAnimation() {
  if (!logoTransform) {
    engine::Debug::LogWarning("Splash: no logo to animate", this);
    return;
  }
  if (loopSequence.valid()) loopSequence.Kill();
  engine::RectTransform& logo = *logoTransform;
  constexpr tween::Ease kSway = tween::Ease::InOutSine;
  loopSequence = tween::Sequence::Create(*this);
  // Each joined turn runs beside its scale step: one second up to 1.1 and 5 degrees, one second
  // down to 0.95 and -5 degrees. Yoyo then plays this backwards, so the motion has no jump, and -1
  // repeats it without end.
  loopSequence.Append(Eased(tween::Scale(logo, 1.1f, 1.0f), kSway))
      .Join(Eased(tween::LocalRotate(logo, engine::Vector3{0.0f, 0.0f, 5.0f}, 1.0f), kSway))
      .Append(Eased(tween::Scale(logo, 0.95f, 1.0f), kSway))
      .Join(Eased(tween::LocalRotate(logo, engine::Vector3{0.0f, 0.0f, -5.0f}, 1.0f), kSway));
  loopSequence.SetLoops(-1, tween::LoopType::Yoyo);
}

void Splash::UpdateTextPosition(float progress) {
  if (!textRectTransform || !fillBarRectTransform) return;
  const engine::Vector2 at = textRectTransform->anchoredPosition();
  // Puts the label just past the filled part of the bar. A bar 600 wide at x -300 with progress
  // 0.5 gives 300 - 300 + 10 = 10. Progress is a fraction and is not clamped here.
  const float x = fillBarRectTransform->rect().width * progress +
                  fillBarRectTransform->anchoredPosition().x + kLabelGap;
  textRectTransform->SetAnchoredPosition({x, at.y});
}
