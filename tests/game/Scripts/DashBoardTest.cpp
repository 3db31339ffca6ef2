/*
 * Checks what the dashboard turns when the on-screen steering wheel has an angle: the handlebar on
 * the quad bike, or one of the 3-D wheels picked by index. The tests write the angle straight into
 * the shared SteeringWheelC instance, step the clock, and then compare local rotations and count
 * the warnings logged.
 */
#include "game/Scripts/DashBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/game/content/VehicleKinds.h"

namespace {

using engine::Quaternion;

// Counts matching warnings instead of only finding one, because the tests must tell a message said
// once from one repeated every frame. Other log types are ignored.
int Warnings(const char* fragment) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.type == engine::LogType::Warning && line.text.find(fragment) != std::string::npos)
      ++count;
  return count;
}

class DashBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameplaytest::ResetGameState();
    engine::PlayerPrefs::SetInt(PrefsManager::FIRSTLEVEL_DONE, 1);
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
};

// On the quad bike the handlebar turns instead of the wheel, leaning the other way, and the
// on-screen wheel is retuned to a handlebar's short and slow travel.
TEST_F(DashBoardTest, OnTheQuadBikeTheHandlebarTurnsAndTheWheelIsRetuned) {
  // The callback marks the vehicle's sheet as a quad bike, which is what leads to the retuned
  // wheel values checked below.
  GameManager* game = vehiclekinds::StartGamePlayWith(
      stepper, [](SetReferenceCarGameObject& s) { s.is_QuardBikeActivity = true; });
  ASSERT_TRUE(game);
  SteeringWheelC& wheel = *SteeringWheelC::Instance;
  EXPECT_FLOAT_EQ(wheel.valueMultiplier, 0.7f);
  EXPECT_FLOAT_EQ(wheel.maximumSteeringAngle, 30.0f);
  EXPECT_FLOAT_EQ(wheel.wheelReleasedSpeed, 150.0f);

  // Drops what startup logged, so the count covers just the one step that follows.
  engine::Debug::ClearLines();
  stepper.Step();
  EXPECT_EQ(Warnings("no quad-bike handlebar"), 1) << "said once, the bike not there yet";
  auto& handlebar = engine::GameObject::Create("Handlebar");
  engine::GameObject::Create("QuardBike").AddComponent<QuardBikeActivity>().quardBike_Handle =
      &handlebar;
  const Quaternion steeringBefore = DashBoard::Instance->steerings[0]->transform().localRotation();
  // Held where it is, as a finger would.
  wheel.wheelReleasedSpeed = 0.0f;
  wheel.wheelAngle = 20.0f;
  stepper.StepFor(1.0);
  // The z angle is the wheel's 20 degrees with its sign turned round, and x is the handlebar's
  // fixed lean. The comparison allows one degree in total.
  EXPECT_LT(Quaternion::Angle(handlebar.transform().localRotation(),
                              Quaternion::Euler(-24.609f, 0.0f, -20.0f)),
            1.0f);
  EXPECT_EQ(DashBoard::Instance->steerings[0]->transform().localRotation(), steeringBefore);
}

// A selection past the end of the 3-D wheels turns nothing and says so once, not every frame.
TEST_F(DashBoardTest, AWheelIndexPastTheEndTurnsNothingAndWarnsOnce) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  DashBoard& dash = *DashBoard::Instance;
  stepper.StepFor(0.5);
  std::vector<Quaternion> before;
  for (const auto& steering : dash.steerings)
    before.push_back(steering->transform().localRotation());
  // Cleared after the wheels' rotations are recorded, so the count below starts from zero.
  engine::Debug::ClearLines();
  // Valid indices end at size() - 1, so size() itself is the first one past the end.
  dash.currentSteering_3d = static_cast<int32_t>(dash.steerings.size());
  SteeringWheelC::Instance->wheelReleasedSpeed = 0.0f;
  SteeringWheelC::Instance->wheelAngle = 40.0f;
  // Half a second is about 30 frames, and a warning given per frame would be counted that many
  // times.
  stepper.StepFor(0.5);
  EXPECT_EQ(Warnings("no 3-D steering wheel"), 1);
  for (size_t i = 0; i < dash.steerings.size(); ++i)
    EXPECT_EQ(dash.steerings[i]->transform().localRotation(), before[i]) << "wheel " << i;
  // A different bad index warns again, which takes the running count from 1 to 2.
  dash.currentSteering_3d = -1;
  stepper.Step();
  EXPECT_EQ(Warnings("no 3-D steering wheel"), 2) << "a new bad index is said once too";
}

}  // namespace
