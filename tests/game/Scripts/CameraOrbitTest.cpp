/*
 * Checks an orbit that carries a camera round a target at a fixed height and distance, first on a
 * bare object and then on a virtual camera with a brain. Each test lets a first frame pass, in
 * which the component picks its direction, then calls StartRotation and follows the angle and
 * position frame by frame. The rig test also shows that the orbit clears the virtual camera's
 * targets, which would otherwise pull the camera back to the car.
 */
#include "game/Scripts/CameraOrbit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "packages/vcam/Brain.h"
#include "packages/vcam/Composer.h"
#include "packages/vcam/FollowOffset.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

class CameraOrbitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.transform().SetPosition({5.0f, 0.0f, 5.0f});
    // The flat offset from the target is (0, -10), a bearing of 180 degrees. The height of 1
    // differs from the orbit's 3, so the rise is visible too.
    camera.transform().SetPosition({5.0f, 1.0f, -5.0f});  // straight behind the target
    orbit = &camera.AddComponent<CameraOrbit>();
    orbit->Target = &target.transform();
    // Has to come before the speed is set: the first frame gives rotationSpeed its sign, and the
    // tests need a positive 90.
    stepper.Step();  // its first frame picks the direction
    orbit->rotationSpeed = 90.0f;
  }

  engine::Vector2 Flat(engine::Vector3 v) const { return {v.x, v.z}; }

  engine::testing::Stepper stepper{0.1};
  // Members are initialised in declaration order, so both objects are created after the stepper
  // exists.
  engine::GameObject& target = engine::GameObject::Create("Car");
  engine::GameObject& camera = engine::GameObject::Create("CM vcam");
  CameraOrbit* orbit = nullptr;
};

TEST_F(CameraOrbitTest, CirclesTheTargetFromWhereTheCameraStands) {
  EXPECT_EQ(CameraOrbit::Instance.get(), orbit);
  orbit->StartRotation();
  // From the camera's bearing (180 degrees), with the first step taken at once.
  EXPECT_NEAR(orbit->angle, 189.0f, 1e-3f);
  // Each 0.1 s frame turns 9 degrees. The first one, taken inside StartRotation, gives 189, and
  // nine more give 270, where the sine of -1 puts the camera at x -10.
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
  // Two orbits running together would turn 18 degrees a frame and overshoot 270.
  orbit->StartRotation();
  stepper.Step(9);
  EXPECT_NEAR(orbit->angle, 270.0f, 1e-2f) << "a second start runs no second orbit";

  camera.SetActive(false);
  camera.SetActive(true);
  const float stopped = orbit->angle;
  // Hiding ended the orbit but not the memory of having started, so this call has no effect.
  orbit->StartRotation();
  stepper.Step(5);
  EXPECT_EQ(orbit->angle, stopped) << "an orbit stopped by hiding does not come back";

  auto& hidden = engine::GameObject::Create("Hidden");
  auto& other = hidden.AddComponent<CameraOrbit>();
  hidden.SetActive(false);
  other.Target = &target.transform();
  // Called while the object is hidden. Showing it afterwards must not begin the orbit late.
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
  // The sign is random, so only the size is checked: the default speed here is 20.
  EXPECT_EQ(std::fabs(next.rotationSpeed), 20.0f);
  EXPECT_EQ(CameraOrbit::Instance.get(), orbit) << "the first live orbit keeps the field";
}

// The gameplay rig: the orbit sits on a virtual camera that still follows and looks at the car
// (the fail road leaves its targets in place), shown on the main camera by a brain.
TEST(CameraOrbitOnVirtualCameraTest, TheOrbitTakesTheCameraFromTheFollowAndKeepsIt) {
  engine::testing::Stepper stepper{0.1};
  auto& car = engine::GameObject::Create("Car");
  auto& proxy = engine::GameObject::Create("LookAtProxy", &car.transform());
  proxy.transform().SetLocalPosition({0.0f, 1.2f, 3.0f});
  auto& main = engine::GameObject::Create("Main Camera");
  main.AddComponent<engine::Camera>();
  main.AddComponent<vcam::Brain>();
  auto& rig = engine::GameObject::Create("CM vcam");
  auto& virtualCamera = rig.AddComponent<vcam::VirtualCamera>();
  rig.AddComponent<vcam::FollowOffset>().followOffset = {0.0f, 0.1f, -2.7f};
  rig.AddComponent<vcam::Composer>();
  auto& orbit = rig.AddComponent<CameraOrbit>();
  virtualCamera.follow = &proxy.transform();
  virtualCamera.lookAt = &proxy.transform();
  // Lets the follow settle first. The camera then sits about 2.7 from the proxy, so the later
  // distance of 10 can only be the orbit's work.
  stepper.Step(3);
  ASSERT_LT((rig.transform().position() - proxy.transform().position()).magnitude(), 3.0f);

  orbit.Target = &car.transform();
  orbit.StartRotation();
  EXPECT_FALSE(virtualCamera.follow);
  EXPECT_FALSE(virtualCamera.lookAt);
  stepper.Step(10);
  const engine::Vector3 offset = rig.transform().position() - car.transform().position();
  EXPECT_NEAR(offset.y, 3.0f, 1e-4f);
  EXPECT_NEAR(engine::Vector2(offset.x, offset.z).magnitude(), 10.0f, 1e-3f);
  EXPECT_EQ(main.transform().position(), rig.transform().position()) << "the brain shows it";

  // Targets handed back mid-orbit are let go again before the camera solve.
  virtualCamera.follow = &proxy.transform();
  const float before = orbit.angle;
  stepper.Step(5);
  EXPECT_FALSE(virtualCamera.follow);
  EXPECT_NE(orbit.angle, before);
  const engine::Vector3 later = rig.transform().position() - car.transform().position();
  EXPECT_NEAR(engine::Vector2(later.x, later.z).magnitude(), 10.0f, 1e-3f);
}

}  // namespace
