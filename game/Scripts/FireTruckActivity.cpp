/*
 * Switches the level from driving to the fire fight: the activity camera replaces the gameplay
 * camera, the water jet and its dashboard come on, the current target is hidden and a hint follows
 * three seconds later. Before that, Start writes this level's orbit size into the shared
 * CameraOrbit. Collaborators are reached through static instances and checked for null, so a
 * missing one costs its own step while the others still run.
 */
#include "game/Scripts/FireTruckActivity.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr float kIdleVolume = 0.5f;
constexpr float kHintDelay = 3.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("FireTruckActivity: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

GameManager* Game() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

// The locator and the handle are checked here, but the handle's camera may itself be null, so the
// caller checks the result too.
vcam::VirtualCamera* GameplayCamera() {
  if (!Refrence::Instance || !Refrence::Instance->CameraHandle) return nullptr;
  return Refrence::Instance->CameraHandle->virtualCamera.get();
}

}  // namespace

void FireTruckActivity::Awake() {
  // The first instance keeps the slot; a later one does not replace it.
  if (!Instance) Instance = this;
}

void FireTruckActivity::Start() {
  auto& orbit = CameraOrbit::Instance;
  if (!orbit) {
    engine::Debug::LogWarning("FireTruckActivity: no CameraOrbit to tune", this);
    return;
  }
  orbit->radius = cameraRotation_Radious;
  orbit->height = cameraRotation_Height;
}

void FireTruckActivity::FireTruckActivity_ON() {
  LogEvent(engine::Format("level_{0}_firetruck",
                          PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1)));
  // Switched on before the gameplay camera goes off below, so the two overlap instead of leaving a
  // gap.
  SetActive(activityCamera, true);
  AudioManager* audio = AudioManager::Manager.get();
  if (audio) audio->StopPoliceSRN();
  if (GameManager* game = Game()) SetActive(game->pathLightParent, false);
  if (vcam::VirtualCamera* camera = GameplayCamera()) camera->gameObject().SetActive(false);
  if (SetReferenceCarGameObject::Instance)
    SetActive(SetReferenceCarGameObject::Instance->waterVFX, true);
  else
    engine::Debug::LogWarning("FireTruckActivity: no vehicle, so no water jet", this);
  SetActive(waterHandleDashBoard, true);
  HideCurrentTarget();
  if (audio) audio->CarIdleSound(AUDIO::FIRETRUCK, kIdleVolume);
  // Owned by this component: a reload before it comes due runs none of it.
  tween::DelayedCall(*this, kHintDelay, [self = engine::Ref<FireTruckActivity>(this)] {
    if (self) self->NextHint();
  });
}

// Following stops first, then the current marker is hidden. The counter is left as it is.
void FireTruckActivity::HideCurrentTarget() {
  auto& reference = GetLevelReference::Instance;
  if (!reference) return;
  reference->StopFollowTarget();
  const auto counter = static_cast<size_t>(reference->targetCounter);
  // The sign is tested on the signed counter, since -1 cast to size_t becomes a huge number. A
  // counter past the end means there is no marker left to hide.
  if (reference->targetCounter >= 0 && counter < reference->target.size() &&
      reference->target[counter])
    reference->target[counter]->gameObject().SetActive(false);
}

void FireTruckActivity::NextHint() {
  auto& hints = Tutorial::Instance;
  if (!hints) {
    engine::Debug::LogWarning("FireTruckActivity: no Tutorial for the fire fight's hint", this);
    return;
  }
  // The counter moves on before the box is asked for, so the new count is in place by then.
  ++hints->dialougeCounter;
  hints->ShowDialogueBox();
}
