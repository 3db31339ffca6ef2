#include "game/vehicle/SteeringWheelC.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/touchaxis/AxisRegistry.h"

namespace {

using engine::GameObject;
using engine::InputSimulator;
using engine::Vector2;

// The wheel sits at the centre of a 1080 x 1920 screen; one fixed step per 0.02 s frame.
class SteeringWheelCTest : public ::testing::Test {
 protected:
  static constexpr Vector2 kCentre{540, 960};

  void SetUp() override {
    engine::Screen::SetResolution(1080, 1920);
    auto& canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    wheelObject = &GameObject::CreateWith<engine::RectTransform>("Wheel", &canvas.transform());
    static_cast<engine::RectTransform&>(wheelObject->transform()).SetSizeDelta({500, 500});
    wheelObject->AddComponent<engine::Image>();
    wheel = &wheelObject->AddComponent<SteeringWheelC>();
    wheel->isSteeringControl = true;
    stepper.Step();
  }
  void TearDown() override { engine::Screen::Reset(); }

  void PressAt(Vector2 point) {
    InputSimulator::Press(0, point);
    stepper.Step();
  }
  // Queues each point as one finger move (a frame each) and plays them.
  void MoveThrough(const std::vector<Vector2>& points) {
    for (const Vector2& p : points) InputSimulator::Move(0, p);
    stepper.Step(static_cast<int>(points.size()));
  }
  float ImageRoll() const { return wheelObject->transform().localRotation().eulerAngles().z; }

