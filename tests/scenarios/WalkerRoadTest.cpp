#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/AICharacter.h"
#include "game/Scripts/AIPlayerTrigger.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/splines/SplineFollower.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using leveltest::FingerAt;

// One frame of a driver who holds the wheel and turns it toward the current target.
void SteerForTheTarget(const GameManager& game, Vector2 centre) {
  engine::InputSimulator::Move(0, FingerAt(centre, leveltest::SteeringForTarget(game)));
}

// The shortest ground distance between the car's hull (1.8 m by 4.2 m) and a walker's centre.
float Clearance(const engine::Transform& car, const engine::Transform& walker) {
  const Vector3 local = car.InverseTransformPoint(walker.position());
  const float dx = std::max(std::abs(local.x) - 0.9f, 0.0f);
  const float dz = std::max(std::abs(local.z) - 2.1f, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// Level 2's first walker paces the verge of the first stretch; its look-ahead trigger reaches
// into the lane. The car drives past without stopping: the walker stands while the car goes
// by and sets off again 5 s after it has gone, never having been touched.
TEST(WalkerRoadTest, AWalkerOnTheVergeStandsWhileTheCarGoesByAndWalksOn5sLater) {
  engine::testing::Stepper stepper{1.0 / 50.0};
  GameManager* game = leveltest::StartLevel(stepper, leveltest::AllLevels()[1]);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* figure = engine::GameObject::Find("Walker1");
  ASSERT_TRUE(figure);
  auto* walker = figure->GetComponent<AICharacter>();
  auto* lookAhead = figure->GetComponentInChildren<AIPlayerTrigger>();
  auto* animator = figure->GetComponent<engine::Animator>();
  ASSERT_TRUE(walker && lookAhead && animator && walker->splineFollower);
  stepper.StepFor(0.5);
  EXPECT_TRUE(walker->splineFollower->follow);
  EXPECT_TRUE(animator->GetBool("IsWalk")) << "the level reference sets its walkers going";

  const Vector2 centre = SteeringWheelC::Instance->wheelTR->screenPosition();
  engine::InputSimulator::Press(0, FingerAt(centre, 0.0f));
  std::optional<double> pausedAt;
  std::optional<double> carLeftAt;
  std::optional<double> walksAgainAt;
  Vector3 stoodAt;
  float closest = 1e9f;
  bool stoodStill = true;
  const bool done = stepper.StepUntil(
      [&] {
        const double now = engine::Time::State().unscaledTime;
        closest = std::min(closest, Clearance(game->GetCar->transform(), figure->transform()));
        if (!pausedAt && walker->isPaused) {
          pausedAt = now;
          stoodAt = figure->transform().position();
        }
        if (pausedAt && !carLeftAt && lookAhead->blockersInside() == 0) carLeftAt = now;
        if (pausedAt && walker->isPaused && figure->transform().position() != stoodAt)
          stoodStill = false;
        if (carLeftAt && !walksAgainAt && !walker->isPaused) walksAgainAt = now;
        if (game->isWin || game->isFailed) return true;
        SteerForTheTarget(*game, centre);
        return false;
      },
      60.0);
  engine::InputSimulator::Release(0);
  ASSERT_TRUE(done);
  EXPECT_TRUE(game->isWin);
  EXPECT_FALSE(game->isFailed);
  ASSERT_TRUE(pausedAt) << "the car went through the walker's trigger";
  EXPECT_TRUE(stoodStill);
  ASSERT_TRUE(carLeftAt);
  ASSERT_TRUE(walksAgainAt);
  EXPECT_NEAR(*walksAgainAt - *carLeftAt, 5.0, 0.05);
  EXPECT_FALSE(animator->GetBool("IsWalk") && walker->isPaused);
  EXPECT_GT(closest, 1.5f) << "the car keeps to its lane, the walker to the verge";
}

}  // namespace
