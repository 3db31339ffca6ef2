/*
 * Runs the real gameplay scene from a fresh state, once through the first level and once for the
 * camera's guide lights. Each test resets the game state, starts gameplay through the harness and
 * then advances frames with a 60 Hz stepper. The level test feeds simulated touches to the
 * on-screen wheel and follows the outcome through logged events, stored progress and cash. Its
 * steps build on each other: the start events must be out before the log is cleared for the win.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vehicle/WheelController.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::Logged;
using gameplaytest::LoggedEvents;

// Counts exact matches only, so level_1_start does not include level_1_start_of.
int Count(const std::vector<std::string>& events, const std::string& event) {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// A first install plays the first main-mode level: load, drive with the on-screen wheel, win.
TEST(MainRoadTest, TheFirstLevelFromLoadToTheCoinAward) {
  engine::testing::Stepper stepper{1.0 / 60.0};
  // Has to come before StartGamePlay: the checks for level 1 and for a total of exactly 100 coins
  // rely on no earlier progress.
  gameplaytest::ResetGameState();

  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game) << "sceneLoaded never rose";
  EXPECT_EQ(game->LevelNo, 1);
  EXPECT_EQ(SaveStaticData::storeSceneName, "lvl1");
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("lvl1").isLoaded());
  ASSERT_TRUE(game->GetCar);
  EXPECT_EQ(game->GetCar->transform().position(), engine::Vector3::zero());
  auto* controller = game->GetCar->GetComponent<CarController>();
  ASSERT_TRUE(controller);

  // Let the car settle on its wheels, then hold the wheel without turning it: that is the gas.
  stepper.StepFor(0.5);
  EXPECT_FALSE(Logged("level_1_start")) << "standing still does not start the level";
  ASSERT_TRUE(SteeringWheelC::Instance && SteeringWheelC::Instance->wheelTR);
  // Pressing at the exact centre holds the wheel without giving it an angle.
  const engine::Vector2 wheelCentre = SteeringWheelC::Instance->wheelTR->screenPosition();
  engine::InputSimulator::Press(0, wheelCentre);
  // A single start logs this event twice, so the wait is for the second one.
  ASSERT_TRUE(stepper.StepUntil([] { return Count(LoggedEvents(), "level_1_start") >= 2; }, 1.0));
  EXPECT_TRUE(SteeringWheelC::Instance->wheelBeingHeld);
  EXPECT_TRUE(controller->runOneTime);
  const auto events = LoggedEvents();
  // Compares everything from the first start to the end of the log, which also shows that no other
  // event slipped in between or after. Whatever was logged while loading is left out.
  const auto first = std::find(events.begin(), events.end(), "level_1_start");
  ASSERT_LE(std::distance(first, events.end()), 3);
  EXPECT_EQ(std::vector<std::string>(first, events.end()),
            (std::vector<std::string>{"level_1_start", "level_1_start", "level_1_start_of"}));
  const float startZ = game->GetCar->transform().position().z;
  stepper.StepFor(1.0);
  EXPECT_GT(game->GetCar->transform().position().z, startZ + 0.2f) << "the car drives forward";
  // Still two after another second of driving: the pair belongs to one report, and holding the
  // wheel longer adds no more.
  EXPECT_EQ(Count(LoggedEvents(), "level_1_start"), 2) << "the start is reported once";
  engine::InputSimulator::Release(0);
  // Lets the game see the released finger before the win is called.
  stepper.Step(2);

  // Empties the log so that the next comparison sees only what win() writes.
  engine::Debug::ClearLines();
  // Called directly instead of driving to the finish. No step runs before the next check, so both
  // events must be logged within the call itself.
  game->win();
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_1_win", "level_1_win_of"}));
  EXPECT_FALSE(controller->enabled()) << "the win takes the controls";
  // The win panel and the move to level 2 come later in game time, so frames have to pass before
  // they can be checked.
  stepper.StepFor(2.1);
  EXPECT_TRUE(Logged("level_1_winpanel_visit"));
  EXPECT_EQ(game->ClassicLevel(), 2);
  // By now about 6.3 seconds have passed since the win. The award must agree in the game's total,
  // the text on screen and the stored preference.
  stepper.StepFor(4.2);
  EXPECT_EQ(game->TotalCash(), 100);
  EXPECT_EQ(gameplaytest::ShownCash(), "100");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::TOTALCASH), 100);

  // The analytics service got them too, in order, once it was ready.
  const auto sent = sdk::analytics::AnalyticsBackend::EventNames();
  // The start events were logged before the log was cleared and are still expected here, so this
  // list is separate from the log. At least one is asked for because the start is sent more than
  // once.
  for (const char* event :
       {"level_1_start", "level_1_win", "level_1_win_of", "level_1_winpanel_visit"})
    EXPECT_GE(Count(sent, event), 1) << event;
}

// The guide lights ride the vehicle's path point of the gear in use: the scene hands the camera
// both sets.
TEST(MainRoadTest, TheGuideLightsFollowTheVehicleInItsGear) {
  engine::testing::Stepper stepper{1.0 / 60.0};
  gameplaytest::ResetGameState();

  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->frontPathPoint && game->reversePathPoint);
  CameraHandle* camera = Refrence::Instance->CameraHandle.get();
  ASSERT_TRUE(camera && camera->frontTarget && camera->reverseTarget);
  stepper.StepFor(0.5);
  // Exact equality, since each light should sit on its path point and not merely near it. Both are
  // placed, though only the one for the current gear is active.
  EXPECT_EQ(camera->frontTarget->position(), game->frontPathPoint->position());
  EXPECT_EQ(camera->reverseTarget->position(), game->reversePathPoint->position());
  EXPECT_TRUE(camera->frontTarget->gameObject().activeSelf());
  EXPECT_FALSE(camera->reverseTarget->gameObject().activeSelf());

  // The call itself must swap the lights, as no frame is stepped before the checks.
  camera->VirtualCamera();
  EXPECT_FALSE(camera->frontTarget->gameObject().activeSelf());
  EXPECT_TRUE(camera->reverseTarget->gameObject().activeSelf());
}

}  // namespace
