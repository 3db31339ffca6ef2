/*
 * Checks the path from a finger drag to the aim of the water jet. The drag builds up a tilt in
 * currentInput, the handle model shows that tilt, and JetAngles scales it to the jet's range for
 * the cannon, the transform above the jet. The cannon is written only while the handle is held, so
 * a release recentres the handle and leaves the aim alone.
 */
#include "game/Scripts/FireTruckHandlr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/PointerEventData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 0.1;

// Degrees between the jet's aim and the Euler angles given.
float AimError(const engine::Transform& jetParent, Vector3 euler) {
  // Measures the whole rotation between the two, so one number covers an error on any axis.
  return Quaternion::Angle(jetParent.localRotation(), Quaternion::Euler(euler));
}

// A fire truck's water cannon and its jet, and the water handle on its dashboard.
class FireTruckHandlrTest : public ::testing::Test {
 protected:
  // The truck, its jet and the handle's parts are all linked before the first step, because that
  // frame looks up the jet and keeps its parent as WaterHandle.
  void SetUp() override {
    auto& truck = GameObject::Create("FireTruck");
    sheet = &truck.AddComponent<SetReferenceCarGameObject>();
    cannon = &GameObject::Create("WaterCannon", &truck.transform()).transform();
    sheet->waterVFX = &GameObject::Create("WaterJet", cannon);
    auto& handleObject = GameObject::Create("FireTruckHandle");
    model = &GameObject::Create("HandleRotate", &handleObject.transform()).transform();
    handle = &handleObject.AddComponent<FireTruckHandlr>();
    handle->HandleRotate = model;
    handle->arrow = &GameObject::Create("arrow", &handleObject.transform());
    stepper.Step();
  }

  // The event goes straight to the handler and marks the handle as held, while the simulator
  // supplies the touch that the drag axes read. Both are needed for a drag to count.
  void Grab() {
    engine::PointerEventData data;
    handle->OnPointerDown(data);
    engine::InputSimulator::Press(0, finger);
    stepper.Step();
  }
  // Moves the finger by `pixels`; the axes read 0.1 per pixel, the handle turns 2 degrees per
  // unit, so 5 pixels tilt it a degree.
  void Drag(Vector2 pixels) {
    finger = finger + pixels;
    engine::InputSimulator::Move(0, finger);
    stepper.Step();
  }
  void LetGo() {
    engine::PointerEventData data;
    handle->OnPointerUp(data);
    engine::InputSimulator::Release(0);
    stepper.Step();
  }

  engine::testing::Stepper stepper{kFrame};
  SetReferenceCarGameObject* sheet = nullptr;
  engine::Transform* cannon = nullptr;
  engine::Transform* model = nullptr;
  FireTruckHandlr* handle = nullptr;
  // Kept between calls, so each Drag starts where the last one ended and a second Grab presses at
  // that same point without a jump.
  Vector2 finger{500.0f, 500.0f};
};

// The tilt's x and y are the handle's angles about x and z, while the jet's are pitch and yaw. The
// second tilt value therefore uses the handle's Z limits and the jet's Y limits.
struct AimCase {
  const char* name;
  Vector2 tilt;
  Vector3 jet;
};

void PrintTo(const AimCase& c, std::ostream* os) {
  *os << c.name;
}

class FireTruckAimTest : public FireTruckHandlrTest,
                         public ::testing::WithParamInterface<AimCase> {};

// The handle's ±30 degrees on each axis spread linearly over the jet's ±15.
TEST_P(FireTruckAimTest, TheTiltMapsLinearlyOntoTheJetsRange) {
  const AimCase& c = GetParam();
  const Vector3 angles = handle->JetAngles(c.tilt);
  EXPECT_NEAR(angles.x, c.jet.x, 1e-4f);
  EXPECT_NEAR(angles.y, c.jet.y, 1e-4f);
  EXPECT_FLOAT_EQ(angles.z, 0.0f);
}

