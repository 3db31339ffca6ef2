#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "packages/tween/Tween.h"

namespace vehicle {
class CenterOfMass;
}  // namespace vehicle

class GameManager;

// The errands of a level: passengers (patients in the ambulance level) board at the pickup and
// get out at the drop, and the two stops on the way, the zoo viewpoint and the zebra crossing.
// Every step but the drop ends by giving the controls back.
class PickAndDropActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<PickAndDropActivity> Instance;

  // Each with an animator ("IsWalk", "IsRunning"), a box collider and colliders below it.
  std::vector<engine::Ref<engine::GameObject>> pickUpCharacters;
  // Each with an animator and a spline follower.
  std::vector<engine::Ref<engine::GameObject>> ZebraCrossing_Characters;
  float moveSpeed = 1.5f;
  float stopDistance = 2.0f;
  float dropSpacing = 1.5f;
  float moveDistance = 15.0f;
  float moveDuration = 5.0f;
  // Hidden as ordinary passengers set off; the second when the zoo view closes.
  engine::Ref<engine::GameObject> collider_false;
  engine::Ref<engine::GameObject> collider_false_2;
  engine::Ref<engine::Transform> carTransform;
  bool isMoving = false;
  // The boarding routine while it runs.
  engine::RoutineHandle moveRoutine;
  engine::Event<> redSignal_On;
  engine::Event<> greenSignal_On;
  bool isZooLevel = false;
  bool isAmbulanceLevel = false;
  bool isCriminalLevel = false;
  engine::Ref<engine::GameObject> virtualZooCamera;
  engine::Ref<engine::GameObject> virtualAmbulance_Camera;
  // Hidden once the ambulance doors have closed again.
  std::vector<engine::Ref<engine::GameObject>> ambulanceLevel_Hadals;
  float cameraOrbit_Radius = 20.0f;
  float cameraOrbit_Height = 10.0f;
  engine::Ref<engine::GameObject> zoojali;
  // Shown when the patients are on board.
  engine::Ref<engine::GameObject> ambulanceLevel_Target;
  engine::Ref<vehicle::CenterOfMass> comScript;
  int32_t isWalk = 0;
  int32_t isRunning = 0;
  // Megabytes of system memory, read on the first frame.
  int32_t ram = 0;

  void Awake() override;
  void Start() override;

  void Pick_Passengers();
  // `target` is the drop zone's object; its forward is where the passengers walk off to.
  void Drop_Passengers(engine::GameObject& target);
  void ZooActivity();
  // Ends the zoo step; a second call before the view opens again only warns.
  void ZooPicComplete();
  void ZebraCrossingTrigger();
  void RedSignal();
  void GreenSignal();
  // Rocks the car side to side once, as people climb in or out.
  void VehicleForce();

 private:
  engine::Routine MovePassengers();
  // One frame of the boarding; false once no passenger was left to walk this frame.
  bool BoardingStep(float deltaTime);
  void WalkToCar(engine::GameObject& passenger, engine::Vector3 car, float deltaTime);
  void Board(engine::GameObject& passenger);
  void BoardingOver();
  void SeatZooFigures();
  void OpenAmbulanceDoors();
  void CloseAmbulanceDoors();
  void SetOff(engine::GameObject& passenger, int32_t parameter);
  void DropOne(engine::GameObject& passenger, int32_t index, engine::Vector3 zoneForward);
  // The animator parameter the passengers of this level walk with.
  int32_t GaitParameter() const { return isAmbulanceLevel ? isRunning : isWalk; }
  void ReduceCrowds();

  ::GameManager* Game() const;
  int32_t MainLevel() const;

  bool zooStepEnded_ = false;
  tween::Tween rightDoorOpening_;
  tween::Tween leftDoorOpening_;
};
