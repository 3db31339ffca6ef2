/*
 * Turns the cockpit's 3-D wheel or handlebar with the on-screen wheel and finishes the cockpit's
 * setup once the level has loaded. Start runs a coroutine that takes the on-screen wheel, waits
 * for the game manager's loaded flag, then starts the vehicle's sounds and retunes the wheel for a
 * quad bike. UpdateSteeringAngle has no Update of its own here; a caller drives it, and it does
 * nothing until the on-screen wheel has been taken.
 */
#include "game/Scripts/DashBoard.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"

namespace {

using Mirthwood::Essentials::Audio::AudioManager;

// The 3-D wheel leans toward the driver; the handlebar leans the other way.
constexpr float kSteeringPitch = 13.47f;
constexpr float kHandlePitch = -24.609f;

}  // namespace

void DashBoard::Awake() {
  if (!Instance) Instance = this;
}

void DashBoard::Start() {
  StartCoroutine(LevelReady());
}

engine::Routine DashBoard::LevelReady() {
  SteeringWheel = SteeringWheelC::Instance;
  const engine::Ref<GameManager> game =
      Refrence::Instance ? Refrence::Instance->GameManager : engine::Ref<GameManager>();
  if (!game) {
    engine::Debug::LogWarning("DashBoard: no GameManager, the vehicle's sounds do not start", this);
    co_return;
  }
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([game] { return !game || game->sceneLoaded; });
  co_await levelReady;
  // The wait also ends when the manager is destroyed; nothing is started then.
  if (!game) co_return;

  // Read only after the wait, because the vehicle that carries this sheet is spawned in the step
  // that raises the flag.
  const auto& sheet = SetReferenceCarGameObject::Instance;
  // A fork lift is left out: its activity starts the sounds when the cut-scene ends.
  if (!sheet || !sheet->is_ForkLift) {
    if (AudioManager::Manager) AudioManager::Manager->StartSoundVehicle();
  }
  if (!sheet || !sheet->is_QuardBikeActivity) co_return;
  // The handlebar turns less far and springs back slower than a wheel.
  if (SteeringWheel) {
    SteeringWheel->valueMultiplier = 0.7f;
    SteeringWheel->maximumSteeringAngle = 30.0f;
    SteeringWheel->wheelReleasedSpeed = 150.0f;
  }
  if (UIManager* ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr)
    if (ui->HandleQuardBikeDashBoard) ui->HandleQuardBikeDashBoard->SetActive(true);
}

void DashBoard::UpdateSteeringAngle() {
  if (!SteeringWheel) return;
  float pitch = 0.0f;
  engine::GameObject* item = TurningItem(pitch);
  if (!item) return;
  engine::Transform& pose = item->transform();
  // The on-screen angle goes in negated about local z: 30 degrees there gives -30 here, on top of
  // the item's rest pitch.
  const engine::Quaternion target =
      engine::Quaternion::Euler(pitch, 0.0f, -SteeringWheel->wheelAngle);
  pose.SetLocalRotation(engine::Quaternion::Slerp(pose.localRotation(), target,
                                                  rotationSmoothness * engine::Time::deltaTime()));
}

// Writes the chosen item's rest pitch and returns the item, or null after a warning. A quad bike
// without a handlebar does not fall back to a 3-D wheel.
engine::GameObject* DashBoard::TurningItem(float& restPitch) {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  if (sheet && sheet->is_QuardBikeActivity) {
    restPitch = kHandlePitch;
    const auto& bike = QuardBikeActivity::Instance;
    if (bike && bike->quardBike_Handle) return bike->quardBike_Handle.get();
    if (!warnedHandle_)
      engine::Debug::LogWarning("DashBoard: no quad-bike handlebar to turn", this);
    warnedHandle_ = true;
    return nullptr;
  }
  restPitch = kSteeringPitch;
  const int32_t index = currentSteering_3d;
  if (index >= 0 && index < static_cast<int32_t>(steerings.size()) && steerings[index])
    return steerings[index].get();
  // A different bad index warns again, while the same one stays quiet.
  if (warnedSteering_ != index)
    engine::Debug::LogWarning("DashBoard: no 3-D steering wheel " + std::to_string(index), this);
  warnedSteering_ = index;
  return nullptr;
}

const std::vector<engine::Ref<engine::GameObject>>* DashBoard::ItemsOfKind(int32_t kind) const {
  switch (kind) {
    case 0:
      return &steerings;
    case 1:
      return &shifters;
    case 2:
      return &leftBoardItems;
    case 3:
      return &rightBoardItems;
    default:
      return nullptr;
  }
}
