/*
 * Builds the car that the vehicle tests drive and hands back references to its parts. MakeCar
 * creates the root with its rigidbody and vehicle body, lets AddShellAndWheels hang a box shell
 * and four wheel mounts below it, then wraps the returned wheel pointers in Refs. The order of
 * that wheel list carries through to TestCar, where Steer relies on the front pair coming first.
 * The caller steps the simulation.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleBody.h"
#include "packages/vehicle/WheelController.h"
#include "tests/engine/physics/PhysicsFixture.h"

// A 1200 kg car on four wheels, for the vehicle tests and the physics benchmark.
namespace car_test {

struct TestCar {
  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<vehicle::VehicleBody> vehicle;
  // Front left, front right, rear left, rear right.
  std::vector<engine::Ref<vehicle::WheelController>> wheels;

  // Both torques are overwritten on each call, so Drive(0, 3000) lets go of the motor as it
  // brakes.
  void Drive(float motor, float brake) const {
    for (auto& w : wheels)
      if (w) {
        w->motorTorque = motor;
        w->brakeTorque = brake;
      }
  }
  // Indexes the first two entries without a size check, so the list must hold at least the front
  // pair.
  void Steer(float degrees) const {
    for (int i = 0; i < 2; ++i)
      if (wheels[i]) wheels[i]->steerAngle = degrees;
  }
};

// The 1.8 x 0.9 x 4.2 shell and four wheels every test car shares, in the order front left,
// front right, rear left, rear right.
inline std::vector<vehicle::WheelController*> AddShellAndWheels(engine::GameObject& go) {
  auto& shell = engine::GameObject::Create("Shell", &go.transform());
  auto& box = shell.AddComponent<engine::BoxCollider>();
  // Centre 0.9 with height 0.9 puts the shell between 0.45 and 1.35, just above the wheel mounts
  // at 0.4.
  box.SetCenter({0, 0.9f, 0});
  box.SetSize({1.8f, 0.9f, 4.2f});
  const engine::Vector3 mounts[] = {
      {-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  std::vector<vehicle::WheelController*> wheels;
  for (int i = 0; i < 4; ++i) {
    auto& mount = engine::GameObject::Create(names[i], &go.transform());
    mount.transform().SetLocalPosition(mounts[i]);
    auto& wheel = mount.AddComponent<vehicle::WheelController>();
    wheel.radius = 0.35f;
    // Fully extended, a wheel reaches down to 0.4 - 0.25 - 0.35 = -0.2 in the car's space.
    wheel.suspensionDistance = 0.25f;
    wheel.spring = 50000.0f;
    wheel.damper = 5000.0f;
    wheels.push_back(&wheel);
  }
  return wheels;
}

inline TestCar MakeCar(engine::Vector3 position = {0, 0, 0}) {
  TestCar car;
  auto& go = engine::GameObject::Create("Car");
  go.SetTag("Player");
  go.transform().SetPosition(position);
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetMass(1200.0f);
  auto& vehicle = go.AddComponent<vehicle::VehicleBody>();
  vehicle.centerOfMass = {0, 0.5f, 0};
  car.object = engine::Ref<engine::GameObject>(&go);
  car.body = engine::Ref<engine::Rigidbody>(&body);
  car.vehicle = engine::Ref<vehicle::VehicleBody>(&vehicle);
  for (vehicle::WheelController* wheel : AddShellAndWheels(go)) car.wheels.emplace_back(wheel);
  return car;
}

}  // namespace car_test
