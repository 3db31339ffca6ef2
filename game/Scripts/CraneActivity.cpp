/*
 * Opens and closes the crane part of a level. CraneActivityOn swaps driving for the crane: the
 * dashboard, path lights and current target go off, and the crane's camera and dashboard come on.
 * ActivityComplete hides the crane's controls, makes the truck the level's car and, one second
 * later, reports the win and starts the orbit. References are checked before use, so a missing one
 * skips just the step that needs it.
 */
#include "game/Scripts/CraneActivity.h"

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Debug.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/outline/Outline.h"
#include "packages/tween/Tweening.h"

namespace {

using Mirthwood::Essentials::Audio::AudioManager;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("CraneActivity: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

}  // namespace

void CraneActivity::Awake() {
  if (!Instance) Instance = this;
}

void CraneActivity::Start() {
  if (Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  // The crane camera orbits at the end, not the gameplay camera.
  if (GameManager) GameManager->stopCameraRotation = true;
  // Kept because SetSpotLightGreen overwrites the light's colour and needs this one to go back to.
  if (spotLight) originalSpotLightColor = spotLight->color;
}

void CraneActivity::CraneActivityOn() {
  const int32_t level = PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1);
  LogEvent("level_" + std::to_string(level) + "_crane_activity");
  auto& reference = GetLevelReference::Instance;
  if (reference) reference->craneActivity_On = true;
  if (AudioManager::Manager) AudioManager::Manager->StopQuickly();
  SetActive(craneActivityCamera, true);
  if (DashBoard::Instance) DashBoard::Instance->gameObject().SetActive(false);
  if (Refrence::Instance && Refrence::Instance->GameAction)
    Refrence::Instance->GameAction->CraneActivity();
  SetActive(craneDashBoard, true);
  if (GameManager) SetActive(GameManager->pathLightParent, false);
  if (reference) {
    reference->StopFollowTarget();
    // The cast turns a negative counter into a huge one, so the single bounds check below rejects
    // it as well as a counter past the end.
    const auto counter = static_cast<size_t>(reference->targetCounter);
    if (counter < reference->target.size() && reference->target[counter])
      reference->target[counter]->gameObject().SetActive(false);
  }
  SetActive(vfxWood, true);
  for (const auto& piece : pickWoodPieces) {
    if (!piece) continue;
    if (auto* outline = piece->GetComponent<outline::Outline>()) outline->SetEnabled(true);
  }
}

void CraneActivity::ActivityComplete() {
  SetActive(dropWoodVFX, false);
  if (spotLight) spotLight->gameObject().SetActive(false);
  engine::Transform* truck = woodVehicleBody ? woodVehicleBody->parent() : nullptr;
  // Set before the delayed win(), so the truck is already the car when that runs.
  if (GameManager && truck) GameManager->GetCar = &truck->gameObject();
  SetActive(craneDashBoard, false);
  CameraOrbit* orbit =
      craneActivityCamera ? craneActivityCamera->GetComponent<CameraOrbit>() : nullptr;
  // The drop effect was switched off above, but its transform still marks the point to circle.
  if (orbit && dropWoodVFX) orbit->Target = &dropWoodVFX->transform();
  if (truck) {
    if (auto* sheet = truck->gameObject().GetComponent<SetReferenceCarGameObject>()) {
      sheet->SetEnabled(true);
      if (sheet->winParticle) sheet->winParticle->Play();
    }
  }
  // The callback runs a second later, when the camera may be gone; a Ref can be tested then, a raw
  // pointer could not.
  engine::Ref<CameraOrbit> orbitRef = orbit;
  tween::DelayedCall(*this, 1.0f, [this, orbitRef] {
    if (GameManager) GameManager->win();
    if (orbitRef) orbitRef->StartRotation();
  });
}

void CraneActivity::SetSpotLightGreen(bool green) {
  if (spotLight)
    spotLight->color = green ? engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : originalSpotLightColor;
}
