/*
 * Polls how much of the vehicle's box lies in the zone and, once the share is large enough, runs
 * the action chosen by zoneType. Start and OnEnable lead to BeginWatching, whose coroutine waits
 * for the level, looks up both colliders, polls and then calls HandleZoneAction. The actions
 * combine the same few steps: remove the marker, take the controls away, switch the zone off, move
 * to the next target. Longer activities belong to other singletons and are handed over after a
 * delay. fired_ ends the polling and blocks a second action.
 */
#include "game/Scripts/ZoneTrigger.h"

#include "game/Scripts/Tutorial.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/platform/Debug.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"
#include "packages/vehicle/WheelController.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr float kDefaultTriggerPersantage = 0.7f;
constexpr float kHandOverDelay = 1.0f;
// The zoo view and the train wait a little longer: the camera or the wagon settles first.
constexpr float kLongHandOverDelay = 2.0f;
// As long as kHandOverDelay, so the marker has about shrunk away when an activity takes over.
constexpr float kMarkerShrinkTime = 1.0f;

GameManager* Game() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

engine::GameObject* Car() {
  GameManager* game = Game();
  return game ? game->GetCar.get() : nullptr;
}

// Looked up anew at each call, so it follows whichever car GameManager holds at that moment. The
// result is null when the car or the component is missing, and callers must test it.
template <class T>
T* CarPart() {
  engine::GameObject* car = Car();
  return car ? car->GetComponent<T>() : nullptr;
}

// The activity singleton, with a warning when the level has none.
template <class T>
T* Activity(const engine::Ref<T>& instance, const char* name) {
  if (!instance)
    engine::Debug::LogWarning(std::string("ZoneTrigger: no ") + name + " in the level");
  return instance.get();
}

}  // namespace

void ZoneTrigger::Awake() {
  if (!Instance) Instance = this;
}

void ZoneTrigger::OnEnable() {
  // Hiding the marker ended the watch; a zone that has not fired watches again once it is back.
  if (started_ && !fired_) BeginWatching(true);
}

void ZoneTrigger::Start() {
  // Until this is set, OnEnable leaves the watch alone, so the first activation does not begin it
  // twice.
  started_ = true;
  BeginWatching(false);
}

void ZoneTrigger::BeginWatching(bool fromNextFrame) {
  // Written as a negated range test so that NaN, which fails both comparisons, also falls back to
  // the default.
  if (!(triggerPersantage >= 0.0f && triggerPersantage <= 1.0f)) {
    engine::Debug::LogWarning("ZoneTrigger: triggerPersantage " +
                                  std::to_string(triggerPersantage) +
                                  " is not between 0 and 1; using 0.7",
                              this);
    triggerPersantage = kDefaultTriggerPersantage;
  }
  // The old watch is stopped before its handle is overwritten, so two coroutines never poll for
  // the same zone.
  StopCoroutine(watch_);
  watch_ = StartCoroutine(Watch(fromNextFrame));
}

engine::Routine ZoneTrigger::Watch(bool fromNextFrame) {
  // A marker shown by another zone's action must not fire this one inside that action.
  if (fromNextFrame) co_await engine::NextFrame{};
  // Awaited by name: our compiler destroys a temporary awaitable twice.
  const engine::WaitUntil levelReady([] {
    // Fetched again at each check, because the GameManager may not exist yet when the wait begins.
    GameManager* game = Game();
    return game && game->sceneLoaded;
  });
  co_await levelReady;

  // The colliders are looked up only after the wait, when the level is loaded. If one is missing
  // the polling still goes on, but IsTarget70PercentInside answers false for as long as it is
  // null.
  zoneCollider = GetComponent<engine::Collider>();
  if (!zoneCollider) engine::Debug::LogWarning("ZoneTrigger: no collider on the zone", this);
  auto& sheet = SetReferenceCarGameObject::Instance;
  carCollider = sheet ? sheet->vehicleBodyCollider : engine::Ref<engine::Collider>();
  if (!carCollider) engine::Debug::LogWarning("ZoneTrigger: no vehicle body collider", this);

  while (!fired_ && !IsTarget70PercentInside()) co_await engine::NextFrame{};
  HandleZoneAction();
}

// Measures the overlap as a share of the car's box, not of the zone's. A car box of volume 12 with
// 9 inside gives 0.75 and passes a threshold of 0.7; with 8 inside it gives 0.67 and does not. A
// zone box smaller than the required share of the car's volume can therefore never fire.
bool ZoneTrigger::IsTarget70PercentInside() const {
  if (!carCollider || !zoneCollider) return false;
  const engine::Bounds car = carCollider->bounds();
  const float carVolume = car.Volume();
  // A disabled body collider has an empty box: nothing of it can be inside.
  if (!(carVolume > 0.0f)) return false;
  // Zero when the boxes only touch, so face contact never counts, whatever the threshold.
  const float overlap = engine::OverlapVolume(car, zoneCollider->bounds());
  return overlap > 0.0f && overlap / carVolume >= triggerPersantage;
}

