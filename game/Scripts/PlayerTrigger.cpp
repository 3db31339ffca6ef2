/*
 * Turns the vehicle's trigger, collision and particle contacts into level progress. The tag on the
 * touched object picks a handler, which reports wins and fails to GameManager and passes
 * fork-lift, fire and crossing steps to their own singletons. The flags hit, winTriggered_,
 * falling_ and controlLoop keep repeated contacts from running a sequence twice. Delayed steps
 * hold a Ref to this object and test it first, since the object may be gone by then. A water fall
 * with hearts left goes through WaterFall, AgainEnableControl, PlaceAtRespawn and ControlsBack in
 * that order.
 */
#include "game/Scripts/PlayerTrigger.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/ZoneTrigger.h"
#include "game/vehicle/CarController.h"
#include "packages/outline/Outline.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::TagComponent;

// Both impulses multiply a unit direction, so the distance between the two objects doesn't change
// the strength of the throw.
constexpr float kPropImpulse = 200.0f;
constexpr float kPedestrianImpulse = 30.0f;
constexpr float kForkLowerTime = 2.0f;
constexpr engine::Vector3 kRespawnLift{0.0f, 1.0f, 0.0f};

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("PlayerTrigger: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

bool Online() {
  auto& detector = CorvaneAssets::Networking::ConnectionDetector::Main;
  return detector && detector->Available();
}

AudioManager* Audio() {
  return AudioManager::Manager.get();
}

void PlayOneShot(const std::string& clip) {
  if (AudioManager* audio = Audio()) audio->PlayOneShot(clip);
}

// Null while the scene has no Refrence or no CameraHandle; the callers then leave the camera as it
// is.
vcam::VirtualCamera* GameplayCamera() {
  if (!Refrence::Instance || !Refrence::Instance->CameraHandle) return nullptr;
  return Refrence::Instance->CameraHandle->virtualCamera.get();
}

Tutorial* Hints() {
  if (!Tutorial::Instance) engine::Debug::LogWarning("PlayerTrigger: no Tutorial in the scene");
  return Tutorial::Instance.get();
}

ForkLiftActivity* ForkLift() {
  if (!ForkLiftActivity::Instance)
    engine::Debug::LogWarning("PlayerTrigger: a fork-lift tag without a ForkLiftActivity");
  return ForkLiftActivity::Instance.get();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void DisableBoxCollider(engine::GameObject& object) {
  if (auto* box = object.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void ColourOutline(engine::GameObject& load, engine::Color colour) {
  if (auto* outline = load.GetComponentInChildren<outline::Outline>(true))
    outline->outlineColor = colour;
}

// The unit direction from `from` to `to`; none when the two all but coincide.
engine::Vector3 Away(engine::Vector3 from, engine::Vector3 to) {
  return (to - from).normalized();
}

}  // namespace

void PlayerTrigger::Start() {
  if (Refrence::Instance)
    GameManager = Refrence::Instance->GameManager;
  else
    engine::Debug::LogWarning("PlayerTrigger: no Refrence in the scene", this);
}

::GameManager* PlayerTrigger::Game() {
  // Looked up again on use, so a manager that was not there yet at Start is still found. Callers
  // must test the result for null.
  if (!GameManager && Refrence::Instance) GameManager = Refrence::Instance->GameManager;
  if (!GameManager) engine::Debug::LogWarning("PlayerTrigger: no GameManager", this);
  return GameManager.get();
}

engine::Rigidbody* PlayerTrigger::Body() const {
  return GetComponentInParent<engine::Rigidbody>(true);
}

void PlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  const auto* tag = object.GetComponent<TagComponent>();
  if (!tag) return;
  // This test stands outside the chain below, so an object tagged Failed can still match one of
  // the branches. By then hit is set, which shuts out a fork-lift drop on the same object.
  if (tag->IsTag(AllTags::Failed) && !hit) {
    if (::GameManager* game = Game()) {
      game->Failed();
      game->DeactiveObject();
    }
    hit = true;
  }
  // The first matching tag wins, so an object with several of these tags gets one handler.
  if (tag->IsTag(AllTags::Water)) {
    WaterFall(other);
  } else if (tag->IsTag(AllTags::Win)) {
    WinTrigger(object);
  } else if (tag->IsTag(AllTags::ZebraCrossing)) {
    ZebraCrossing(object);
  } else if (tag->IsTag(AllTags::Forklift_Pick)) {
    ForkLiftPick(object);
  } else if (tag->IsTag(AllTags::Forklift_Drop)) {
    // ForkLiftDrop sets hit itself, so entering the zone again doesn't start a second ending. A
    // drop after a Failed zone or a pedestrian hit is ignored too.
    if (!hit) ForkLiftDrop();
  } else if (tag->IsTag(AllTags::Truck)) {
    if (ForkLiftActivity* forkLift = ForkLift()) forkLift->hitTruck = true;
  } else if (tag->IsTag(AllTags::CameraChange)) {
    if (Refrence::Instance && Refrence::Instance->CameraHandle)
      Refrence::Instance->CameraHandle->CameraPosChange();
    object.SetActive(false);
  } else if (tag->IsTag(AllTags::vfxFountain)) {
    // With the collider off the fountain can't trigger again, while the object itself stays active
    // to show the effect.
    DisableBoxCollider(object);
    if (object.transform().childCount() > 1)
      object.transform().GetChild(1)->gameObject().SetActive(true);
    else
      engine::Debug::LogWarning("PlayerTrigger: the fountain has no second child to show", &object);
  } else if (tag->IsTag(AllTags::AnimationPlay)) {
    DisableBoxCollider(object);
    if (auto* animation = object.GetComponent<tween::TweenComponent>()) animation->Restart();
  } else if (tag->IsTag(AllTags::TimeLevel_Location)) {
    CheckPoint(object);
  }
}

void PlayerTrigger::OnTriggerExit(engine::Collider& other) {
  const auto* tag = other.gameObject().GetComponent<TagComponent>();
  if (!tag) return;
  // Leaving the load undoes the pickup flag, the green outline and the indicator. The forkLiftPick
  // flag stays set, so coming back doesn't call ForkLiftTriggerBox again.
  if (tag->IsTag(AllTags::Forklift_Pick)) {
    if (ForkLiftActivity* forkLift = ForkLift()) forkLift->isTrigger_PickUp = false;
    ColourOutline(other.gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (Tutorial* hints = Hints()) SetActive(hints->fiveLevelPicUp_Indecator, false);
  } else if (tag->IsTag(AllTags::Forklift_Drop)) {
    if (ForkLiftActivity* forkLift = ForkLift()) forkLift->isTrigger_Drop = false;
  } else if (tag->IsTag(AllTags::Truck)) {
    if (ForkLiftActivity* forkLift = ForkLift()) forkLift->hitTruck = false;
  }
}

void PlayerTrigger::WaterFall(engine::Collider& water) {
  // The flag stays set until ControlsBack clears it, so touching more water during the respawn
  // costs no second heart. After a final fail nothing here clears it.
  if (falling_) return;
  falling_ = true;
  // Without targets the camera no longer follows the vehicle down. ControlsBack points both at
  // lookAtProxy again.
  if (vcam::VirtualCamera* camera = GameplayCamera()) {
    camera->follow.reset();
    camera->lookAt.reset();
  }
  // Kept because the collider is switched off just below and ControlsBack has to switch this same
  // one on again.
  getCollider = &water;
  ::GameManager* game = Game();
  if (game) game->TimerLevel_DeactiveObject();
  water.SetEnabled(false);

  if (!SaveStaticData::isTimeTrials) {
    if (game) {
      // Set ahead of the call, so that it is already true while Failed runs.
      game->checkWater = true;
      game->Failed();
    }
    return;
  }
  if (Tutorial* hints = Hints()) {
    hints->stopDialouge = true;
    hints->timer = 0.0f;
  }
  UIManager* ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
  // The counter doubles as the index of the heart to hide: the first fall hides heart 0, the
  // second heart 1, the third heart 2. A panel with fewer hearts is left alone.
  if (ui && timeLevel_FailCounter >= 0 &&
      timeLevel_FailCounter < static_cast<int32_t>(ui->health_Heart.size()))
    SetActive(ui->health_Heart[timeLevel_FailCounter], false);
  // Falls at counter 0 and 1 raise it and respawn the vehicle; the third fall finds 2 and goes on
  // to the fail panel.
  if (timeLevel_FailCounter <= 1) {
    ++timeLevel_FailCounter;
    AgainEnableControl();
    return;
  }
  const int32_t level = game ? game->ChallengeLevel() : 0;
  // Two events go out. Level 7 gives "c_level_7_fail", then "c_level_7_fail_on" when online or
  // "c_level_7_fail_of" when not. Without a manager the level is 0.
  const std::string event = engine::Format("c_level_{0}_fail", level);
  LogEvent(event);
  LogEvent(event + (Online() ? "_on" : "_of"));
  if (ui) SetActive(ui->TimerMode_FailedPanel, true);
  PlayOneShot(AUDIO::LOSE);
}

void PlayerTrigger::WinTrigger(engine::GameObject& trigger) {
  if (winTriggered_) return;
  winTriggered_ = true;
  // The vehicle controller goes off before the win is reported, so the player can't drive on
  // during the win sequence.
  if (auto* controller = GetComponentInParent<CarController>(true)) controller->SetEnabled(false);
  DisableBoxCollider(trigger);
  if (engine::Transform* parent = trigger.transform().parent()) tween::Scale(*parent, 0.0f, 0.5f);
  if (::GameManager* game = Game()) game->win();
}

void PlayerTrigger::ZebraCrossing(engine::GameObject& trigger) {
  // Game() fills the GameManager member when it can, which is why the member can be read directly
  // after the test.
  const int32_t level = Game() ? GameManager->ClassicLevel() : 0;
  LogEvent(engine::Format("level_{0}_crossing", level));
  // The crossing goes inactive, so one crossing logs one event.
  trigger.SetActive(false);
  if (PickAndDropActivity::Instance)
    PickAndDropActivity::Instance->ZebraCrossingTrigger();
  else
    engine::Debug::LogWarning("PlayerTrigger: a zebra crossing without a PickAndDropActivity");
}

void PlayerTrigger::ForkLiftPick(engine::GameObject& load) {
  if (ForkLiftActivity* forkLift = ForkLift()) {
    forkLift->isTrigger_PickUp = true;
    // Updated on each entry, so it points at the load touched last.
    forkLift->getPicUPObject = &load;
  }
  ColourOutline(load, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  if (AudioManager* audio = Audio()) audio->OnlyVibration();
  if (Tutorial* hints = Hints()) SetActive(hints->fiveLevelPicUp_Indecator, true);
  if (forkLiftPick) return;
  if (ZoneTrigger::Instance)
    ZoneTrigger::Instance->ForkLiftTriggerBox();
  else
    engine::Debug::LogWarning("PlayerTrigger: no ZoneTrigger for the fork-lift load", this);
  // Set even when there is no ZoneTrigger, so the missing one is reported once and not at every
  // touch.
  forkLiftPick = true;
}

// Controls and hints stop at once and the rest is timed: the drop camera after 2 s, the fork from
// 3.5 s to 5.5 s, and the win 1 s later, 6.5 s after the drop.
void PlayerTrigger::ForkLiftDrop() {
  if (::GameManager* game = Game()) game->DeactiveObject();
  if (Tutorial* hints = Hints()) hints->stopDialouge = true;
  hit = true;
  const engine::Ref<PlayerTrigger> self(this);
  tween::DelayedCall(*this, 2.0f, [self] {
    if (!self) return;
    if (ForkLiftActivity* forkLift = ForkLift()) SetActive(forkLift->dropCamera, true);
    tween::DelayedCall(*self, 1.5f, [self] {
      if (self) self->LowerFork();
    });
  });
}

void PlayerTrigger::LowerFork() {
  const engine::Ref<PlayerTrigger> self(this);
  // Both ways out of this method share this step, so the win comes 3 s after the call with or
  // without a fork. The win is reported before the drop camera goes off.
  auto finish = [self] {
    if (!self) return;
    tween::DelayedCall(*self, 1.0f, [self] {
      if (!self) return;
      if (::GameManager* game = self->Game()) game->win();
      if (ForkLiftActivity* forkLift = ForkLift()) SetActive(forkLift->dropCamera, false);
    });
  };
  auto& fork = ForkLiftUpDown::Instance;
  if (fork && fork->forkLiftUpDown_Part) {
    tween::LocalMoveY(*fork->forkLiftUpDown_Part, fork->minDown, kForkLowerTime)
        .SetEase(tween::Ease::Linear)
        .OnComplete(finish);
    return;
  }
  // The level still ends on time without a fork to lower.
  engine::Debug::LogWarning("PlayerTrigger: no fork to lower at the drop", this);
  tween::DelayedCall(*this, kForkLowerTime, finish);
}

void PlayerTrigger::CheckPoint(engine::GameObject& checkpoint) {
  checkpoint.SetActive(false);
  // The checkpoint is switched off but not destroyed, so PlaceAtRespawn can still read its
  // position and rotation.
  if (::GameManager* game = Game()) game->currantLocationStore = &checkpoint.transform();
  if (GetLevelReference::Instance)
    ++GetLevelReference::Instance->targetCounter;
  else
    engine::Debug::LogWarning("PlayerTrigger: no GetLevelReference, the target stays", this);
}

void PlayerTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  engine::GameObject& object = *collision.gameObject;
  auto* tag = object.GetComponent<TagComponent>();
  if (!tag) return;
  if (tag->IsTag(AllTags::GravityApply)) {
    ApplyForce(*tag);
  } else if (tag->IsTag(AllTags::CharacterAI) && !hit) {
    PedestrianHit(object);
  }
}

void PlayerTrigger::ApplyForce(TagComponent& tagComponent) {
  if (auto* body = tagComponent.GetComponent<engine::Rigidbody>()) {
    // A kinematic body ignores forces, so this has to come before the impulse.
    body->SetIsKinematic(false);
    const engine::Vector3 direction =
        Away(transform().position(), tagComponent.transform().position());
    body->AddForce(direction * kPropImpulse, engine::ForceMode::Impulse);
  } else {
    engine::Debug::LogWarning("PlayerTrigger: the prop has no rigid body to throw",
                              &tagComponent.gameObject());
  }
  PlayOneShot(AUDIO::CRASH);
  // Clearing the tag last makes the throw and the crash sound happen once per prop; later bumps
  // are left to the physics.
  tagComponent.Tag.reset();
}

void PlayerTrigger::ApplyForce(engine::Rigidbody& rigidbody, engine::Vector3 direction) {
  rigidbody.SetIsKinematic(false);
  rigidbody.AddForce(direction * kPedestrianImpulse, engine::ForceMode::Impulse);
}

void PlayerTrigger::PedestrianHit(engine::GameObject& pedestrian) {
  // The animator has to let go of the body parts first, or it would keep posing them against the
  // physics.
  if (auto* animator = pedestrian.GetComponent<engine::Animator>()) animator->SetEnabled(false);
  // One direction, from the vehicle to the pedestrian's root, serves all the bodies, so the parts
  // fly off together.
  const engine::Vector3 direction = Away(transform().position(), pedestrian.transform().position());
  for (engine::Rigidbody* body : pedestrian.GetComponentsInChildren<engine::Rigidbody>(true))
    ApplyForce(*body, direction);
  // This is the engine's own tag, separate from the TagComponent that led here; a pedestrian
  // without it falls silently.
  if (pedestrian.CompareTag("Character")) PlayOneShot(AUDIO::DIE);
  if (::GameManager* game = Game()) {
    game->DeactiveObject();
    game->Failed();
  }
  if (auto* follower = pedestrian.GetComponent<splines::SplineFollower>()) follower->follow = false;
  // From here on another pedestrian, a Failed zone or a fork-lift drop has no effect.
  hit = true;
}

void PlayerTrigger::OnParticleCollision(engine::GameObject& other) {
  const auto* tag = other.GetComponent<TagComponent>();
  if (!tag || !tag->IsTag(AllTags::FireVFX)) return;
  FireHit(other);
}

void PlayerTrigger::FireHit(engine::GameObject& fire) {
  // The fire shrinks to the ground in half a second and is then switched off. The Ref is tested
  // because the object may go away during the tween.
  tween::ScaleY(fire.transform(), 0.0f, 0.5f)
      .OnComplete([object = engine::Ref<engine::GameObject>(&fire)] {
        if (object) object->SetActive(false);
      });
  auto& activity = FireTruckActivity::Instance;
  if (!activity) {
    engine::Debug::LogWarning("PlayerTrigger: a fire without a FireTruckActivity", &fire);
    return;
  }
  // A fire that went with its object burns no more either.
  std::erase_if(activity->fireVFX, [&fire](const engine::Ref<engine::GameObject>& burning) {
    return !burning || burning.get() == &fire;
  });
  // With three fires burning, the first two put out leave 2 and 1 in the list and return here; the
  // third leaves it empty and starts the ending. Further particles on the last fire find
  // controlLoop set and don't schedule it again.
  if (!activity->fireVFX.empty() || controlLoop) return;
  controlLoop = true;
  // The 2 s wait outlasts the half-second shrink, so the last fire is out of sight before the win.
  tween::DelayedCall(*this, 2.0f, [self = engine::Ref<PlayerTrigger>(this)] {
    if (self) self->FireFightEnd();
  });
}

void PlayerTrigger::FireFightEnd() {
  auto& activity = FireTruckActivity::Instance;
  if (activity) SetActive(activity->waterHandleDashBoard, false);
  if (AudioManager* audio = Audio()) audio->StopQuickly();
  if (SetReferenceCarGameObject::Instance)
    SetActive(SetReferenceCarGameObject::Instance->waterVFX, false);
  // The win doesn't depend on the activity, which may have gone during the wait; the camera turn
  // after it does.
  if (::GameManager* game = Game()) game->win();
  if (!activity || !activity->activityCamera) return;
  if (auto* orbit = activity->activityCamera->GetComponent<CameraOrbit>()) orbit->StartRotation();
}

// The vehicle is placed 1 s after the fall and the controls return 1 s after that. PlaceAtRespawn
// keeps the body still in between.
void PlayerTrigger::AgainEnableControl() {
  const engine::Ref<PlayerTrigger> self(this);
  tween::DelayedCall(*this, 1.0f, [self] {
    if (!self) return;
    self->PlaceAtRespawn();
    tween::DelayedCall(*self, 1.0f, [self] {
      if (self) self->ControlsBack();
    });
  });
}

void PlayerTrigger::PlaceAtRespawn() {
  engine::Rigidbody* body = Body();
  if (body) {
    // No gravity and a kinematic body hold the vehicle in place until ControlsBack. Interpolation
    // is off so that the move is a jump, not a glide from the water. ControlsBack reverses all
    // three settings.
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    body->SetInterpolation(engine::RigidbodyInterpolation::None);
  }
  // The body may sit on a parent of this object, so its transform is the one to move; this
  // object's own is the fallback.
  engine::Transform& vehicle = body ? body->transform() : transform();
  ::GameManager* game = Game();
  if (game && game->currantLocationStore) {
    const engine::Transform& checkpoint = *game->currantLocationStore;
    // The lift sets the vehicle down from just above the ground: a checkpoint at (5, 0, 20) gives
    // (5, 1, 20).
    vehicle.SetPosition(checkpoint.position() + kRespawnLift);
    vehicle.SetRotation(checkpoint.rotation());
  } else {
    // Before the first checkpoint the vehicle goes back to the pose that AssignPos stored.
    vehicle.SetPosition(defaultStartPos + kRespawnLift);
    vehicle.SetRotation(defaultStartRot);
  }
}

void PlayerTrigger::ControlsBack() {
  ::GameManager* game = Game();
  if (vcam::VirtualCamera* camera = GameplayCamera(); camera && game) {
    camera->lookAt = game->lookAtProxy;
    camera->follow = game->lookAtProxy;
  }
  if (engine::Rigidbody* body = Body()) {
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  }
  // The water comes back after the vehicle has left it, and clearing falling_ then lets the next
  // fall count. The test covers water that was unloaded meanwhile.
  if (getCollider) getCollider->SetEnabled(true);
  falling_ = false;
  if (game) game->EnableControler();
  if (AudioManager* audio = Audio()) audio->StartSoundVehicle();
  if (Tutorial* hints = Hints()) {
    hints->ShowDialogueBox();
    hints->stopDialouge = false;
  }
}

// Has to be called while the vehicle still stands at its start, before the first fall, because
// PlaceAtRespawn relies on this pose. The main mode has no respawn after water and stores nothing.
void PlayerTrigger::AssignPos() {
  if (!SaveStaticData::isTimeTrials) return;
  defaultStartPos = transform().position();
  defaultStartRot = transform().rotation();
}
