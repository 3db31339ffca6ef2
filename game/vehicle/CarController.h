#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleBody.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace vehicle {
class WheelController;
}  // namespace vehicle

class GameManager;
class SteeringWheelC;

// Turns the on-screen wheel's steering and throttle into the wheels' torques, pushes the body at
// low speed, and reports the first real drive as the level start.
class CarController : public vehicle::VehicleBody {
 public:
  // One driven wheel and what the controller does with it.
  struct _Wheel {
    bool power = false;
    bool steer = false;
    bool handbrake = false;
    engine::Ref<vehicle::WheelController> wheel;
  };

  float maxBrakeTorque = 3000.0f;
  float maxMotorTorque = 1000.0f;
  float maxSteeringAngle = 35.0f;
  float minSteeringAngle = 20.0f;
  std::vector<_Wheel> wheels;
  float smoothXAxis = 0.0f;
  float xAxis = 0.0f;
  float xAxisVelocity = 0.0f;
  float yAxis = 0.0f;
  engine::Ref<engine::Rigidbody> _rigidbody;
  float assistForce = 4000.0f;
  float maxSpeed = 10.0f;
  float assistSpeedThreshold = 4.0f;
  float assistLerpSpeed = 2.0f;
  float currentAssistForce = 0.0f;
  bool runOneTime = false;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<SteeringWheelC> steeringWheelC;

  // The editor's reset: default torques and angles, every child wheel powered, the first two
  // steering, the others with the handbrake.
  void Reset();

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void Drive(_Wheel& entry, float v, float startRun);
  void Assist(float startRun);
  void ReportLevelStart();
};
