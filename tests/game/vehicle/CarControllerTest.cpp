/*
 * Runs a CarController against the HUD's SteeringWheelC and checks the motor torque, brake torque
 * and steer angle that reach the four wheels. Simulated finger moves or engine axes become a
 * throttle, gear and steering value in the wheel, and the controller turns these into wheel
 * settings at its next step. The scene has to exist before a car is made, because the controller
 * picks up the GameManager and the wheel when it is created. Two tests hang the car in the air and
 * write speed and throttle directly; the driving tests add a ground and let it settle first.
 */
#include "game/vehicle/CarController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Vector3.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "tests/game/vehicle/DriveScene.h"

namespace {

using engine::InputSimulator;
using engine::Vector3;

enum class Gear { Forward, Reverse };
enum class Finger { Held, Released };

// GoogleTest builds a new fixture for each test, so every test gets its own scene and a level
// start that has not been reported yet.
class CarControllerTest : public ::testing::Test {
 protected:
  // MakeDriveScene sets the 1080 x 1920 resolution through a static call, so it is undone here
  // rather than left to the next test.
  void TearDown() override { engine::Screen::Reset(); }

  void Hold() {
    // Straight above the centre the finger's angle is 0, so this gives throttle without steering.
    // The press lands after the fixed step of its frame, so the throttle only starts to grow in
    // the step after this one.
    InputSimulator::Press(0, drive_test::kWheelCentre + engine::Vector2{0, 100});
    stepper.Step();
  }
  void LetGo() {
    InputSimulator::Release(0);
    stepper.Step();
  }
  // Reads the level start from its effect, the hidden menu panel. A test that shows the panel
  // again can therefore tell whether a second start is reported.
  bool LevelStarted() const { return !scene.menuPanel->activeSelf(); }

  engine::testing::Stepper stepper{0.02};
  // Initialised before the test body runs, so any car made there finds its managers and wheel.
  drive_test::DriveScene scene = drive_test::MakeDriveScene();
};

TEST_F(CarControllerTest, CreatedItTakesItsBodyAndReferencesAndResetBuildsTheWheelList) {
  const drive_test::TestCar car = drive_test::MakeCar();
  CarController& c = *car.controller;
  EXPECT_EQ(c._rigidbody.get(), car.body);
  EXPECT_EQ(c.GameManager.get(), scene.gameManager);
  EXPECT_EQ(c.steeringWheelC.get(), scene.wheel);
  // The list comes from the Reset call in MakeCar. Its order is front left, front right, rear
  // left, rear right, which is why the index alone tells front from rear below.
  ASSERT_EQ(c.wheels.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.wheels[i].wheel.get(), car.wheels[i]);
    EXPECT_TRUE(c.wheels[i].power);
    EXPECT_EQ(c.wheels[i].steer, i < 2);
    EXPECT_EQ(c.wheels[i].handbrake, i >= 2);
  }

  // A vehicle without a body gets one.
  auto& bare = engine::GameObject::Create("Bare");
  auto& controller = bare.AddComponent<CarController>();
  ASSERT_TRUE(controller._rigidbody);
  EXPECT_EQ(controller._rigidbody.get(), bare.GetComponent<engine::Rigidbody>());
}

// One row: the state written before a single step, then what the wheels must show after it.
struct DriveCase {
  const char* name;
  float speed;  // signed, along the car's forward axis
  float throttle;
  Gear gear;
  Finger finger;
  // 1000 times the throttle, negative in reverse, so 0.95 gives 950. It is 0 while the throttle is
  // not above 0.9, from a speed of 10 on, and when the car rolls against its gear at 3, though not
  // yet at 0.45.
  float motor;  // every wheel is powered
  // Set when the car rolls against its gear, 3000 times the throttle: moving on at 5 in reverse
  // with 0.95 gives 2850.
  float frontBrake;
  float rearBrake;  // the rear wheels have the handbrake
  // Half of a lock that narrows with speed, 35 - 15 * min(1, 0.04 * speed). At 3 that is 33.2 / 2
  // = 16.6; at 30 the factor is capped at 1, leaving 20 / 2 = 10.
  float frontSteer;
};

