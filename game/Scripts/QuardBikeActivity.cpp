/*
 * Runs the train ending of the quad-bike level and colours the pedal markers. PlayTrain swaps the
 * sound, frees the camera, hides the path light and tyre effects, starts the train and schedules
 * the win. Start hands this level's orbit radius and height to CameraOrbit, and the managers are
 * reached through Refrence.
 */
#include "game/Scripts/QuardBikeActivity.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

// The train is under way, with the bike on it, when the level is won.
constexpr float kWinDelay = 1.0f;

GameManager* Game() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

// With its follow target cleared, the virtual camera no longer tracks the bike while the train
// carries it away.
void StopFollowingTheBike() {
  CameraHandle* handle = Refrence::Instance ? Refrence::Instance->CameraHandle.get() : nullptr;
  if (handle && handle->virtualCamera) handle->virtualCamera->follow.reset();
}

void HideTyreEffects() {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (!sheet) return;
  for (const auto& effect : sheet->tireEffectOnBreak)
    if (effect) effect->gameObject().SetActive(false);
}

}  // namespace

void QuardBikeActivity::Awake() {
  // The first live component claims the handle; a second one does not replace it.
  if (!Instance) Instance = this;
}

void QuardBikeActivity::Start() {
  if (!CameraOrbit::Instance) return;
  CameraOrbit::Instance->radius = cameraRotation_Radious;
  CameraOrbit::Instance->height = cameraRotation_Height;
}

// Each part is optional: a missing sound, light or animation is passed over, and the win is still
// scheduled, so the level can end without them.
void QuardBikeActivity::PlayTrain() {
  if (AudioManager::Manager) {
    AudioManager::Manager->StopQuickly();
    AudioManager::Manager->PlayOneShot(AUDIO::TRAIN);
  }
  StopFollowingTheBike();
  GameManager* game = Game();
  if (game && game->pathLightParent) game->pathLightParent->SetActive(false);
  if (train)
    train->Restart();
  else
    engine::Debug::LogWarning("QuardBikeActivity: no train animation to play", this);
  HideTyreEffects();
  // The manager is looked up again when the delay is over instead of being captured now, so one
  // that vanished in that second is not called.
  tween::DelayedCall(*this, kWinDelay, [] {
    if (GameManager* current = Game()) current->win();
  });
}

void QuardBikeActivity::ForwardPressBTN() {
  LightPedals(redMaterial, whiteMaterial);
}

void QuardBikeActivity::BackwardPressBTN() {
  LightPedals(whiteMaterial, redMaterial);
}

void QuardBikeActivity::LightPedals(const std::shared_ptr<engine::Material>& right,
                                    const std::shared_ptr<engine::Material>& left) {
  if (rightPress) rightPress->SetMaterial(right);
  if (leftPress) leftPress->SetMaterial(left);
}