void ZoneTrigger::HandleZoneAction() {
  // Once per level: a second pass would win or hand over again.
  if (fired_) return;
  // Set before the action runs, so a call that comes back here from inside the action returns at
  // once.
  fired_ = true;
  switch (zoneType) {
    case ZoneType::Win:
      DeActiveVFX();
      DeactiveControler();
      ZoneOff();
      if (GameManager* game = Game()) game->win();
      break;
    case ZoneType::Pickup:
      DeActiveVFX();
      DeactiveControler();
      ZoneOff();
      // The next marker shows when the passengers are on board.
      NextTarget(false);
      // Only zoo levels change the camera view at a pickup.
      if (PickAndDropActivity::Instance && PickAndDropActivity::Instance->isZooLevel &&
          Refrence::Instance && Refrence::Instance->CameraHandle)
        Refrence::Instance->CameraHandle->CameraPosChange();
      // The callback captures nothing and looks the activity up when the delay ends, so it holds
      // no pointer that could go stale meanwhile.
      tween::DelayedCall(*this, kHandOverDelay, [] {
        if (auto* pickup = Activity(PickAndDropActivity::Instance, "PickAndDropActivity"))
          pickup->Pick_Passengers();
      });
      break;
    case ZoneType::CraneActivity:
      DeActiveVFX();
      DeactiveControler();
      ZoneOff();
      tween::DelayedCall(*this, kHandOverDelay, [] {
        if (auto* crane = Activity(CraneActivity::Instance, "CraneActivity"))
          crane->CraneActivityOn();
      });
      break;
    case ZoneType::ZooActivity:
      DeActiveVFX();
      DeactiveControler();
      ZoneOff();
      NextTarget(false);
      tween::DelayedCall(*this, kLongHandOverDelay, [] {
        if (auto* zoo = Activity(PickAndDropActivity::Instance, "PickAndDropActivity"))
          zoo->ZooActivity();
      });
      break;
    case ZoneType::TrainActivity:
      DeActiveVFX();
      // Comes before DeactiveControler: the sheet's wheels are off and the body is kinematic by
      // the time CarController is disabled and sets full brake torque on its wheels.
      BoardTrain();
      DeactiveControler();
      ZoneOff();
      tween::DelayedCall(*this, kLongHandOverDelay, [] {
        if (auto* bike = Activity(QuardBikeActivity::Instance, "QuardBikeActivity"))
          bike->PlayTrain();
      });
      break;
    case ZoneType::Drop:
      DeActiveVFX();
      // A disabled body collider has an empty box, so no other zone that watches the same body can
      // reach its share after the drop.
      if (carCollider) carCollider->SetEnabled(false);
      DeactiveControler();
      ZoneOff();
      // The win sequence is already under way when the passengers get out.
      if (GameManager* game = Game()) game->win();
      // The callback needs this zone's object for the drop, so it keeps a Ref and tests it, as the
      // object may be gone a second later.
      tween::DelayedCall(
          *this, kHandOverDelay, [zone = engine::Ref<engine::GameObject>(gameObject())] {
            auto* drop = Activity(PickAndDropActivity::Instance, "PickAndDropActivity");
            if (drop && zone) drop->Drop_Passengers(*zone);
          });
      break;
    // The player keeps the controls and the marker stays up; only the zone's collider goes off
    // here. ForkLiftTriggerBox removes the marker later.
    case ZoneType::ForkLift:
      // The fork-lift hint comes from the load itself (ForkLiftTriggerBox).
      ZoneOff();
      break;
    case ZoneType::FireTruckActivity:
      DeactiveControler();
      ZoneOff();
      DeActiveVFX();
      // Disabling CarController only applies the brakes, which take time to act; this ends the
      // car's motion at once.
      StopCar();
      tween::DelayedCall(*this, kHandOverDelay, [] {
        if (auto* fire = Activity(FireTruckActivity::Instance, "FireTruckActivity"))
          fire->FireTruckActivity_ON();
      });
      break;
    // The player drives on: the controls stay, and the next marker appears while this one is still
    // shrinking.
    case ZoneType::TargetChange:
      NextTarget(true);
      DeActiveVFX();
      ZoneOff();
      break;
    // Nothing happens, but fired_ is already set, so the zone has still used up its one action and
    // stops polling.
    case ZoneType::Null:
      break;
    case ZoneType::TutorialZebarCrossing:
      NextTarget(true);
      if (auto* crossing = Activity(PickAndDropActivity::Instance, "PickAndDropActivity"))
        crossing->ZebraCrossingTrigger();
      DeActiveVFX();
      ZoneOff();
      break;
    // Reached by a number outside the enum, such as 11. The zone counts as fired, so the warning
    // comes once and not every frame.
    default:
      engine::Debug::LogWarning(
          "ZoneTrigger: unknown zone type " + std::to_string(static_cast<int>(zoneType)), this);
      break;
  }
}