// For a tilt of 15, (15 + 30) / 60 = 0.75 of the way along the handle's range, and -15 + 0.75 x 30
// = 7.5 for the jet. Tilts of 45 and 90 are clamped to the end of the range and give 15.
INSTANTIATE_TEST_SUITE_P(
    Tilts, FireTruckAimTest,
    ::testing::Values(AimCase{"Centre", {0, 0}, {0, 0, 0}},
                      AimCase{"FullForwardPitchesUp15", {30, 0}, {15, 0, 0}},
                      AimCase{"FullBackPitchesDown15", {-30, 0}, {-15, 0, 0}},
                      AimCase{"FullLeftYawsMinus15", {0, -30}, {0, -15, 0}},
                      AimCase{"HalfwayBothWays", {15, -15}, {7.5f, -7.5f, 0}},
                      AimCase{"PastTheLimitsStaysAtTheEnds", {45, 90}, {15, 15, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With equal limits the range has no width to divide by, so the result must be the jet's minimum
// and not an undefined number.
TEST_F(FireTruckHandlrTest, AnEmptyRangeGivesTheJetsLowEnd) {
  handle->minX = handle->maxX = 10.0f;
  handle->waterMinX = -5.0f;
  handle->minZ = handle->maxZ = 0.0f;
  handle->waterMinY = -2.0f;
  const Vector3 angles = handle->JetAngles({10.0f, 0.0f});
  EXPECT_FLOAT_EQ(angles.x, -5.0f);
  EXPECT_FLOAT_EQ(angles.y, -2.0f);
}

TEST_F(FireTruckHandlrTest, DraggingTiltsTheHandleAndAimsTheJetOnTheVehicle) {
  EXPECT_EQ(handle->WaterHandle.get(), cannon) << "the jet's parent, taken on the first frame";
  EXPECT_TRUE(handle->arrow->activeSelf());
  Grab();
  EXPECT_TRUE(handle->isDragging);
  EXPECT_FALSE(handle->arrow->activeSelf()) << "the hint arrow goes once the handle is held";
  // 75 pixels down the screen: "Mouse Y" reads -7.5, the tilt about x grows by 15 degrees.
  Drag({0.0f, -75.0f});
  EXPECT_NEAR(handle->currentInput.x, 15.0f, 1e-3f);
  EXPECT_NEAR(AimError(*cannon, {7.5f, 0.0f, 0.0f}), 0.0f, 0.05f);
  // 150 pixels left: "Mouse X" reads -15, the tilt about z is at its -30 limit.
  Drag({-150.0f, 0.0f});
  EXPECT_NEAR(handle->currentInput.y, -30.0f, 1e-3f);
  // The pitch of 7.5 from the first drag is still there, as each axis keeps its own tilt.
  EXPECT_NEAR(AimError(*cannon, {7.5f, -15.0f, 0.0f}), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(model->localRotation(), Quaternion::Euler(15.0f, 0.0f, -30.0f)),
              0.0f, 0.05f)
      << "the handle model shows the tilt";
}

TEST_F(FireTruckHandlrTest, ReleasingSpringsTheHandleBackButNeverMovesTheJet) {
  Grab();
  // 50 pixels up tilt the handle by -10 degrees about x and 100 pixels right by 20 about z, so the
  // jet aims at -5 and 10.
  Drag({100.0f, 50.0f});
  const Quaternion aimed = cannon->localRotation();
  ASSERT_GT(Quaternion::Angle(aimed, Quaternion::identity()), 1.0f);
  LetGo();
  EXPECT_FALSE(handle->isDragging);
  stepper.StepFor(3.0);
  // A squared length below 0.01 means less than 0.1 degree of tilt is left.
  EXPECT_LT(handle->currentInput.sqrMagnitude(), 0.01f) << "sprung back at rate 5";
  EXPECT_LT(Quaternion::Angle(model->localRotation(), Quaternion::identity()), 0.1f);
  const Quaternion now = cannon->localRotation();
  // Compared component by component with no tolerance, so even a tiny write to the cannon would
  // fail.
  EXPECT_TRUE(now.x == aimed.x && now.y == aimed.y && now.z == aimed.z && now.w == aimed.w)
      << "the jet keeps its aim, untouched";

  // Taken again and held still, the centred handle aims the jet straight.
  Grab();
  // The tilt is back near zero by now, and holding the handle writes it to the cannon again even
  // without a drag.
  EXPECT_LT(Quaternion::Angle(cannon->localRotation(), Quaternion::identity()), 0.1f);
}

TEST_F(FireTruckHandlrTest, AHandleWithoutAJetTiltsAndWarns) {
  engine::Debug::ClearLines();
  auto& other = GameObject::Create("LoneHandle").AddComponent<FireTruckHandlr>();
  // The jet is removed before the new handle's first frame, the one that looks for it. The
  // fixture's own handle has already taken the cannon and is not affected.
  sheet->waterVFX.reset();
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("FireTruckHandlr: the vehicle has no water jet to aim"));
  // Set directly in place of a pointer event; the simulated touch below still supplies the
  // movement.
  other.isDragging = true;
  engine::InputSimulator::Press(0, finger);
  engine::InputSimulator::Move(0, finger + Vector2{0.0f, -50.0f});
  stepper.Step(2);
  // 50 pixels give 10 degrees. Two frames have passed, so this also shows that the movement is
  // counted once.
  EXPECT_NEAR(other.currentInput.x, 10.0f, 1e-3f);
  EXPECT_FALSE(other.WaterHandle);
}

}  // namespace
