/*
 * Runs the fork-lift level in two stages. Start stops the timed hints, sets the orbit size and,
 * when the cut-scene time is over, brings in the vehicle's sounds, the dashboard, the gameplay
 * camera and then a hint. TriggerDone, called by the Up button, seats the load on the fork,
 * resumes target following and swaps the truck and stop colliders; the first time, it also moves
 * the level on through AdvanceTarget.
 */
#include "game/Scripts/ForkLiftActivity.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "packages/outline/Outline.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using Mirthwood::Essentials::Audio::AudioManager;

// The intro cut-scene runs this long before the player gets the fork lift.
constexpr float kCutSceneTime = 3.0f;
// Counted from the end of the cut-scene, so the first hint comes about six seconds after Start.
constexpr float kHintDelay = 3.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

CameraHandle* Camera() {
  if (!Refrence::Instance || !Refrence::Instance->CameraHandle) return nullptr;
  return Refrence::Instance->CameraHandle.get();
}

void HideIndicator() {
  if (Tutorial::Instance) SetActive(Tutorial::Instance->fiveLevelPicUp_Indecator, false);
}

// The load stops glowing and stops colliding once it rides on the fork.
void DisarmLoad(engine::GameObject& load) {
  if (auto* outline = load.GetComponentInChildren<outline::Outline>(true))
    outline->SetEnabled(false);
  if (auto* box = load.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace

void ForkLiftActivity::Awake() {
  if (!Instance) Instance = this;
}

void ForkLiftActivity::Start() {
  if (Tutorial::Instance) Tutorial::Instance->StopDialougeShow_OnTimer();
  if (CameraOrbit::Instance) {
    CameraOrbit::Instance->radius = cameraOrbit_Radius;
    CameraOrbit::Instance->height = cameraOrbit_Height;
  }
  const engine::Ref<ForkLiftActivity> self(this);
  tween::DelayedCall(*this, kCutSceneTime, [self] {
    if (self) self->EndCutScene();
  });
}

void ForkLiftActivity::EndCutScene() {
  if (AudioManager::Manager) AudioManager::Manager->StartSoundVehicle();
  if (dashBoard) dashBoard->Play();
  CameraHandle* camera = Camera();
  if (camera && camera->virtualCamera) camera->virtualCamera->gameObject().SetActive(true);
  tween::DelayedCall(*this, kHintDelay, [] {
    if (!Tutorial::Instance) return;
    Tutorial::Instance->ShowDialogueBox();
    // Start stopped the timed hints; they resume only after this first box has been asked for.
    Tutorial::Instance->AgainDialougeShow_OnTimer();
  });
}

// A missing load or seat is only reported: the flag, the colliders and the target still move on.
void ForkLiftActivity::TriggerDone() {
  HideIndicator();
  const auto& sheet = SetReferenceCarGameObject::Instance;
  engine::Transform* fork =
      sheet && sheet->forkLiftUpDown_Part ? sheet->forkLiftUpDown_Part.get() : nullptr;
  // The seat is the fork's first child, so the order of the children in the vehicle matters.
  engine::Transform* seat = fork && fork->childCount() > 0 ? fork->GetChild(0) : nullptr;
  if (getPicUPObject) {
    DisarmLoad(*getPicUPObject);
    if (seat) {
      getPicUPObject->transform().SetParent(seat, false);
      // Zero puts the load's origin on the seat's, and as a child it then rises and falls with the
      // fork.
      getPicUPObject->transform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    } else {
      engine::Debug::LogWarning("ForkLiftActivity: the fork has no seat for the load", this);
    }
  } else {
    engine::Debug::LogWarning("ForkLiftActivity: no load at the fork", this);
  }
  if (GetLevelReference::Instance) GetLevelReference::Instance->StartFollowTarget();
  // Cleared so that the Up button no longer sees a load waiting at the fork.
  isTrigger_PickUp = false;
  SetActive(truckCollider, true);
  SetActive(stopCollider, false);
  // True until the first pickup has advanced the level; a second run then leaves the target and
  // the camera alone.
  if (handleClick) AdvanceTarget();
}

void ForkLiftActivity::AdvanceTarget() {
  auto& locator = Refrence::Instance;
  // Without a manager the event is logged with level 0.
  const int32_t level = locator && locator->GameManager ? locator->GameManager->ClassicLevel() : 0;
  if (auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main)
    firebase->LogEvent(engine::Format("level_{0}_forklift", level));
  if (auto& reference = GetLevelReference::Instance) {
    ++reference->targetCounter;
    // The counter moves on even when no target is left; the bounds check then shows nothing. A
    // negative counter casts to a huge index and fails the same check.
    const auto index = static_cast<size_t>(reference->targetCounter);
    if (index < reference->target.size() && reference->target[index])
      reference->target[index]->gameObject().SetActive(true);
  }
  SetActive(cameraCollider, true);
  if (CameraHandle* camera = Camera()) camera->CameraPosChange();
  handleClick = false;
}

void ForkLiftActivity::SkipCutScene() {
  skipCut_Scene.Invoke();
}