// Takes the controls away part by part, testing each one, so a level that lacks some of them still
// loses the rest.
void ZoneTrigger::DeactiveControler() {
  if (Tutorial::Instance) Tutorial::Instance->StopDialougeShow_OnTimer();
  if (AudioManager::Manager) {
    AudioManager::Manager->PlayOneShot(AUDIO::ENGINE_STOP);
    AudioManager::Manager->FadeOutEngineRunning();
  }
  // Disabling the controller runs its OnDisable, which sets full brake torque, cuts the motor and
  // straightens the wheels.
  if (auto* controller = CarPart<CarController>()) controller->SetEnabled(false);
  if (auto* sheet = CarPart<SetReferenceCarGameObject>()) sheet->SetEnabled(false);
  if (DashBoard::Instance) DashBoard::Instance->gameObject().SetActive(false);
  if (GetLevelReference::Instance) GetLevelReference::Instance->StopFollowTarget();
  if (Refrence::Instance && Refrence::Instance->UIManager)
    if (auto& arrow = Refrence::Instance->UIManager->arrow) arrow->gameObject().SetActive(false);
  // The wheel's parent is hidden, so everything else on that panel goes too. A wheel without a
  // parent stays visible.
  if (SteeringWheelC::Instance)
    if (engine::Transform* panel = SteeringWheelC::Instance->transform().parent())
      panel->gameObject().SetActive(false);
}

void ZoneTrigger::ForkLiftTriggerBox() {
  DeActiveVFX();
  if (auto& tutorial = Tutorial::Instance) {
    // The counter moves on before the box is shown, so ShowDialogueBox already runs with the new
    // value.
    ++tutorial->dialougeCounter;
    tutorial->ShowDialogueBox();
  }
}

// The marker is the zone's parent, so hiding it deactivates the zone as well and ends its
// coroutine. The Ref is tested at the end of the shrink because the marker may have been destroyed
// by then.
void ZoneTrigger::DeActiveVFX() {
  engine::Transform* marker = transform().parent();
  if (!marker) {
    engine::Debug::LogWarning("ZoneTrigger: the zone has no marker to shrink", this);
    return;
  }
  tween::ScaleY(*marker, 0.0f, kMarkerShrinkTime)
      .OnComplete([object = engine::Ref<engine::GameObject>(marker->gameObject())] {
        if (object) object->SetActive(false);
      });
}

void ZoneTrigger::ZoneOff() {
  // zoneCollider is filled in by Watch, so before the level has loaded there may be nothing to
  // switch off.
  if (zoneCollider) zoneCollider->SetEnabled(false);
}

void ZoneTrigger::NextTarget(bool showMarker) {
  auto& level = GetLevelReference::Instance;
  if (!level) {
    engine::Debug::LogWarning("ZoneTrigger: no GetLevelReference, the target stays", this);
    return;
  }
  // The counter advances even when no marker is to be shown, so whoever shows it later finds the
  // right index. With three markers and a counter of 0, this shows target[1]; from 2 it goes to 3,
  // which is past the end and only warns.
  const int32_t next = ++level->targetCounter;
  if (!showMarker) return;
  if (next < 0 || next >= static_cast<int32_t>(level->target.size()) || !level->target[next]) {
    engine::Debug::LogWarning("ZoneTrigger: no target marker " + std::to_string(next) + " to show",
                              this);
    return;
  }
  level->target[next]->gameObject().SetActive(true);
}

void ZoneTrigger::BoardTrain() {
  if (auto* sheet = CarPart<SetReferenceCarGameObject>())
    for (const auto& wheel : sheet->wheels)
      if (wheel) wheel->SetEnabled(false);
  // Set before the car is looked up, so the camera stops turning even when there is no car to
  // board.
  if (GameManager* game = Game()) game->stopCameraRotation = true;
  engine::GameObject* car = Car();
  if (!car) return;
  auto* bike = Activity(QuardBikeActivity::Instance, "QuardBikeActivity");
  if (bike && bike->trainDuba)
    car->transform().SetParent(bike->trainDuba.get());
  else if (bike)
    engine::Debug::LogWarning("ZoneTrigger: the train has no wagon to carry the bike", this);
  // From here the wagon alone should carry the bike. A kinematic body ignores forces and gravity,
  // and without interpolation its displayed pose is not smoothed between physics steps, so neither
  // works against the parent's motion.
  if (auto* body = car->GetComponent<engine::Rigidbody>()) {
    body->SetInterpolation(engine::RigidbodyInterpolation::None);
    body->SetIsKinematic(true);
  }
}

void ZoneTrigger::StopCar() {
  if (auto* body = CarPart<engine::Rigidbody>()) body->SetVelocity(engine::Vector3::zero());
}
