/*
 * Checks that a component can move a car body's centre of mass at run time, that its value wins
 * over the drive body's, and that it only warns when there is no rigidbody. The fixture builds
 * ground and car as members; tests change the centre and step before reading the result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "packages/vehicle/CenterOfMass.h"
#include "packages/vehicle/VehicleBody.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/packages/vehicle/CarFixture.h"

namespace {

using engine::Vector3;

// A car whose centre of mass is moved at run time, with its drive body on it.
class CenterOfMassTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  engine::GameObject& ground = physics_test::MakeGround();
  car_test::TestCar car = MakeCarWithCentre();

  // Runs during member initialisation, after the ground exists; being static, it cannot touch the
  // half-built fixture.
  static car_test::TestCar MakeCarWithCentre() {
    car_test::TestCar made = car_test::MakeCar();
    made.object->AddComponent<vehicle::CenterOfMass>().centerOfMass = {0, 0.4f, 0};
    return made;
  }
  vehicle::CenterOfMass& Centre() const {
    return *car.object->GetComponent<vehicle::CenterOfMass>();
  }
};

TEST_F(CenterOfMassTest, OwnsTheBodysCentreEvenWhileTheDriveBodyIsOff) {
  stepper.Step();
  EXPECT_EQ(car.body->centerOfMass(), Vector3(0, 0.4f, 0)) << "not the drive body's 0.5";

  car.vehicle->SetEnabled(false);
  Centre().centerOfMass = {0.2f, 0.4f, 0};
  stepper.Step();
  EXPECT_EQ(car.body->centerOfMass(), Vector3(0.2f, 0.4f, 0));

  car.vehicle->SetEnabled(true);
  stepper.Step();
  EXPECT_EQ(car.body->centerOfMass(), Vector3(0.2f, 0.4f, 0)) << "enabling it again takes nothing";
}

TEST_F(CenterOfMassTest, AShiftedCentreLeansTheCarAtRest) {
  stepper.StepFor(1.0);
  const float upright = car.object->transform().up().x;
  // Moves the centre 0.6 towards +x, so the car's up vector should tip to +x compared with the
  // settled reading taken just before.
  Centre().centerOfMass = {0.6f, 0.4f, 0};
  stepper.StepFor(1.0);
  EXPECT_GT(car.object->transform().up().x, upright + 0.001f) << "it sinks on the heavy side";
}

TEST(CenterOfMassAloneTest, WithoutARigidbodyItWarnsAndDoesNothing) {
  engine::testing::Stepper stepper{0.02};
  // Drops lines logged earlier, so the warning found below must come from this test.
  engine::Debug::ClearLines();
  auto& loose = engine::GameObject::Create("Loose").AddComponent<vehicle::CenterOfMass>();
  loose.centerOfMass = {1, 0, 0};
  stepper.Step(2);
  EXPECT_TRUE(engine::Debug::Contains("CenterOfMass: no Rigidbody to move"));
  EXPECT_EQ(loose.rigidbody(), nullptr);
}

}  // namespace
