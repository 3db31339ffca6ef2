#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace vehicle {
class WheelController;
}  // namespace vehicle

class CameraHandle;
class GameManager;
class SteeringWheelC;

// A vehicle's reference sheet: the parts of the model that other components move or show, the
// kind of vehicle, its trailer, and the tyre effects when the wheel is grabbed or let go.
class SetReferenceCarGameObject : public engine::Behaviour {
 public:
  // The vehicle enabled last: the player's current vehicle.
  static inline engine::Ref<SetReferenceCarGameObject> Instance;

  engine::Ref<engine::Transform> frontPathPoint;
  engine::Ref<engine::Transform> reversePathPoint;
  engine::Ref<engine::Transform> lookAtProxy;
  std::vector<engine::Ref<engine::ParticleSystem>> tireEffectOnBreak;
  bool tireMarksFlag = false;
  engine::Template TruckTrailer;
  engine::Ref<engine::GameObject> trailer;
  engine::Ref<engine::Transform> cameraFrontLook;
  engine::Ref<engine::Transform> cameraReverseLook;
  engine::Ref<engine::Transform> forkLiftUpDown_Part;
  engine::Ref<engine::GameObject> waterVFX;
  engine::Ref<engine::Transform> ambulance_RightDoor;
  engine::Ref<engine::Transform> ambulance_LeftDoor;
  engine::Ref<::SteeringWheelC> SteeringWheelC;
  engine::Ref<::GameManager> GameManager;
  bool woodTruck = false;
  bool instantiateVehicle = true;
  engine::Ref<engine::ParticleSystem> winParticle;
  engine::Ref<CameraHandle> cameraHandle;
  std::vector<engine::Ref<engine::GameObject>> vehicleCharacters;
  bool isPoliceCar = false;
  bool isTruck = false;
  bool is_QuardBikeActivity = false;
  bool is_ForkLift = false;
  bool is_FireTruck = false;
  engine::Ref<engine::GameObject> policeCarSRN;
  engine::Ref<engine::Collider> vehicleBodyCollider;
  engine::Ref<engine::MeshRenderer> jeepMesh;
  std::vector<engine::Ref<vehicle::WheelController>> wheels;

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

  void CheckDrift();
  void StartEmitter();
  void StopEmitter();

 private:
  void PlayTireEffects();
  void HookTrailer();
};
