#include "game/Scripts/CameraOrbit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Stepper.h"

namespace {

class CameraOrbitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.transform().SetPosition({5.0f, 0.0f, 5.0f});
    camera.transform().SetPosition({5.0f, 1.0f, -5.0f});  // straight behind the target
    orbit = &camera.AddComponent<CameraOrbit>();
    orbit->Target = &target.transform();
    stepper.Step();  // its first frame picks the direction
    orbit->rotationSpeed = 90.0f;
  }

  engine::Vector2 Flat(engine::Vector3 v) const { return {v.x, v.z}; }

  engine::testing::Stepper stepper{0.1};
  engine::GameObject& target = engine::GameObject::Create("Car");
  engine::GameObject& camera = engine::GameObject::Create("CM vcam");
  CameraOrbit* orbit = nullptr;
};

TEST_F(CameraOrbitTest, CirclesTheTargetFromWhereTheCameraStands) {
  EXPECT_EQ(CameraOrbit::Instance.get(), orbit);
  orbit->StartRotation();
  // From the camera's bearing (180 degrees), with the first step taken at once.
  EXPECT_NEAR(orbit->angle, 189.0f, 1e-3f);
  stepper.Step(9);  // a quarter turn in all at 90 degrees a second
  const engine::Vector3 offset = camera.transform().position() - target.transform().position();
  EXPECT_NEAR(offset.y, 3.0f, 1e-4f);
  EXPECT_NEAR(Flat(offset).magnitude(), 10.0f, 1e-3f);
  EXPECT_NEAR(orbit->angle, 270.0f, 1e-2f);
  EXPECT_NEAR(offset.x, -10.0f, 1e-2f);
  const engine::Vector3 facing = camera.transform().forward();
  EXPECT_GT(engine::Vector3::Dot(facing, -offset.normalized()), 0.999f) << "it looks at the car";
}

TEST_F(CameraOrbitTest, StartsOnceAndNeverOnAHiddenObject) {
  orbit->StartRotation();
  orbit->StartRotation();
  stepper.Step(9);
  EXPECT_NEAR(orbit->angle, 270.0f, 1e-2f) << "a second start runs no second orbit";

  camera.SetActive(false);
  camera.SetActive(true);
  const float stopped = orbit->angle;
  orbit->StartRotation();
  stepper.Step(5);
  EXPECT_EQ(orbit->angle, stopped) << "an orbit stopped by hiding does not come back";

  auto& hidden = engine::GameObject::Create("Hidden");
  auto& other = hidden.AddComponent<CameraOrbit>();
  hidden.SetActive(false);
  other.Target = &target.transform();
  other.StartRotation();
  hidden.SetActive(true);
  const engine::Vector3 before = hidden.transform().position();
  stepper.Step(5);
  EXPECT_EQ(hidden.transform().position(), before);
}

TEST_F(CameraOrbitTest, TheFirstFrameChoosesEitherDirection) {
  EXPECT_EQ(std::fabs(CameraOrbit::Instance->rotationSpeed), 90.0f);
  auto& next = engine::GameObject::Create("Another").AddComponent<CameraOrbit>();
  stepper.Step();
  EXPECT_EQ(std::fabs(next.rotationSpeed), 20.0f);
  EXPECT_EQ(CameraOrbit::Instance.get(), orbit) << "the first live orbit keeps the field";
}

}  // namespace
