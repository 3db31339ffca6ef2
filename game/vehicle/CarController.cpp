#include "game/vehicle/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vehicle/WheelController.h"

namespace {

constexpr float kSteerSmoothTime = 0.12f;
// The throttle that starts the car when no GameManager says otherwise (its own default).
constexpr float kDefaultStartRun = 0.9f;
// Counter-throttle braking kicks in past these, whatever the start threshold is.
constexpr float kCounterBrakeSpeed = 0.4f;
constexpr float kCounterBrakeThrottle = 0.9f;
// The motor may push against a slow roll the other way, up to this speed.
constexpr float kMotorCreepSpeed = 0.5f;
// The steer angle goes from maxSteeringAngle at rest to minSteeringAngle at speed 25.
constexpr float kSteerFadePerSpeed = 0.04f;

}  // namespace

void CarController::Reset() {
  maxBrakeTorque = 3000.0f;
  maxMotorTorque = 1000.0f;
  maxSteeringAngle = 35.0f;
  minSteeringAngle = 20.0f;
  wheels.clear();
  for (vehicle::WheelController* controller : GetComponentsInChildren<vehicle::WheelController>()) {
    const bool front = wheels.size() < 2;
    wheels.push_back({true, front, !front, engine::Ref<vehicle::WheelController>(controller)});
  }
}

void CarController::Awake() {
  VehicleBody::Awake();
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) body = &gameObject().AddComponent<engine::Rigidbody>();
  _rigidbody = body;
  if (Refrence::Instance)
    GameManager = Refrence::Instance->GameManager;
  else
    engine::Debug::LogWarning("CarController: no Refrence in the scene", this);
  steeringWheelC = SteeringWheelC::Instance;
  if (!steeringWheelC) engine::Debug::LogWarning("CarController: no steering wheel", this);
}

void CarController::FixedUpdate() {
  VehicleBody::FixedUpdate();
  if (!steeringWheelC) return;
  xAxis = steeringWheelC->GetHorizontalAxis();
  yAxis = steeringWheelC->currentAccelerationValueSave;
  smoothXAxis = engine::Mathf::SmoothDamp(smoothXAxis, xAxis, xAxisVelocity, kSteerSmoothTime,
                                          engine::Mathf::Infinity, engine::Time::fixedDeltaTime());
  const float startRun = GameManager ? GameManager->startRunValue : kDefaultStartRun;
  for (_Wheel& entry : wheels) {
    Drive(entry, forwardSpeed(), startRun);
    // Inside the loop on purpose: the push builds up and is applied once per wheel.
    Assist(startRun);
  }
}

void CarController::Drive(_Wheel& entry, float v, float startRun) {
  vehicle::WheelController* controller = entry.wheel.get();
  if (!controller) return;
  const float s = engine::Mathf::Abs(v);
  float brake = 0.0f;
  float motor = 0.0f;
  if (entry.handbrake && !steeringWheelC->wheelBeingHeld) brake = maxBrakeTorque;
  if ((v < -kCounterBrakeSpeed && yAxis > kCounterBrakeThrottle) ||
      (v > kCounterBrakeSpeed && yAxis < -kCounterBrakeThrottle))
    brake = maxBrakeTorque * engine::Mathf::Abs(yAxis);
  if (entry.power && s < maxSpeed &&
      ((v >= -kMotorCreepSpeed && yAxis > startRun) ||
       (v <= kMotorCreepSpeed && yAxis < -startRun))) {
    motor = maxMotorTorque * yAxis;
    if (!runOneTime) ReportLevelStart();
  }
  controller->brakeTorque = brake;
  controller->motorTorque = motor;
  if (entry.steer) {
    const float lock = maxSteeringAngle + (minSteeringAngle - maxSteeringAngle) *
                                              engine::Mathf::Clamp01(s * kSteerFadePerSpeed);
    controller->steerAngle = smoothXAxis * lock;
  }
}

void CarController::ReportLevelStart() {
  // Once per vehicle: a respawn or a re-enabled controller does not start the level again.
  runOneTime = true;
  if (!Refrence::Instance || !Refrence::Instance->UIManager) {
    engine::Debug::LogWarning("CarController: no UIManager to report the level start to", this);
    return;
  }
  Refrence::Instance->UIManager->SteeringMove();
}

void CarController::Assist(float startRun) {
  const float t = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime() * assistLerpSpeed);
  if (engine::Mathf::Abs(yAxis) > startRun && speed() < assistSpeedThreshold) {
    currentAssistForce += (assistForce - currentAssistForce) * t;
    const float direction = yAxis >= 0.0f ? 1.0f : -1.0f;
    if (_rigidbody)
      _rigidbody->AddForce(transform().forward() * (currentAssistForce * direction),
                           engine::ForceMode::Force);
  } else {
    currentAssistForce += (0.0f - currentAssistForce) * t;
  }
}

void CarController::OnDisable() {
  VehicleBody::OnDisable();
  // Stop and straighten: a controller taken away leaves the car braked.
  for (_Wheel& entry : wheels) {
    vehicle::WheelController* controller = entry.wheel.get();
    if (!controller) continue;
    controller->brakeTorque = maxBrakeTorque;
    controller->motorTorque = 0.0f;
    controller->steerAngle = 0.0f;
  }
}
