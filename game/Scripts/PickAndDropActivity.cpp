/*
 * Drives the passengers, the zoo view and the zebra crossing of a level, each started by a public
 * call. Pick_Passengers starts a routine that walks the passengers to the car frame by frame;
 * BoardingOver then returns the controls and shows the next target. Boarded passengers are merely
 * deactivated and stay in pickUpCharacters, so Drop_Passengers can place them beside the car and
 * send them off. ZooActivity and ZooPicComplete open and close the photo view as a pair, the
 * latter being called by PhotoCapture. Delays and movements run as tweens tied to this object, and
 * the level flags choose between the variants.
 */
#include "game/Scripts/PickAndDropActivity.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/SystemInfo.h"
#include "engine/time/Time.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PhotoCapture.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/ZoneTrigger.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/Ease.h"
#include "packages/tween/LoopType.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"
#include "packages/vehicle/CenterOfMass.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Phones with less memory than this walk one passenger, one crossing walker, one seated figure.
constexpr int32_t kSmallCrowdMemory = 4499;
// Share of the remaining turn made per second: at 60 frames a second each frame closes about 5/60,
// or 8 percent, of the angle left, so the turn eases out.
constexpr float kTurnRate = 5.0f;
// Below this distance the direction to the car is treated as undefined, which avoids dividing by a
// length near zero.
constexpr float kStill = 0.00001f;
constexpr float kDoorsOpenDelay = 2.0f;
constexpr float kDoorsOpenTime = 4.0f;
constexpr float kDoorsCloseTime = 2.0f;
constexpr float kDoorAngle = 120.0f;
constexpr float kRockShift = 0.2f;
// Time for one way; the rock goes out and back, so it lasts 1 s in all.
constexpr float kRockTime = 0.5f;
constexpr float kPickupHintDelay = 2.0f;
constexpr float kZooHintDelay = 3.0f;
constexpr float kGreenSignalDelay = 4.0f;

