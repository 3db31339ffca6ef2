#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/CarFlipDetector.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/Timer.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using leveltest::FingerAt;

// A driver who holds the wheel and turns it towards the current target, nothing more.
bool DriveToTheWin(engine::testing::Stepper& stepper, GameManager& game, double limitSeconds) {
  SteeringWheelC& wheel = *SteeringWheelC::Instance;
  const Vector2 centre = wheel.wheelTR->screenPosition();
  engine::InputSimulator::Press(0, FingerAt(centre, 0.0f));
  return stepper.StepUntil(
      [&] {
        if (game.isWin || game.isFailed || !game.GetCar) return true;
        engine::InputSimulator::Move(0, FingerAt(centre, leveltest::SteeringForTarget(game)));
        return false;
      },
      limitSeconds);
}

// The levels that ask for a connection are played online, as a player gets past their popup.
bool GetPastTheNoInternetPopup(engine::testing::Stepper& stepper) {
  if (!gameplaytest::Find("NoInternetPopup")) return true;
  admob_test::SetOnline(true);
  return stepper.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5);
}

class LevelDriveTest : public ::testing::TestWithParam<leveltest::LevelCase> {
 protected:
  engine::testing::Stepper stepper{1.0 / 60.0};
};

// Every level is won by steering for the target the arrow shows.
TEST_P(LevelDriveTest, SteeringTowardsTheTargetsWins) {
  GameManager* game = leveltest::StartLevel(stepper, GetParam());
  ASSERT_TRUE(game && game->GetCar);
  ASSERT_TRUE(GetPastTheNoInternetPopup(stepper));
  // The car settles on its wheels first.
  stepper.StepFor(0.5);
  ASSERT_TRUE(DriveToTheWin(stepper, *game, 60.0));
  EXPECT_TRUE(game->isWin);
  EXPECT_FALSE(game->isFailed);
  const GetLevelReference& level = *GetLevelReference::Instance;
  EXPECT_EQ(level.targetCounter, static_cast<int>(level.target.size()) - 1);
  EXPECT_LT(
      Vector3::Distance(game->GetCar->transform().position(), level.target.back()->position()),
      5.0f)
      << "the finish is where the car won";
  // The camera gate on the way moved the camera on; the last checkpoint is the respawn point.
  bool gate = false;
  for (const engine::GameObject* object : leveltest::LevelRoots(GetParam().scene))
    gate = gate || object->name() == "CameraChangeGate";
  EXPECT_EQ(level.cameraPositionCounter, gate ? 1 : 0);
  if (GetParam().challenge) {
    EXPECT_EQ(game->currantLocationStore.get(), level.target[level.target.size() - 2].get());
    EXPECT_GT(Refrence::Instance->Timer->timeRemaining, 60.0f);
  }
  engine::InputSimulator::Release(0);
}

// The kicker beside lvl3's road, taken with one side of the car, leaves it on its roof; the
// flip detector then fails the level.
TEST(LevelHazardDriveTest, TheKickerTipsTheCarOverAndTheLevelFails) {
  engine::testing::Stepper stepper{1.0 / 60.0};
  GameManager* game = leveltest::StartLevel(stepper, leveltest::AllLevels()[2]);
  ASSERT_TRUE(game && game->GetCar);
  if (!game->GetCar->GetComponent<CarFlipDetector>()) game->GetCar->AddComponent<CarFlipDetector>();
  const engine::GameObject* ramp = nullptr;
  for (const engine::GameObject* object : leveltest::LevelRoots("lvl3"))
    if (object->name() == "FlipRamp") ramp = object;
  ASSERT_TRUE(ramp);
  const auto* box = ramp->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  const Vector3 lowEnd = ramp->transform().TransformPoint({0.0f, 0.0f, -box->size().z * 0.5f});
  // 15 m before it, with the left wheels in line with it.
  game->GetCar->transform().SetPosition({lowEnd.x + 0.9f, 0.0f, lowEnd.z - 15.0f});
  stepper.StepFor(0.5);

  engine::InputSimulator::Press(
      0, FingerAt(SteeringWheelC::Instance->wheelTR->screenPosition(), 0.0f));
  ASSERT_TRUE(stepper.StepUntil([game] { return game->isFailed; }, 15.0));
  EXPECT_FALSE(game->isWin);
  const float roll = game->GetCar->transform().eulerAngles().z;
  EXPECT_NEAR(std::abs(CarFlipDetector::NormalizeAngle(roll)), 180.0f, 30.0f) << "on its roof";
  engine::InputSimulator::Release(0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDriveTest, ::testing::ValuesIn(leveltest::AllLevels()),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