TEST_F(CarControllerTest, TheDriveStepSetsMotorBrakeAndSteerFromSpeedThrottleAndGear) {
  // In the air without gravity, so each row's speed is what the step reads.
  const drive_test::TestCar car = drive_test::MakeCar({0, 50, 0});
  car.body->SetUseGravity(false);
  stepper.Step();
  SteeringWheelC& wheel = *scene.wheel;
  wheel.accelerationSmoothSpeed = 0.0f;  // the throttle stays where the row puts it

  // Steering value 0.5: the front wheels take half the lock at that speed.
  const DriveCase cases[] = {
      {"standing, forward", 0, 1, Gear::Forward, Finger::Held, 1000, 0, 0, 17.5f},
      {"standing, reverse", 0, 1, Gear::Reverse, Finger::Held, -1000, 0, 0, 17.5f},
      {"throttle at the start value", 0, 0.9f, Gear::Forward, Finger::Held, 0, 0, 0, 17.5f},
      {"rolling back slowly", -0.45f, 1, Gear::Forward, Finger::Held, 1000, 3000, 3000, 17.365f},
      {"rolling back", -3, 1, Gear::Forward, Finger::Held, 0, 3000, 3000, 16.6f},
      {"moving on, reverse", 3, 1, Gear::Reverse, Finger::Held, 0, 3000, 3000, 16.6f},
      {"creeping on, reverse", 0.45f, 1, Gear::Reverse, Finger::Held, -1000, 3000, 3000, 17.365f},
      {"just under top speed", 9.9f, 1, Gear::Forward, Finger::Held, 1000, 0, 0, 14.53f},
      {"at top speed", 10, 1, Gear::Forward, Finger::Held, 0, 0, 0, 14.5f},
      {"fast: the narrowest lock", 30, 1, Gear::Forward, Finger::Held, 0, 0, 0, 10},
      {"let go, throttle dying", 0, 0.95f, Gear::Forward, Finger::Released, 950, 0, 3000, 17.5f},
      {"let go, throttle died", 0, 0.5f, Gear::Forward, Finger::Released, 0, 0, 3000, 17.5f},
      {"let go in reverse, moving on", 5, 0.95f, Gear::Reverse, Finger::Released, 0, 2850, 2850,
       16},
  };
  for (const DriveCase& row : cases) {
    SCOPED_TRACE(row.name);
    const bool forward = row.gear == Gear::Forward;
    wheel.ForwardGear = forward;
    wheel.wheelBeingHeld = row.finger == Finger::Held;
    wheel.currentAccelerationValue = row.throttle;
    // The saved throttle carries the gear's sign, unlike the current one, so both have to agree
    // with the row's gear.
    wheel.currentAccelerationValueSave = forward ? row.throttle : -row.throttle;
    // Angle and value belong together: 100 of the 200 degree lock is 0.5. They are set again for
    // each row because a released wheel turns back towards the centre every frame.
    wheel.wheelAngle = 100;
    wheel.m_value = 0.5f;
    // The smoothed axis starts on its target with no velocity. Otherwise one step would show only
    // part of the steer angle.
    car.controller->smoothXAxis = 0.5f;
    car.controller->xAxisVelocity = 0;
    car.body->SetVelocity(car.object->transform().forward() * row.speed);
    stepper.Step();

    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(car.wheels[i]->gameObject().name());
      const bool front = i < 2;
      EXPECT_FLOAT_EQ(car.wheels[i]->motorTorque, row.motor);
      EXPECT_NEAR(car.wheels[i]->brakeTorque, front ? row.frontBrake : row.rearBrake, 1e-2f);
      EXPECT_NEAR(car.wheels[i]->steerAngle, front ? row.frontSteer : 0.0f, 1e-3f);
    }
  }

  // The start value is the GameManager's.
  scene.gameManager->startRunValue = 0.5f;
  wheel.wheelBeingHeld = true;
  wheel.ForwardGear = true;
  // 0.6 is below the earlier start value of 0.9 but above the new 0.5, so the motor now gives 1000
  // * 0.6.
  wheel.currentAccelerationValue = 0.6f;
  car.body->SetVelocity(Vector3::zero());
  stepper.Step();
  EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 600.0f);
}

