/*
 * Publishes the enabled vehicle as the current one, creates and hitches its trailer, and plays
 * tyre effects as the steering wheel is grabbed or released. Start fetches the wheel and the
 * scene's managers before it hooks the trailer. From then on each physics step compares the
 * wheel's held state with tireMarksFlag, so the effects play on a change rather than on every
 * step.
 */
#include "game/Scripts/SetReferenceCarGameObject.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Instantiate.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/Refrence.h"
#include "game/vehicle/SteeringWheelC.h"

namespace {

// Just behind a vehicle standing at the world origin, where every vehicle is created.
constexpr engine::Vector3 kWoodTruckTrailerPos{0.02f, 0.75f, -3.1f};
// Used unless woodTruck is set: 2 up and 3 back, against 0.75 up and 3.1 back for the wood truck.
constexpr engine::Vector3 kTrailerPos{0.0f, 2.0f, -3.0f};

}  // namespace

void SetReferenceCarGameObject::OnEnable() {
  // The vehicle enabled last is the one the player drives.
  Instance = this;
}

// Refrence claims its handle in Awake, so the lookup waits until Start. A missing locator costs
// the manager references, but the trailer is still hooked.
void SetReferenceCarGameObject::Start() {
  SteeringWheelC = ::SteeringWheelC::Instance;
  if (Refrence::Instance) {
    GameManager = Refrence::Instance->GameManager;
    cameraHandle = Refrence::Instance->CameraHandle;
  } else {
    engine::Debug::LogWarning("SetReferenceCarGameObject: no Refrence in the scene", this);
  }
  HookTrailer();
}

// A hinge on the vehicle is what marks it as able to tow; without one, or with instantiateVehicle
// off, no trailer is created.
void SetReferenceCarGameObject::HookTrailer() {
  engine::HingeJoint* hinge = GetComponent<engine::HingeJoint>();
  if (!hinge || !instantiateVehicle) return;
  engine::GameObject* created = engine::Instantiate(TruckTrailer);
  if (!created) return;
  trailer = created;
  created->transform().SetPosition(woodTruck ? kWoodTruckTrailerPos : kTrailerPos);
  engine::Rigidbody* body = created->GetComponent<engine::Rigidbody>();
  // A trailer without a rigid body stays in the scene, placed but not hitched.
  if (body)
    hinge->SetConnectedBody(body);
  else
    engine::Debug::LogWarning("SetReferenceCarGameObject: the trailer has no rigid body", this);
  created->transform().SetRotation(engine::Quaternion::identity());
}

void SetReferenceCarGameObject::FixedUpdate() {
  // In the camera's reverse gear the tyres are left alone.
  if (cameraHandle && cameraHandle->ForwardGear) CheckDrift();
}

// Called every physics step in forward gear. The flag starts false, so a wheel not held at first
// plays the effects once and sets it; grabbing the wheel plays them once more and clears it.
void SetReferenceCarGameObject::CheckDrift() {
  if (!SteeringWheelC) return;
  if (SteeringWheelC->wheelBeingHeld)
    StopEmitter();
  else
    StartEmitter();
}

// The flag is already false while the wheel stays held, so repeated steps end here.
void SetReferenceCarGameObject::StopEmitter() {
  if (!tireMarksFlag) return;
  PlayTireEffects();
  tireMarksFlag = false;
}

void SetReferenceCarGameObject::StartEmitter() {
  if (tireMarksFlag) return;
  PlayTireEffects();
  tireMarksFlag = true;
}

void SetReferenceCarGameObject::PlayTireEffects() {
  for (const engine::Ref<engine::ParticleSystem>& effect : tireEffectOnBreak)
    if (effect) effect->Play();
}
