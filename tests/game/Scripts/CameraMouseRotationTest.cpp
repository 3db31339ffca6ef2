/*
 * Drives an orbiting camera with simulated touches and reads back the target angles, the smoothed
 * angles that follow them and the field of view. A press and a move are put in separate frames, so
 * the drag is measured from the press point. Targets and zoom are read right after the move, the
 * smoothed angles only after further frames. The remaining tests cover the start from an already
 * turned object and the wiring in the gameplay scene.
 */
#include "game/Scripts/CameraMouseRotation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/testing/Stepper.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::InputSimulator;
using engine::Vector2;

// One gesture and the values expected after it. The test indexes moves by finger, so it needs at
// least as many elements as fingers.
struct TouchCase {
  const char* name;
  int fingers;
  // Where each finger goes after pressing at (100 + 200 i, 100).
  std::vector<Vector2> moves;
  // Dragging up lowers this angle: from y 100 to 200 is 100 pixels, times 0.05 gives -5.
  float targetX;
  // Dragging right raises this one. The far left case covers -4000 pixels, which would be -200
  // degrees, and is held at -90.
  float targetY;
  // Two fingers start 200 pixels apart. Spreading them to 300 takes 100 * 0.1 off 60 and leaves
  // 50; spreading to 800 would reach 0 and stops at 20; closing to 50 would give 75 and stays at
  // 60.
  float fov;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraMouseRotationTest : public ::testing::TestWithParam<TouchCase> {
 protected:
  void SetUp() override {
    engine::Input::SetMultiTouchEnabled(true);
    auto& object = engine::GameObject::Create("OrbitView");
    camera = &object.AddComponent<vcam::VirtualCamera>();
    rotation = &object.AddComponent<CameraMouseRotation>();
    // Lets the new components start, so virtualCam is already filled in when the test body reads
    // it.
    stepper.Step();
  }

  engine::testing::Stepper stepper{0.1};
  vcam::VirtualCamera* camera = nullptr;
  CameraMouseRotation* rotation = nullptr;
};

TEST_P(CameraMouseRotationTest, DragTurnsPinchZoomsMoreFingersDoNothing) {
  const TouchCase& c = GetParam();
  EXPECT_EQ(rotation->virtualCam.get(), camera) << "taken from its own object";
  for (int i = 0; i < c.fingers; ++i) InputSimulator::Press(i, {100.0f + 200.0f * i, 100.0f});
  stepper.Step();
  for (int i = 0; i < c.fingers; ++i) InputSimulator::Move(i, c.moves[i]);
  stepper.Step();
  EXPECT_FLOAT_EQ(rotation->targetX, c.targetX);
  EXPECT_FLOAT_EQ(rotation->targetY, c.targetY);
  EXPECT_FLOAT_EQ(camera->lens.fieldOfView, c.fov);
  // Another 2 seconds with the fingers still, time for the smoothed angles to catch up.
  stepper.Step(20);
  EXPECT_NEAR(rotation->currentX, c.targetX, 0.01f) << "the rotation settles on its target";
  EXPECT_NEAR(rotation->currentY, c.targetY, 0.01f);
}

// 0.05 degrees per pixel of drag; 0.1 field-of-view degrees per pixel of pinch, reached in one
// 0.1 s frame.
INSTANTIATE_TEST_SUITE_P(
    Touches, CameraMouseRotationTest,
    ::testing::Values(
        TouchCase{"one finger right and up", 1, {{300.0f, 200.0f}}, -5.0f, 10.0f, 60.0f},
        TouchCase{"one finger far left, clamped", 1, {{-3900.0f, 100.0f}}, 0.0f, -90.0f, 60.0f},
        TouchCase{"two fingers spread", 2, {{100.0f, 100.0f}, {400.0f, 100.0f}}, 0.0f, 0.0f, 50.0f},
        TouchCase{"two fingers far apart, clamped",
                  2,
                  {{100.0f, 100.0f}, {900.0f, 100.0f}},
                  0.0f,
                  0.0f,
                  20.0f},
        TouchCase{"two fingers pinched in, kept at the widest",
                  2,
                  {{100.0f, 100.0f}, {150.0f, 100.0f}},
                  0.0f,
                  0.0f,
                  60.0f},
        TouchCase{"three fingers",
                  3,
                  {{300.0f, 300.0f}, {600.0f, 100.0f}, {200.0f, 400.0f}},
                  0.0f,
                  0.0f,
                  60.0f}),
    [](const ::testing::TestParamInfo<TouchCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must stay
      // unique after the replacement. "two fingers spread" becomes "two_fingers_spread".
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(CameraMouseRotationStartTest, APitchReadAsThreeHundredFiftyIsClampedToTheTop) {
  engine::testing::Stepper stepper{0.1};
  auto& object = engine::GameObject::Create("OrbitView");
  // A pitch of -10 reads back as 350, which lies above the upper limit of 60 and so is clamped to
  // 60 instead of being taken as slightly negative.
  object.transform().SetRotation(engine::Quaternion::Euler(-10.0f, 20.0f, 0.0f));
  auto& rotation = object.AddComponent<CameraMouseRotation>();
  stepper.Step();
  EXPECT_NEAR(rotation.targetX, 60.0f, 1e-4f);
  EXPECT_NEAR(rotation.targetY, 20.0f, 1e-3f);
  EXPECT_LT(rotation.currentX, 350.0f) << "on its way down to 60";
  EXPECT_FALSE(rotation.virtualCam) << "no virtual camera on the object: no zoom";
}

TEST(CameraMouseRotationInGamePlayTest, TheOrbitViewCarriesIt) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  engine::GameObject* view = gameplaytest::Find("CM vcam");
  ASSERT_NE(view, nullptr);
  auto* rotation = view->GetComponent<CameraMouseRotation>();
  ASSERT_NE(rotation, nullptr);
  EXPECT_EQ(rotation->virtualCam.get(), view->GetComponent<vcam::VirtualCamera>());
}

}  // namespace
