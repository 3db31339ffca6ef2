#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/PedestrianWatch.h"
#include "content/Content.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/AICharacter.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/splines/SplineFollower.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kGrip = 150.0f;
constexpr float kMaxWheelAngle = 80.0f;
constexpr float kWheelPerDegreeOff = 3.0f;

const leveltest::LevelCase kCrossingLevel{"lvl10", false, content::kZebraCrossingLevel};

Vector2 FingerAt(Vector2 centre, float wheelAngle) {
  const float fromUp = (90.0f + wheelAngle) * engine::Mathf::Deg2Rad;
  return {centre.x + kGrip * std::sin(fromUp), centre.y + kGrip * std::cos(fromUp)};
}

float TargetOff(const GameManager& game) {
  const GetLevelReference* level = GetLevelReference::Instance.get();
  if (!level || level->targetCounter >= static_cast<int>(level->target.size())) return 0.0f;
  const auto& target = level->target[static_cast<size_t>(level->targetCounter)];
  if (!target) return 0.0f;
  const engine::Transform& car = game.GetCar->transform();
  Vector3 ahead = car.forward();
  Vector3 toTarget = target->position() - car.position();
  ahead.y = toTarget.y = 0.0f;
  return Vector3::SignedAngle(ahead, toTarget, Vector3::up());
}

bool Shown(const char* name) {
  const GameObject* object = GameObject::Find(name);
  return object && object->activeInHierarchy();
}

float Speed(const GameManager& game) {
  const auto* body = game.GetCar->GetComponent<engine::Rigidbody>();
  return body ? body->velocity().magnitude() : 0.0f;
}

// The shortest ground distance between the car's hull (1.8 m by 4.2 m) and a walker's centre.
float Clearance(const engine::Transform& car, const engine::Transform& walker) {
  const Vector3 local = car.InverseTransformPoint(walker.position());
  const float dx = std::max(std::abs(local.x) - 0.9f, 0.0f);
  const float dz = std::max(std::abs(local.z) - 2.1f, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// What a driver on the crossing level stands for.
enum class Heeds { WalkersAndLight, LightOnly };

// Holds the wheel toward the target, except while it stands for the crossing.
class CrossingDriver {
 public:
  CrossingDriver(GameManager& game, Heeds heeds) : game_(game), heeds_(heeds) {}

  // One frame's look and touch; true while the car stands for the crossing.
  bool Tick(uint64_t load) {
    SteeringWheelC* wheel = SteeringWheelC::Instance.get();
    const bool wheelUp = wheel && wheel->isActiveAndEnabled() && wheel->wheelTR;
    const bool stands = heeds_ == Heeds::WalkersAndLight
                            ? watch_.HoldsTheCar(load, game_.GetCar->transform())
                            : Shown("RedLight");
    if (!wheelUp || stands) {
      Lift();
      return stands;
    }
    const Vector2 centre = wheel->wheelTR->screenPosition();
    const float angle = engine::Mathf::Clamp(TargetOff(game_) * kWheelPerDegreeOff, -kMaxWheelAngle,
                                             kMaxWheelAngle);
    if (!down_) {
      engine::InputSimulator::Press(0, FingerAt(centre, angle));
      down_ = true;
    } else {
      engine::InputSimulator::Move(0, FingerAt(centre, angle));
    }
    return false;
  }

  void Lift() {
    if (!down_) return;
    engine::InputSimulator::Release(0);
    down_ = false;
  }

 private:
  GameManager& game_;
  Heeds heeds_;
  bool down_ = false;
  app::PedestrianWatch watch_;
};

class ZebraCrossingLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = leveltest::StartLevel(stepper, kCrossingLevel);
    ASSERT_TRUE(game && game->GetCar);
    ASSERT_TRUE(PickAndDropActivity::Instance);
    for (const auto& figure : PickAndDropActivity::Instance->ZebraCrossing_Characters) {
      ASSERT_TRUE(figure);
      walkers.push_back(figure->GetComponent<AICharacter>());
      ASSERT_TRUE(walkers.back());
    }
    // Even levels ask for a connection: the phone is online, so the popup goes.
    admob_test::SetOnline(true);
    ASSERT_TRUE(stepper.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5));
    stepper.StepFor(0.5);
  }

  bool AnyWalkerFollowing() const {
    return std::any_of(walkers.begin(), walkers.end(),
                       [](const AICharacter* w) { return w->splineFollower->follow; });
  }

  engine::testing::Stepper stepper{1.0 / 50.0};
  GameManager* game = nullptr;
  std::vector<AICharacter*> walkers;
};

