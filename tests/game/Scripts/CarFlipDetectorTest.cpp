/*
 * Checks that a car lying on its roof for four seconds in a row fails the level exactly once, and
 * which poses count as flipped. The detector adds up frame time while the roll is past the
 * threshold, clears the sum when the car is upright again, and then calls the game manager found
 * through the locator. The fixture supplies a disabled manager and flat ground, while the pose
 * tests run a lone car without either.
 */
#include "game/Scripts/CarFlipDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"

namespace {

using engine::GameObject;
using engine::Quaternion;

// 1/16 s frames: 4 s are exactly 64 of them.
constexpr double kFrame = 0.0625;
// A sixteenth of a second is exact in binary, so the sum gathers no rounding error: 63 frames give
// exactly 3.9375 s and the 64th gives 4.
constexpr int kFramesToFail = 64;

const Quaternion kUpsideDown = Quaternion::Euler(0, 0, 180);

// Counts log lines that read exactly "Failed", one for each time the manager accepts a failure.
// The isFailed flag could not show a repeat.
int Failures() {
  const auto& lines = engine::Debug::Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [](const auto& line) { return line.text == "Failed"; }));
}

// A car on flat ground, with the gameplay scene's manager (disabled: only Failed runs).
class CarFlipDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    // A static flag that outlives a test, so it is set here and not left to whatever ran before.
    SaveStaticData::isTimeTrials = false;
    engine::Debug::ClearLines();
    auto& locator = GameObject::Create("Refrence");
    auto& refrence = locator.AddComponent<Refrence>();
    game = &locator.AddComponent<GameManager>();
    game->SetEnabled(false);
    refrence.GameManager = game;

    auto& ground = GameObject::Create("Ground");
    // The ground box is 1 high and centred at -0.5, so its top is at y 0. The car's box is also 1
    // high and rests on it with its centre at 0.5, upright or upside down.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    car = &GameObject::Create("Car");
    car->AddComponent<engine::Rigidbody>().SetMass(1000.0f);
    car->AddComponent<engine::BoxCollider>().SetSize({2, 1, 4});
    detector = &car->AddComponent<CarFlipDetector>();
    Place(Quaternion::identity());
  }

  // Resting on the ground in this pose (upright or on its roof, both stable).
  void Place(Quaternion rotation) {
    car->transform().SetPosition({0, 0.5f, 0});
    car->transform().SetRotation(rotation);
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  GameObject* car = nullptr;
  CarFlipDetector* detector = nullptr;
};

TEST_F(CarFlipDetectorTest, FourSecondsOnTheRoofFailTheLevelOnce) {
  Place(kUpsideDown);
  stepper.Step(kFramesToFail - 1);
  EXPECT_FLOAT_EQ(detector->flippedTimer, 3.9375f);
  EXPECT_FALSE(detector->hasFailed) << "3.94 s is not enough";
  EXPECT_FALSE(game->isFailed);

  stepper.Step();
  EXPECT_TRUE(detector->hasFailed);
  EXPECT_TRUE(game->isFailed);
  // Another 48 frames on the roof, in which a second failure would be logged if the detector kept
  // reporting.
  stepper.StepFor(3.0);
  EXPECT_EQ(Failures(), 1);
}

TEST_F(CarFlipDetectorTest, UprightingBeforeFourSecondsStartsTheCountAgain) {
  Place(kUpsideDown);
  // Sixty frames make 3.75 s, close enough to the limit that a sum not cleared would fail the
  // level soon after the car is turned over again.
  stepper.Step(kFramesToFail - 4);
  Place(Quaternion::identity());
  stepper.Step(2);
  EXPECT_FLOAT_EQ(detector->flippedTimer, 0.0f);

  Place(kUpsideDown);
  stepper.Step(kFramesToFail - 1);
  EXPECT_FALSE(detector->hasFailed) << "the earlier 3.75 s do not count";
  stepper.Step();
  EXPECT_TRUE(detector->hasFailed);
  EXPECT_EQ(Failures(), 1);
}

struct PoseCase {
  const char* name;
  engine::Vector3 euler;
  bool flipped;
};

// Only the roll counts, either way round; pitch and yaw never do.
TEST(CarFlipDetectorPoseTest, OnlyARollOfTheThresholdOrMoreCounts) {
  // Roll is given as 0 to 360 degrees, so 269 means 91 to the right and counts, while 271 means 89
  // and does not.
  const PoseCase cases[] = {
      {"upright", {0, 0, 0}, false},
      {"rolled 89 left", {0, 0, 89}, false},
      {"rolled 91 left", {0, 0, 91}, true},
      {"rolled 91 right", {0, 0, 269}, true},
      {"rolled 89 right", {0, 0, 271}, false},
      {"on its roof", {0, 0, 180}, true},
      {"nose down 60", {60, 0, 0}, false},
      {"turned round", {0, 170, 0}, false},
      {"rolled 120 while turned", {0, 45, 120}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Stepper stepper{kFrame};
    auto& car = GameObject::Create("Car");
    car.transform().SetRotation(Quaternion::Euler(c.euler));
    auto& detector = car.AddComponent<CarFlipDetector>();
    stepper.Step(3);
    // Three flipped frames add up to 0.1875 s; any other pose must leave the timer at zero.
    EXPECT_FLOAT_EQ(detector.flippedTimer, c.flipped ? 3 * static_cast<float>(kFrame) : 0.0f);
  }
}

TEST(CarFlipDetectorPoseTest, WithoutAGameManagerItWarnsOnceAndStops) {
  engine::testing::Stepper stepper{kFrame};
  engine::Debug::ClearLines();
  auto& car = GameObject::Create("Car");
  car.transform().SetRotation(kUpsideDown);
  auto& detector = car.AddComponent<CarFlipDetector>();
  // Ten frames beyond the limit give the warning a chance to repeat. It does not, because
  // hasFailed is set even with no manager to call.
  stepper.Step(kFramesToFail + 10);
  EXPECT_TRUE(detector.hasFailed);
  const auto& lines = engine::Debug::Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const auto& line) {
                            return line.text == "CarFlipDetector: no GameManager to fail the level";
                          }),
            1);
}

}  // namespace