TEST_F(CarControllerTest, TheAssistBuildsOncePerWheelAndPushesTheWayTheThrottleGoes) {
  const drive_test::TestCar car = drive_test::MakeCar({0, 50, 0});
  car.body->SetUseGravity(false);
  stepper.Step();
  SteeringWheelC& wheel = *scene.wheel;
  wheel.accelerationSmoothSpeed = 0.0f;
  wheel.wheelBeingHeld = true;
  wheel.currentAccelerationValue = 1.0f;

  // Four entries: the force builds four times by 4 % and is added four times in one step.
  stepper.Step();
  float force = 0.0f;
  float pushed = 0.0f;
  // Each entry closes 4 % of the gap to 4000: 160, 313.6, 461.06, 602.61. Together they push with
  // 1537.27, which on 1200 kg over 0.02 s adds about 0.0256 to the speed.
  for (int i = 0; i < 4; ++i) {
    force += (4000.0f - force) * 0.04f;
    pushed += force;
  }
  EXPECT_NEAR(car.controller->currentAssistForce, force, 0.01f);
  EXPECT_NEAR(car.body->velocity().z, pushed / 1200.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(car.body->velocity().x, 0.0f, 1e-5f);

  // Reverse: the force keeps building and pushes backwards.
  wheel.ForwardGear = false;
  // Only the velocity is cleared, so the check sees this step's push alone, while the force goes
  // on from 602.61 to about 1114.44.
  car.body->SetVelocity(Vector3::zero());
  stepper.Step();
  pushed = 0.0f;
  for (int i = 0; i < 4; ++i) {
    force += (4000.0f - force) * 0.04f;
    pushed += force;
  }
  EXPECT_NEAR(car.controller->currentAssistForce, force, 0.01f);
  EXPECT_NEAR(car.body->velocity().z, -pushed / 1200.0f * 0.02f, 1e-4f);

  // At the assist threshold it fades, four times per step, and pushes nothing.
  car.body->SetVelocity({0, 0, -4});
  stepper.Step();
  // Four fades multiply the force by 0.96^4, about 0.849, leaving roughly 946.55.
  for (int i = 0; i < 4; ++i) force *= 0.96f;
  EXPECT_NEAR(car.controller->currentAssistForce, force, 0.01f);
  EXPECT_NEAR(car.body->velocity().z, -4.0f, 1e-4f);
}

TEST_F(CarControllerTest, HoldingTheWheelDrivesAndTheFirstMotorTorqueStartsTheLevelOnce) {
  drive_test::MakeGround();
  const drive_test::TestCar car = drive_test::MakeCar();
  stepper.StepFor(1.0);  // settle on the springs
  ASSERT_FALSE(LevelStarted());
  EXPECT_EQ(car.wheels[0]->brakeTorque, 0.0f);
  EXPECT_EQ(car.wheels[2]->brakeTorque, 3000.0f) << "standing released: the handbrake holds it";

  Hold();
  // The throttle grows by 0.1 a step: 0.8 after these eight, 1.0 after two more.
  stepper.Step(8);
  EXPECT_EQ(car.wheels[0]->motorTorque, 0.0f) << "0.16 s: the throttle is still below 0.9";
  EXPECT_FALSE(LevelStarted());
  stepper.Step(2);
  EXPECT_NEAR(car.wheels[0]->motorTorque, 1000.0f, 1e-3f) << "0.2 s: full throttle";
  EXPECT_TRUE(LevelStarted());
  EXPECT_EQ(car.wheels[3]->brakeTorque, 0.0f) << "held: no handbrake";
  EXPECT_TRUE(car.controller->runOneTime);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLevel_Done"), 1);

  stepper.StepFor(1.0);
  EXPECT_GT(car.controller->forwardSpeed(), 1.0f);

  // Letting go: the handbrake at once, the motor until the throttle is down to 0.9.
  scene.menuPanel->SetActive(true);
  InputSimulator::Release(0);
  // The first step still sees the finger; the second is the first without it and takes the
  // throttle from 1.0 to 0.9.
  stepper.Step(2);
  EXPECT_EQ(car.wheels[2]->brakeTorque, 3000.0f);
  EXPECT_EQ(car.wheels[0]->brakeTorque, 0.0f);
  EXPECT_EQ(car.wheels[0]->motorTorque, 0.0f) << "the throttle is 0.9, no longer above it";

  // Driving again, in reverse, reports nothing more.
  scene.wheel->ChangeGear();
  // Time for the handbrake to stop the car before it is driven the other way.
  stepper.StepFor(2.0);
  Hold();
  stepper.StepFor(2.0);
  EXPECT_LT(car.controller->forwardSpeed(), -1.0f) << "reverse drives backwards";
  EXPECT_TRUE(scene.menuPanel->activeSelf()) << "the level start is reported once per vehicle";
}

TEST_F(CarControllerTest, DisablingTheControllerBrakesEveryWheelAndStraightensTheSteering) {
  drive_test::MakeGround();
  const drive_test::TestCar car = drive_test::MakeCar();
  stepper.StepFor(1.0);
  Hold();
  // A quarter turn clockwise, 90 of 200 degrees, for a steering value of 0.45.
  InputSimulator::Move(0, {740, 960});
  stepper.StepFor(1.0);
  ASSERT_GT(car.controller->forwardSpeed(), 1.0f);
  ASSERT_GT(car.wheels[0]->steerAngle, 5.0f);

  car.controller->SetEnabled(false);
  // No step runs in between, so disabling itself must write these values to the wheels.
  for (auto* w : car.wheels) {
    SCOPED_TRACE(w->gameObject().name());
    EXPECT_EQ(w->brakeTorque, 3000.0f);
    EXPECT_EQ(w->motorTorque, 0.0f);
    EXPECT_EQ(w->steerAngle, 0.0f);
  }
  stepper.StepFor(3.0);
  EXPECT_NEAR(car.body->velocity().magnitude(), 0.0f, 0.05f) << "it stays braked and stops";
  EXPECT_EQ(car.wheels[0]->brakeTorque, 3000.0f);

  // Enabled anew it drives again, without a second level start.
  scene.menuPanel->SetActive(true);
  car.controller->SetEnabled(true);
  // The finger was never lifted, so full throttle is there without a new press.
  stepper.StepFor(0.5);
  EXPECT_NEAR(car.wheels[0]->motorTorque, 1000.0f, 1e-3f);
  EXPECT_TRUE(scene.menuPanel->activeSelf());
}

TEST_F(CarControllerTest, AHiddenWheelGivesNoThrottleSoACarEnabledBeforeItIsShownStaysPut) {
  drive_test::MakeGround();
  const drive_test::TestCar car = drive_test::MakeCar();
  stepper.StepFor(1.0);
  Hold();
  stepper.StepFor(0.5);
  ASSERT_NEAR(car.wheels[0]->motorTorque, 1000.0f, 1e-3f);

  // The level flow hides the wheel and takes the controls (a win zone, a water fall) ...
  scene.wheelObject->SetActive(false);
  car.controller->SetEnabled(false);
  stepper.StepFor(3.0);
  // ... and gives them back, the controller before the wheel is shown.
  car.controller->SetEnabled(true);
  stepper.StepFor(1.0);
  for (auto* w : car.wheels) EXPECT_EQ(w->motorTorque, 0.0f) << w->gameObject().name();
  EXPECT_NEAR(car.controller->forwardSpeed(), 0.0f, 0.05f);
  EXPECT_EQ(car.wheels[2]->brakeTorque, 3000.0f) << "not held: the handbrake is on";

  // Finger 0 is still down from before the wheel was hidden, but that old press does not count as
  // holding it again.
  scene.wheelObject->SetActive(true);
  stepper.StepFor(1.0);
  EXPECT_EQ(car.wheels[0]->motorTorque, 0.0f) << "shown again, it drives only once held";
}

TEST_F(CarControllerTest, WithoutSteeringControlTheEngineAxesSteerAndDriveSmoothly) {
  drive_test::MakeGround();
  const drive_test::TestCar car = drive_test::MakeCar();
  stepper.StepFor(1.0);
  scene.wheel->isSteeringControl = false;
  InputSimulator::SetAxis("Horizontal", -1.0f);
  InputSimulator::SetAxis("Vertical", 1.0f);

  // The throttle axis acts in full at the first step; only the steering is smoothed.
  stepper.Step();
  EXPECT_NEAR(car.wheels[0]->motorTorque, 1000.0f, 1e-3f);
  const float first = car.wheels[0]->steerAngle;
  EXPECT_LT(first, 0.0f);
  EXPECT_GT(first, -10.0f) << "smoothed over 0.12 s, not at once";
  stepper.StepFor(0.8);
  // Full left lock at the current speed: at 5, for example, -(35 - 3) = -32. The tolerance leaves
  // room for the rest of the smoothing.
  EXPECT_NEAR(car.wheels[1]->steerAngle, -(35.0f - 15.0f * 0.04f * car.controller->speed()), 0.3f);
  EXPECT_EQ(car.wheels[2]->steerAngle, 0.0f) << "the rear wheels do not steer";
}

}  // namespace