void SetActive(const engine::Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetAllActive(const std::vector<engine::Ref<GameObject>>& objects, bool active) {
  for (const auto& object : objects) SetActive(object, active);
}

void LogEvent(const std::string& name) {
  auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
  if (!firebase) {
    engine::Debug::LogWarning("PickAndDropActivity: no FirebaseManager, event not logged: " + name);
    return;
  }
  firebase->LogEvent(name);
}

// Drops the height, so that distances and directions are measured along the ground.
Vector3 Flat(Vector3 v) {
  return {v.x, 0.0f, v.z};
}

// Hides every entry after the first and keeps the first alone; the crowd of a small phone.
void KeepFirstOnly(std::vector<engine::Ref<GameObject>>& crowd) {
  // The list must not be empty: resizing an empty one to 1 would add an empty entry. The callers
  // check for more than one entry first.
  for (size_t i = 1; i < crowd.size(); ++i) SetActive(crowd[i], false);
  crowd.resize(1);
}

void SwitchOffColliders(GameObject& figure) {
  if (auto* box = figure.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  for (engine::Collider* collider : figure.GetComponentsInChildren<engine::Collider>(true))
    collider->SetEnabled(false);
}

engine::Animator* AnimatorOf(const GameObject& figure) {
  return figure.GetComponentInChildren<engine::Animator>(true);
}

void SetGait(const GameObject& figure, int32_t parameter, bool on) {
  if (auto* animator = AnimatorOf(figure)) animator->SetBool(parameter, on);
}

// The next hint line, shown after `delay` s; the call dies with `owner`.
void NextHint(const engine::Object& owner, float delay) {
  // The counter moves on at once but the box opens after the delay, so it shows whichever line the
  // counter has reached by then. Without a tutorial neither happens.
  if (!Tutorial::Instance) return;
  ++Tutorial::Instance->dialougeCounter;
  tween::DelayedCall(owner, delay, [] {
    if (Tutorial::Instance) Tutorial::Instance->ShowDialogueBox();
  });
}

}  // namespace

void PickAndDropActivity::Awake() {
  if (!Instance) Instance = this;
  // Fixed ids: taken at creation, so a step called before the first frame sets them too.
  isWalk = engine::Animator::StringToHash("IsWalk");
  isRunning = engine::Animator::StringToHash("IsRunning");
}

void PickAndDropActivity::Start() {
  // Other levels keep the orbit camera's own radius and height.
  if ((isZooLevel || isCriminalLevel) && CameraOrbit::Instance) {
    CameraOrbit::Instance->radius = cameraOrbit_Radius;
    CameraOrbit::Instance->height = cameraOrbit_Height;
  }
  ram = engine::SystemInfo::systemMemorySize();
  // The limit is inclusive: 4499 MB still counts as a small phone, 4500 does not. ram is kept
  // because SeatZooFigures tests it again later.
  if (ram <= kSmallCrowdMemory) ReduceCrowds();
}

void PickAndDropActivity::ReduceCrowds() {
  if (pickUpCharacters.size() > 1) KeepFirstOnly(pickUpCharacters);
  if (ZebraCrossing_Characters.size() > 1) KeepFirstOnly(ZebraCrossing_Characters);
}

GameManager* PickAndDropActivity::Game() const {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

int32_t PickAndDropActivity::MainLevel() const {
  return PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1);
}

// Sets the passengers moving and makes sure one boarding routine is running. The gait and
// colliders are handled here once; the walking itself happens in MovePassengers.
void PickAndDropActivity::Pick_Passengers() {
  LogEvent(engine::Format("level_{0}_pickup", MainLevel()));
  if (isAmbulanceLevel) {
    SetActive(virtualAmbulance_Camera, true);
    OpenAmbulanceDoors();
    for (const auto& patient : pickUpCharacters)
      if (patient) SetOff(*patient, isRunning);
  } else {
    for (const auto& passenger : pickUpCharacters)
      if (passenger) SetOff(*passenger, isWalk);
    SetActive(collider_false, false);
  }
  GameManager* game = Game();
  // Car and isMoving have to be set before the routine starts, since its loop tests both in the
  // first step, which runs inside StartCoroutine.
  carTransform = game && game->GetCar ? &game->GetCar->transform() : nullptr;
  isMoving = true;
  // One boarding at a time; a routine that was stopped (its object hidden) no longer counts.
  if (moveRoutine.running()) return;
  // Its first step runs inside the start: with everyone on board already it is over at once.
  const engine::RoutineHandle started = StartCoroutine(MovePassengers());
  // A boarding that finished inside the start has already cleared moveRoutine in BoardingOver, so
  // a handle is stored just for one still running.
  if (started.running()) moveRoutine = started;
}

void PickAndDropActivity::SetOff(GameObject& passenger, int32_t parameter) {
  SetGait(passenger, parameter, true);
  SwitchOffColliders(passenger);
}

// Ends in two ways. When nobody is left to walk, BoardingOver completes the pickup; when isMoving
// is cleared or the car disappears, the loop stops and just the handle is reset.
engine::Routine PickAndDropActivity::MovePassengers() {
  while (isMoving && carTransform) {
    if (!BoardingStep(engine::Time::deltaTime())) {
      BoardingOver();
      co_return;
    }
    co_await engine::NextFrame{};
  }
  moveRoutine = engine::RoutineHandle();
}

// A passenger who boards in this frame still counts as walking, so the end of the boarding is
// noticed one frame after the last one gets in.
bool PickAndDropActivity::BoardingStep(float deltaTime) {
  const Vector3 car = carTransform->position();
  bool anyWalking = false;
  // By index: a passenger's particle or animator must not change the list under us.
  for (size_t i = 0; i < pickUpCharacters.size(); ++i) {
    engine::Ref<GameObject> passenger = pickUpCharacters[i];
    if (!passenger || !passenger->activeSelf()) continue;
    anyWalking = true;
    WalkToCar(*passenger, car, deltaTime);
    // The reference is tested again because the passenger may have gone during the step just made.
    if (!passenger) continue;
    // Across the ground only: the passengers walk at height 0 whatever the car's pivot height.
    if (Vector3::Distance(Flat(passenger->transform().position()), Flat(car)) < stopDistance)
      Board(*passenger);
  }
  return anyWalking;
}

// Moves straight towards the car at moveSpeed and pins the height to 0. At 1.5 units a second and
// 60 frames a second that is 0.025 units a frame.
void PickAndDropActivity::WalkToCar(GameObject& passenger, Vector3 car, float deltaTime) {
  engine::Transform& body = passenger.transform();
  const Vector3 at = body.position();
  const Vector3 toCar = Flat(car - at);
  const float away = toCar.magnitude();
  const Vector3 direction = away > kStill ? toCar / away : Vector3::zero();
  body.SetPosition({at.x + direction.x * moveSpeed * deltaTime, 0.0f,
                    at.z + direction.z * moveSpeed * deltaTime});
  // A look rotation needs a direction with length, so a passenger standing on the car's spot keeps
  // the present facing.
  if (away <= kStill) return;
  body.SetRotation(engine::Quaternion::Slerp(
      body.rotation(), engine::Quaternion::LookRotation(direction), kTurnRate * deltaTime));
}

void PickAndDropActivity::Board(GameObject& passenger) {
  // Being inactive is what marks a passenger as on board: BoardingStep skips such entries, and
  // DropOne activates them again.
  passenger.SetActive(false);
  GameManager* game = Game();
  if (!game || !game->passengerParticle) return;
  // One particle system serves all passengers, so it is moved to where this one vanished before it
  // plays.
  game->passengerParticle->transform().SetPosition(passenger.transform().position());
  game->passengerParticle->Play();
}

// Runs once nobody is left to walk. isMoving and the handle are cleared first, so a later pickup
// can start a fresh routine, and carTransform must still be set for VehicleForce. If both level
// flags were set, the zoo branch would win.
void PickAndDropActivity::BoardingOver() {
  engine::Debug::Log("ok", this);
  isMoving = false;
  moveRoutine = engine::RoutineHandle();
  VehicleForce();
  if (GameManager* game = Game()) game->EnableControler();
  NextHint(*this, kPickupHintDelay);
  if (isZooLevel) {
    if (Refrence::Instance && Refrence::Instance->CameraHandle)
      Refrence::Instance->CameraHandle->CameraPosChange();
    if (auto& level = GetLevelReference::Instance) {
      // The signed counter is tested for being negative as well, since the cast alone would turn
      // -1 into a huge index.
      const auto index = static_cast<size_t>(level->targetCounter);
      if (level->targetCounter >= 0 && index < level->target.size() && level->target[index])
        level->target[index]->gameObject().SetActive(true);
    }
    SeatZooFigures();
  } else if (isAmbulanceLevel) {
    SetActive(ambulanceLevel_Target, true);
    CloseAmbulanceDoors();
  }
}

// The visitors seen in the vehicle are separate figures belonging to it, not the passengers who
// walked up; those stay hidden until the drop.
void PickAndDropActivity::SeatZooFigures() {
  auto& sheet = SetReferenceCarGameObject::Instance;
  if (!sheet) {
    engine::Debug::LogWarning("PickAndDropActivity: no vehicle to seat the visitors in", this);
    return;
  }
  auto& figures = sheet->vehicleCharacters;
  // Trimmed here and not in ReduceCrowds, because this list belongs to the vehicle. Once cut to
  // one entry, later calls leave it as it is.
  if (ram <= kSmallCrowdMemory && figures.size() > 1) KeepFirstOnly(figures);
  SetAllActive(figures, true);
}

// The doors swing in mirror image, to -120 and +120 degrees. With a 2 s delay and a 4 s swing they
// stand open 6 s after the pickup. The tweens are stored so that CloseAmbulanceDoors can stop
// them.
void PickAndDropActivity::OpenAmbulanceDoors() {
  auto& sheet = SetReferenceCarGameObject::Instance;
  if (!sheet || !sheet->ambulance_RightDoor || !sheet->ambulance_LeftDoor) {
    engine::Debug::LogWarning("PickAndDropActivity: the vehicle has no ambulance doors", this);
    return;
  }
  rightDoorOpening_ = tween::LocalRotate(*sheet->ambulance_RightDoor,
                                         Vector3{0.0f, -kDoorAngle, 0.0f}, kDoorsOpenTime)
                          .SetDelay(kDoorsOpenDelay)
                          .SetEase(tween::Ease::OutCubic)
                          .SetLink(*this);
  leftDoorOpening_ = tween::LocalRotate(*sheet->ambulance_LeftDoor, Vector3{0.0f, kDoorAngle, 0.0f},
                                        kDoorsOpenTime)
                         .SetDelay(kDoorsOpenDelay)
                         .SetEase(tween::Ease::OutCubic)
                         .SetLink(*this);
}

void PickAndDropActivity::CloseAmbulanceDoors() {
  // Closing from wherever they are: an opening still under way would fight the close.
  rightDoorOpening_.Kill();
  leftDoorOpening_.Kill();
  auto& sheet = SetReferenceCarGameObject::Instance;
  if (!sheet || !sheet->ambulance_RightDoor || !sheet->ambulance_LeftDoor) {
    engine::Debug::LogWarning("PickAndDropActivity: the vehicle has no ambulance doors", this);
    return;
  }
  tween::LocalRotate(*sheet->ambulance_RightDoor, Vector3::zero(), kDoorsCloseTime)
      .SetEase(tween::Ease::OutCubic)
      .SetLink(*this);
  // Both doors take 2 s to close, so the left one's completion serves for the pair. It hands back
  // the controls, switches off the ambulance camera and hides the objects listed for that moment.
  const engine::Ref<PickAndDropActivity> self(this);
  tween::LocalRotate(*sheet->ambulance_LeftDoor, Vector3::zero(), kDoorsCloseTime)
      .SetEase(tween::Ease::OutCubic)
      .SetLink(*this)
      .OnComplete([self] {
        if (!self) return;
        if (GameManager* game = self->Game()) game->EnableControler();
        SetActive(self->virtualAmbulance_Camera, false);
        SetAllActive(self->ambulanceLevel_Hadals, false);
      });
}

// Looks up the car's centre of mass afresh at each call, so carTransform must be set beforehand.
// The sideways offset goes from its present value to 0.2 and returns: starting at 0, it reaches
// 0.2 after 0.5 s and is back at 0 after 1 s.
void PickAndDropActivity::VehicleForce() {
  comScript = carTransform ? carTransform->GetComponent<vehicle::CenterOfMass>() : nullptr;
  if (!comScript) {
    engine::Debug::LogWarning("PickAndDropActivity: the car has no CenterOfMass to rock", this);
    return;
  }
  // The tween's callbacks hold their own checked reference, so the rock does nothing more if the
  // component goes away, and a later change of comScript does not redirect it.
  const engine::Ref<vehicle::CenterOfMass> centre = comScript;
  tween::To<float>(
      *this, [centre] { return centre ? centre->centerOfMass.x : 0.0f; },
      [centre](float x) {
        if (centre) centre->centerOfMass.x = x;
      },
      kRockShift, kRockTime)
      .SetLoops(2, tween::LoopType::Yoyo);
}

// Works from the car as it stands now, not from the one found at pickup. Without a car nothing is
// dropped, since the starting places are measured from it.
void PickAndDropActivity::Drop_Passengers(GameObject& target) {
  GameManager* game = Game();
  carTransform = game && game->GetCar ? &game->GetCar->transform() : nullptr;
  if (!carTransform) {
    engine::Debug::LogWarning("PickAndDropActivity: no car to drop the passengers from", this);
    return;
  }
  VehicleForce();
  const Vector3 zoneForward = target.transform().forward();
  // The index sets a passenger's place in the row, and an empty entry still uses up its place,
  // leaving a gap.
  for (size_t i = 0; i < pickUpCharacters.size(); ++i)
    if (const auto& passenger = pickUpCharacters[i])
      DropOne(*passenger, static_cast<int32_t>(i), zoneForward);
  if (isZooLevel && SetReferenceCarGameObject::Instance)
    SetAllActive(SetReferenceCarGameObject::Instance->vehicleCharacters, false);
}

// Places a passenger one unit from the car along the zone's forward f, with later ones further
// back along the car's forward g. With the default values, index 2 has a spacing of 3: it starts
// at car + f - 3g and ends at car + 16f - 1.5g. The row thus closes up from 1.5 to 0.75 units
// between neighbours.
void PickAndDropActivity::DropOne(GameObject& passenger, int32_t index, Vector3 f) {
  const int32_t parameter = GaitParameter();
  passenger.SetActive(true);
  SetGait(passenger, parameter, true);
  const Vector3 c = carTransform->position();
  const Vector3 g = carTransform->forward();
  const float spacing = dropSpacing * static_cast<float>(index);
  const Vector3 start{c.x + f.x - g.x * spacing, 0.0f, c.z + f.z - g.z * spacing};
  engine::Transform& body = passenger.transform();
  body.SetPosition(start);
  Vector3 end = start + f * moveDistance + g * (spacing * 0.5f);
  end.y = 0.0f;
  const engine::Ref<GameObject> walker(passenger);
  // The walk has a fixed duration, so changing moveDistance changes the speed: 15 units in 5 s is
  // about 3 units a second. The gait stops on arrival.
  tween::LocalMove(body, end, moveDuration).SetLink(*this).OnComplete([walker, parameter] {
    if (walker) SetGait(*walker, parameter, false);
  });
  // The aim point is taken at the body's own height, so the passenger turns without tilting.
  body.LookAt(Vector3{end.x, body.position().y, end.z});
  if (GameManager* game = Game()) game->DeactiveObject();
}

// Opens the viewpoint and rearms ZooPicComplete by clearing zooStepEnded_. Multi-touch, camera,
// barrier object, photo panel and seated figures switched here are switched back there; the
// driving UI is restored by PhotoCapture.
void PickAndDropActivity::ZooActivity() {
  zooStepEnded_ = false;
  LogEvent(engine::Format("level_{0}_viewpoint", MainLevel()));
  engine::Input::SetMultiTouchEnabled(true);
  auto& photo = PhotoCapture::Instance;
  if (photo) SetActive(photo->showPhoto_Panel, true);
  SetActive(virtualZooCamera, true);
  SetActive(zoojali, false);
  if (photo)
    SetAllActive(photo->hideControlUI_Zoo, false);
  else
    engine::Debug::LogWarning("PickAndDropActivity: no PhotoCapture for the zoo view", this);
  if (SetReferenceCarGameObject::Instance)
    SetAllActive(SetReferenceCarGameObject::Instance->vehicleCharacters, false);
}

void PickAndDropActivity::ZooPicComplete() {
  // It gives the controls back and moves the hint on: once per opening of the view.
  if (zooStepEnded_) {
    engine::Debug::LogWarning("PickAndDropActivity: the zoo step has already ended", this);
    return;
  }
  // Set before the rest, so that a repeated call cannot advance the tutorial line a second time.
  zooStepEnded_ = true;
  if (SetReferenceCarGameObject::Instance)
    SetAllActive(SetReferenceCarGameObject::Instance->vehicleCharacters, true);
  engine::Input::SetMultiTouchEnabled(false);
  SetActive(zoojali, true);
  SetActive(virtualZooCamera, false);
  SetActive(collider_false_2, false);
  if (PhotoCapture::Instance) SetActive(PhotoCapture::Instance->showPhoto_Panel, false);
  if (GameManager* game = Game()) game->EnableControler();
  NextHint(*this, kZooHintDelay);
}

// Takes the controls, sets the walkers going, raises the red signal and gives the controls back,
// all within this call. Just the green signal comes later, after 4 s, and it does not depend on
// whether the walkers have reached the other side.
void PickAndDropActivity::ZebraCrossingTrigger() {
  LogEvent(engine::Format("level_{0}_crossing", MainLevel()));
  if (ZoneTrigger::Instance)
    ZoneTrigger::Instance->DeactiveControler();
  else
    engine::Debug::LogWarning("PickAndDropActivity: no ZoneTrigger to take the controls", this);
  for (const auto& walker : ZebraCrossing_Characters) {
    if (!walker) continue;
    SetGait(*walker, isWalk, true);
    // The animation and the movement are separate: the gait makes a walker step, while the spline
    // follower carries it along the crossing. One without a follower walks on the spot.
    if (auto* follower = walker->GetComponent<splines::SplineFollower>()) follower->follow = true;
  }
  RedSignal();
  if (GameManager* game = Game()) game->EnableControler();
  const engine::Ref<PickAndDropActivity> self(this);
  tween::DelayedCall(*this, kGreenSignalDelay, [self] {
    if (self) self->GreenSignal();
  });
}

void PickAndDropActivity::RedSignal() {
  redSignal_On.Invoke();
}

void PickAndDropActivity::GreenSignal() {
  greenSignal_On.Invoke();
}
