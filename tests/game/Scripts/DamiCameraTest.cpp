/*
 * Runs the chase camera once inside the gameplay scene and once alone with no vehicle. Each test
 * drives the clock through its own Stepper, so the idle second can be watched frame by frame
 * before the camera takes the car's transform as its target.
 */
#include "game/Scripts/DamiCamera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::Vector3;

// Main level 3 keeps a chase camera on the car.
TEST(DamiCameraInGamePlayTest, IdleForItsFirstSecondThenFollowsTheCar) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  engine::PlayerPrefs::SetInt("ClassicLevel", 3);
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* object = gameplaytest::Find("ChaseCamera");
  ASSERT_NE(object, nullptr);
  auto* chase = object->GetComponent<DamiCamera>();
  ASSERT_NE(chase, nullptr);
  const double startedAt = engine::Time::State().unscaledTime;
  const Vector3 start = object->transform().position();
  // The car moves before the idle second is watched, so a camera that followed too early would
  // leave its start position.
  game->GetCar->transform().SetPosition({20.0f, 0.5f, 0.0f});

  // The time is checked before the step, so the last step ends between 0.85 and 0.9 s, still
  // inside the idle second; the 0.3 s that follows carries the clock past it.
  while (engine::Time::State().unscaledTime - startedAt < 0.85) {
    stepper.Step();
    EXPECT_EQ(object->transform().position(), start);
  }
  EXPECT_FALSE(chase->target);
  stepper.StepFor(0.3);
  ASSERT_TRUE(chase->target);
  EXPECT_EQ(chase->target.get(), &game->GetCar->transform());
  stepper.StepFor(3.0);
  const Vector3 car = game->GetCar->transform().position();
  // The offset is in the car's own axes, so it is rotated with the car before it is added to the
  // position.
  const Vector3 desired = car + game->GetCar->transform().rotation() * chase->offset;
  EXPECT_LT(Vector3::Distance(object->transform().position(), desired), 0.5f);
  const Vector3 toCar = (car - object->transform().position()).normalized();
  // A dot product of 0.999 leaves room for about 2.6 degrees of error.
  EXPECT_GT(Vector3::Dot(object->transform().forward(), toCar), 0.999f) << "it looks at the car";
}

TEST(DamiCameraTest, WithoutAVehicleItWarnsAndStaysPut) {
  engine::testing::Stepper stepper{0.1};
  engine::Debug::ClearLines();
  auto& object = engine::GameObject::Create("ChaseCamera");
  object.transform().SetPosition({1.0f, 2.0f, 3.0f});
  object.AddComponent<DamiCamera>();
  // Long enough to pass the idle second, after which the search for a vehicle comes up empty.
  stepper.StepFor(1.5);
  EXPECT_TRUE(engine::Debug::Contains("DamiCamera: no spawned vehicle to follow"));
  EXPECT_EQ(object.transform().position(), Vector3(1.0f, 2.0f, 3.0f));
}

}  // namespace
