#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The finger on the wheel's right half, 150 pixels out, as the road levels' drive holds it.
constexpr float kGrip = 150.0f;
constexpr float kMaxWheelAngle = 60.0f;
constexpr float kWheelPerDegreeOff = 3.0f;
// The wagon's bed stands this high; the bike is on it once it is nearly this high.
constexpr float kBedHeight = 1.0f;

Vector2 FingerAt(Vector2 centre, float wheelAngle) {
  const float fromUp = (90.0f + wheelAngle) * engine::Mathf::Deg2Rad;
  return {centre.x + kGrip * std::sin(fromUp), centre.y + kGrip * std::cos(fromUp)};
}

float OffTarget(const engine::Transform& bike, const engine::Transform& target) {
  Vector3 ahead = bike.forward();
  Vector3 toTarget = target.position() - bike.position();
  ahead.y = toTarget.y = 0.0f;
  return Vector3::SignedAngle(ahead, toTarget, Vector3::up());
}

// The quad-bike level played on content's "GamePlay" as a player does: the wheel held (the
// throttle) and turned toward the arrow's target, up the ramp and onto the wagon, then hands off
// while the train takes the bike away and the level is won.
TEST(QuadBikeRideTest, TheBikeRidesUpOntoTheWagonAndTheTrainTakesItToTheWin) {
  engine::testing::Stepper stepper{1.0 / 60.0};
  GameManager* game = leveltest::StartLevel(stepper, {"lvl13", false, content::kQuadBikeLevel});
  ASSERT_TRUE(game && game->GetCar);
  stepper.StepFor(0.5);
  const engine::Ref<engine::GameObject> bike = game->GetCar;
  const engine::Transform* wagon = QuardBikeActivity::Instance->trainDuba.get();
  ASSERT_TRUE(wagon);

  const Vector2 centre = SteeringWheelC::Instance->wheelTR->screenPosition();
  engine::InputSimulator::Press(0, FingerAt(centre, 0.0f));
  float highest = 0.0f;
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        if (game->isFailed || !bike) return true;
        if (bike->transform().parent() == wagon) return true;
        highest = std::fmax(highest, bike->transform().position().y);
        const GetLevelReference& level = *GetLevelReference::Instance;
        const auto& target = level.target[static_cast<size_t>(level.targetCounter)];
        const float angle =
            engine::Mathf::Clamp(OffTarget(bike->transform(), *target) * kWheelPerDegreeOff,
                                 -kMaxWheelAngle, kMaxWheelAngle);
        engine::InputSimulator::Move(0, FingerAt(centre, angle));
        return false;
      },
      40.0));
  engine::InputSimulator::Release(0);
  ASSERT_FALSE(game->isFailed);
  ASSERT_EQ(bike->transform().parent(), wagon) << "the train zone took the bike";
  EXPECT_NEAR(bike->transform().position().y, kBedHeight, 0.15f) << "standing on the bed";
  EXPECT_LT(highest, kBedHeight + 0.3f) << "up the ramp, not over it";
  EXPECT_EQ(GetLevelReference::Instance->targetCounter, 1);

  const float parkedAt = bike->transform().position().z;
  const float zoneFiredAt = engine::Time::time();
  ASSERT_TRUE(stepper.StepUntil([game] { return game->isWin; }, 4.0));
  EXPECT_NEAR(engine::Time::time() - zoneFiredAt, 3.0f, 0.05f) << "2 s to the ride, 1 s more";
  stepper.StepFor(2.0);
  EXPECT_GT(bike->transform().position().z, parkedAt + 3.0f) << "carried off";
  EXPECT_NEAR(bike->transform().position().y, kBedHeight, 0.15f);
  EXPECT_TRUE(gameplaytest::Logged("level_13_win"));
  EXPECT_FALSE(game->isFailed);
}

}  // namespace