// The car touches the stop line: the game stops it and gives the controls back at once, the
// light goes red, the walkers set off across the stripes and the light turns green 4 s later.
// A driver who waits for the green light and for the walkers to be out of the way drives on
// to the win without coming near one of them.
TEST_F(ZebraCrossingLevelTest, TheCarWaitsForTheWalkersAndTheGreenLightAndWins) {
  ASSERT_EQ(walkers.size(), 3u);
  EXPECT_FALSE(AnyWalkerFollowing()) << "they wait on the pavement until the crossing";
  EXPECT_TRUE(Shown("GreenLight"));
  EXPECT_FALSE(Shown("RedLight"));

  CrossingDriver driver(*game, Heeds::WalkersAndLight);
  std::optional<double> crossingAt;
  std::optional<double> greenAt;
  std::optional<double> drivesOnAt;
  float closest = 1e9f;
  bool stoodForTheCrossing = false;
  const bool done = stepper.StepUntil(
      [&] {
        const double now = engine::Time::State().unscaledTime;
        for (const AICharacter* walker : walkers)
          closest = std::min(closest, Clearance(game->GetCar->transform(), walker->transform()));
        if (!crossingAt && AnyWalkerFollowing()) {
          crossingAt = now;
          EXPECT_TRUE(Shown("RedLight"));
          EXPECT_FALSE(Shown("GreenLight"));
          EXPECT_TRUE(gameplaytest::Logged("level_10_crossing"));
        }
        if (crossingAt && !greenAt && Shown("GreenLight")) {
          greenAt = now;
          EXPECT_LT(Speed(*game), 0.3f) << "standing at the crossing";
        }
        const bool stands = driver.Tick(game->GetInstanceID());
        if (crossingAt && stands) stoodForTheCrossing = true;
        if (stoodForTheCrossing && !stands && !drivesOnAt) drivesOnAt = now;
        return game->isWin || game->isFailed;
      },
      90.0);
  driver.Lift();
  ASSERT_TRUE(done);
  EXPECT_TRUE(game->isWin);
  EXPECT_FALSE(game->isFailed);
  ASSERT_TRUE(crossingAt) << "the car never reached the crossing";
  ASSERT_TRUE(greenAt);
  EXPECT_NEAR(*greenAt - *crossingAt, 4.0, 0.05);
  ASSERT_TRUE(drivesOnAt);
  EXPECT_GE(*drivesOnAt, *greenAt) << "not on red";
  EXPECT_GT(closest, 1.0f);
  for (const AICharacter* walker : walkers) {
    EXPECT_GT(std::abs(walker->transform().position().x), 6.5f)
        << walker->gameObject().name() << " reached the far pavement";
    EXPECT_FALSE(walker->isPaused);
  }
}

// A driver who sets off on green without looking out for the walkers still on the stripes runs
// one down: the level fails, and from then on no walker sets off or stops.
TEST_F(ZebraCrossingLevelTest, GoingOnGreenIntoAWalkerFailsTheLevel) {
  CrossingDriver driver(*game, Heeds::LightOnly);
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        driver.Tick(game->GetInstanceID());
        return game->isWin || game->isFailed;
      },
      60.0));
  driver.Lift();
  EXPECT_TRUE(game->isFailed);
  EXPECT_FALSE(game->isWin);
  std::vector<Vector3> at;
  std::vector<bool> following;
  for (const AICharacter* walker : walkers) {
    at.push_back(walker->transform().position());
    following.push_back(walker->splineFollower->follow);
  }
  EXPECT_TRUE(std::find(following.begin(), following.end(), false) != following.end())
      << "the walker hit stopped";
  stepper.StepFor(8.0);
  for (size_t i = 0; i < walkers.size(); ++i)
    EXPECT_EQ(walkers[i]->splineFollower->follow, following[i]) << walkers[i]->gameObject().name();
}

}  // namespace