  engine::testing::Stepper stepper{0.02};
  GameObject* wheelObject = nullptr;
  SteeringWheelC* wheel = nullptr;
};

TEST_F(SteeringWheelCTest, CreatingTheWheelClaimsTheInstanceAndWiresItsImage) {
  EXPECT_EQ(SteeringWheelC::Instance.get(), wheel);
  EXPECT_EQ(wheel->wheel.get(), wheelObject->GetComponent<engine::Image>());
  EXPECT_EQ(wheel->wheelTR.get(), &wheelObject->transform());

  auto& second = GameObject::CreateWith<engine::RectTransform>("Wheel 2");
  auto& other = second.AddComponent<SteeringWheelC>();
  EXPECT_EQ(SteeringWheelC::Instance.get(), &other) << "claimed unconditionally";
}

TEST_F(SteeringWheelCTest, AFingerInsideTheDeadZoneDoesNotTurnAndLeavingItDoesNotJump) {
  PressAt({540, 1160});       // straight up: finger angle 0
  MoveThrough({{740, 960}});  // a quarter turn clockwise
  ASSERT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
  EXPECT_TRUE(wheel->WheelBeingHeld());

  // 22 pixels from the centre the finger's angle swings to about 153 degrees: ignored.
  MoveThrough({{550, 940}});
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
  EXPECT_NEAR(wheel->wheelPrevAngle, 153.43f, 0.01f);

  // Out again along the same direction: the angle carries on from 90 without a jump ...
  MoveThrough({{640, 760}});
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
  // ... and turning from there counts from the new reference.
  MoveThrough({{740, 960}});
  EXPECT_NEAR(wheel->wheelAngle, 90.0f - 63.43f, 0.01f);
  EXPECT_NEAR(wheel->Value(), (90.0f - 63.43f) / 200.0f, 1e-4f);
  EXPECT_NEAR(touchaxis::AxisRegistry::Get("Horizontal"), wheel->Value(), 1e-6f);
}

TEST_F(SteeringWheelCTest, TurningPastTheLockHoldsTheWheelAtTheLockBothWays) {
  PressAt({540, 1160});
  // Clockwise round the right half and on up the left half: well over 200 degrees.
  MoveThrough({{740, 960}, {560, 760}, {520, 760}, {340, 960}, {540 - 141, 960 + 141}});
  EXPECT_FLOAT_EQ(wheel->Angle(), 200.0f);
  EXPECT_FLOAT_EQ(wheel->Value(), 1.0f);
  EXPECT_FLOAT_EQ(touchaxis::AxisRegistry::Get("Horizontal"), 1.0f);
  EXPECT_NEAR(ImageRoll(), 160.0f, 1e-2f) << "the image turns clockwise: z = -200";

  // And all the way back anticlockwise, past the other lock.
  MoveThrough({{340, 960},
               {520, 760},
               {560, 760},
               {740, 960},
               {560, 1160},
               {520, 1160},
               {340, 960},
               {520, 760},
               {560, 760},
               {740, 960}});
  EXPECT_FLOAT_EQ(wheel->Angle(), -200.0f);
  EXPECT_FLOAT_EQ(wheel->Value(), -1.0f);

  // The quad bike's tuning: a 30 degree lock.
  wheel->maximumSteeringAngle = 30.0f;
  MoveThrough({{560, 1160}, {740, 960}});
  EXPECT_FLOAT_EQ(wheel->Angle(), 30.0f);
}

TEST_F(SteeringWheelCTest, ReleasedAtTheLockTheWheelCentresIn29FramesLandingExactlyOnZero) {
  PressAt({540, 1160});
  MoveThrough({{740, 960}, {560, 760}, {520, 760}, {340, 960}});
  ASSERT_FLOAT_EQ(wheel->Angle(), 200.0f);

  // The release's last drag step at the same point changes nothing; 7 degrees a frame follow.
  InputSimulator::Release(0, {340, 960});
  stepper.Step();
  EXPECT_FALSE(wheel->WheelBeingHeld());
  EXPECT_NEAR(wheel->Angle(), 193.0f, 1e-3f);
  stepper.Step(27);
  EXPECT_NEAR(wheel->Angle(), 4.0f, 1e-2f) << "0.56 s after the release";
  stepper.Step();
  EXPECT_EQ(wheel->Angle(), 0.0f) << "the last step lands on 0 and does not overshoot";
  EXPECT_EQ(wheel->Value(), 0.0f);
  EXPECT_NEAR(ImageRoll(), 0.0f, 1e-4f);
  stepper.Step();
  EXPECT_EQ(wheel->Angle(), 0.0f);
}

TEST_F(SteeringWheelCTest, HoldingIsTheThrottleInTheWheelsGearAndLettingGoDecaysItIn02s) {
  std::vector<bool> gears;
  wheel->OnGearChange.AddListener([&](bool forward) { gears.push_back(forward); });

  PressAt(kCentre + Vector2{0, 100});  // lands after that frame's fixed step
  stepper.Step(8);
  EXPECT_NEAR(wheel->currentAccelerationValueSave, 0.8f, 1e-5f) << "0.1 a step";
  stepper.Step();
  EXPECT_NEAR(wheel->currentAccelerationValueSave, 0.9f, 1e-5f) << "0.18 s";
  stepper.Step();
  EXPECT_FLOAT_EQ(wheel->currentAccelerationValueSave, 1.0f);
  stepper.Step(5);
  EXPECT_FLOAT_EQ(wheel->currentAccelerationValue, 1.0f) << "held at 1";

  // A gear change while held flips the sign at the next step.
  wheel->ChangeGear();
  EXPECT_FALSE(wheel->ForwardGear);
  stepper.Step();
  EXPECT_FLOAT_EQ(wheel->currentAccelerationValueSave, -1.0f);

  InputSimulator::Release(0);
  stepper.Step(2);  // the release's frame, then the first step without the finger
  EXPECT_EQ(wheel->currentAccelerationValue, 0.0f) << "the unsigned throttle drops at once";
  EXPECT_NEAR(wheel->currentAccelerationValueSave, -0.9f, 1e-5f);
  stepper.Step(9);
  EXPECT_NEAR(wheel->currentAccelerationValueSave, 0.0f, 1e-5f) << "0.2 s after letting go";

  wheel->OnlyForwardGear();
  EXPECT_TRUE(wheel->ForwardGear);
  EXPECT_EQ(gears, (std::vector<bool>{false, true}));
}

TEST_F(SteeringWheelCTest, HidingTheWheelCentresReleasesAndDropsTheThrottle) {
  PressAt({540, 1160});
  MoveThrough({{740, 960}});
  stepper.Step(12);
  ASSERT_FLOAT_EQ(wheel->currentAccelerationValueSave, 1.0f);
  ASSERT_TRUE(touchaxis::AxisRegistry::IsPublished("Horizontal"));

  wheelObject->SetActive(false);
  EXPECT_EQ(wheel->Angle(), 0.0f);
  EXPECT_EQ(wheel->wheelPrevAngle, 0.0f);
  EXPECT_EQ(wheel->Value(), 0.0f);
  EXPECT_FALSE(wheel->WheelBeingHeld());
  EXPECT_NEAR(ImageRoll(), 0.0f, 1e-4f);
  EXPECT_FALSE(touchaxis::AxisRegistry::IsPublished("Horizontal"));
  // A hidden wheel is not held, so it gives no throttle to a car driven meanwhile.
  EXPECT_EQ(wheel->currentAccelerationValue, 0.0f);
  EXPECT_EQ(wheel->currentAccelerationValueSave, 0.0f);
  stepper.Step(3);
  EXPECT_EQ(wheel->currentAccelerationValueSave, 0.0f);

  // Shown again it starts from rest and drives only once held again.
  InputSimulator::Release(0);
  wheelObject->SetActive(true);
  stepper.Step(3);
  EXPECT_EQ(wheel->currentAccelerationValueSave, 0.0f);
  EXPECT_TRUE(touchaxis::AxisRegistry::IsPublished("Horizontal"));
  InputSimulator::Press(0, {540, 1160});
  stepper.Step(3);
  EXPECT_NEAR(wheel->currentAccelerationValueSave, 0.2f, 1e-5f);
}

TEST_F(SteeringWheelCTest, WithoutSteeringControlTheEngineAxesSteerAndDriveAndTheImageOnlyTurns) {
  wheel->isSteeringControl = false;
  InputSimulator::SetAxis("Horizontal", -0.5f);
  InputSimulator::SetAxis("Vertical", 0.75f);
  PressAt({540, 1160});
  MoveThrough({{740, 960}});

  EXPECT_FLOAT_EQ(wheel->GetHorizontalAxis(), -0.5f);
  EXPECT_FLOAT_EQ(wheel->currentAccelerationValueSave, 0.75f);
  EXPECT_EQ(wheel->currentAccelerationValue, 0.0f);
  EXPECT_NEAR(wheel->Angle(), 90.0f, 1e-3f);
  EXPECT_NEAR(ImageRoll(), 270.0f, 1e-2f);

  wheel->isSteeringControl = true;
  EXPECT_FLOAT_EQ(wheel->GetHorizontalAxis(), wheel->Value());
}

}  // namespace
