/*
 * Checks how virtual cameras compete to be live, how their follow and look-at stages place them,
 * and how a brain carries the winner's pose and lens over to the real camera. The fixture builds a
 * main camera with a brain and a listener that logs cuts as text; tests then add virtual cameras
 * and targets and advance time with the stepper. Which camera is live can be read straight after a
 * change, while camera poses, lenses and cuts are read after a step has let the solve and the
 * brain run.
 */
#include "packages/vcam/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "packages/vcam/Brain.h"
#include "packages/vcam/Composer.h"
#include "packages/vcam/FollowOffset.h"

namespace vcam {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares component by component, so a failure names the axis that is off; the absolute tolerance
// of 1e-4 leaves room for rounding in the rotations.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Writes a pose into its transform every Update, as a script on the object would.
class Mover : public engine::Behaviour {
 public:
  Vector3 position;
  // Writing again each frame means a pose that differs afterwards must have been set later in the
  // same frame.
  void Update() override { transform().SetPosition(position); }
};

class VirtualCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    camera = &go.AddComponent<engine::Camera>();
    brain = &go.AddComponent<Brain>();
    brain->cameraActivated.AddListener([this](VirtualCamera* in, VirtualCamera* out) {
      // Logs each cut as "incoming<-outgoing", with "none" for a null side, so a change from
      // Gameplay to Zoo reads "Zoo<-Gameplay" and a whole history compares as one vector.
      cuts.push_back((in ? in->name() : "none") + "<-" + (out ? out->name() : "none"));
    });
  }

  // The component is added before its priority is set, so among cameras of equal priority the
  // order of these calls decides the tie: the one made last wins.
  VirtualCamera& MakeVirtual(const char* name, int priority, Vector3 position = {}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    VirtualCamera& v = go.AddComponent<VirtualCamera>();
    v.priority = priority;
    return v;
  }

  engine::Transform& MakeTarget(Vector3 position, Vector3 euler = {}) {
    GameObject& go = GameObject::Create("Car");
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go.transform();
  }

  // A frame lasts a quarter second; the expected values in the damping tests are worked out from
  // this length.
  engine::testing::Stepper stepper{0.25};
  engine::Camera* camera = nullptr;
  Brain* brain = nullptr;
  std::vector<std::string> cuts;
};

TEST_F(VirtualCameraTest, LiveCameraFollowsPriorityThenTheLatestActivation) {
  VirtualCamera& gameplay = MakeVirtual("Gameplay", 10, {0, 0, 1});
  VirtualCamera& zoo = MakeVirtual("Zoo", 10, {0, 0, 2});
  EXPECT_EQ(VirtualCamera::Live(), &zoo) << "a tie goes to the one enabled last";

  // One point above the tie is enough to win, without a step in between; putting it back to 10
  // restores the tie for the checks below.
  gameplay.priority = 11;
  EXPECT_EQ(brain->activeVirtualCamera(), &gameplay);
  gameplay.priority = 10;
  zoo.gameObject().SetActive(false);
  EXPECT_EQ(VirtualCamera::Live(), &gameplay);
  zoo.gameObject().SetActive(true);
  EXPECT_EQ(VirtualCamera::Live(), &zoo) << "shown again, so activated last";
  // Both go off, then come back with zoo last, so the order of enabling decides and not the order
  // of creation, which would also favour zoo but is no longer the latest activation.
  zoo.SetEnabled(false);
  gameplay.SetEnabled(false);
  gameplay.SetEnabled(true);
  zoo.SetEnabled(true);
  EXPECT_TRUE(zoo.isLive());
  EXPECT_FALSE(gameplay.isLive());
}

TEST_F(VirtualCameraTest, MainCameraCutsToTheLiveOneAndTakesItsLens) {
  VirtualCamera& gameplay = MakeVirtual("Gameplay", 10, {0, 3, -8});
  gameplay.lens.fieldOfView = 50.0f;
  gameplay.lens.farClipPlane = 90.0f;
  stepper.Step();
  ExpectNear(camera->transform().position(), {0, 3, -8}, "gameplay pose");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 90.0f);

  VirtualCamera& zoo = MakeVirtual("Zoo", 10, {40, 2, 7});
  zoo.transform().SetEulerAngles({0, 180, 0});
  zoo.lens.fieldOfView = 35.0f;
  stepper.Step();
  ExpectNear(camera->transform().position(), {40, 2, 7}, "cut, no blend");
  EXPECT_EQ(camera->transform().rotation(), Quaternion::Euler(0, 180, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);

  // Zoo is gone before the step in which the brain notices, so the listener gets a null outgoing
  // camera and the last entry reads "Gameplay<-none", not "Gameplay<-Zoo".
  engine::DestroyImmediate(zoo.gameObject());
  stepper.Step();
  ExpectNear(camera->transform().position(), {0, 3, -8}, "back to gameplay");
  EXPECT_EQ(cuts, (std::vector<std::string>{"Gameplay<-none", "Zoo<-Gameplay", "Gameplay<-none"}));
}

// The brain's own Camera destroyed and another added: once the first is gone the lens goes to
// the one the object has now.
TEST_F(VirtualCameraTest, TheLensGoesToTheCameraTheObjectHasNow) {
  VirtualCamera& gameplay = MakeVirtual("Gameplay", 10);
  gameplay.lens.fieldOfView = 50.0f;
  stepper.Step();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);

  // The new camera is added while the old one is still waiting to be removed. The first step
  // completes the removal; the lens is changed only after it, so 40 on the new camera must come
  // from the second step. The fixture's camera pointer must not be used from then on.
  engine::Destroy(*camera);
  engine::Camera& next = brain->gameObject().AddComponent<engine::Camera>();
  stepper.Step();
  gameplay.lens.fieldOfView = 40.0f;
  stepper.Step();
  EXPECT_FLOAT_EQ(next.fieldOfView, 40.0f);
}

TEST_F(VirtualCameraTest, CameraDestroyedByACutListenerIsNotShownByTheNextBrain) {
  GameObject& mirror = GameObject::Create("Mirror Camera");
  mirror.transform().SetPosition({1, 2, 3});
  Brain& second = mirror.AddComponent<Brain>();
  std::vector<std::string> secondCuts;
  second.cameraActivated.AddListener(
      [&](VirtualCamera* in, VirtualCamera*) { secondCuts.push_back(in ? in->name() : "none"); });
  VirtualCamera& doomed = MakeVirtual("Doomed", 10, {40, 2, 7});
  // Destroys the incoming camera from inside the first brain's cut, while the second brain still
  // has to run in the same step. The second must then see no camera: its object stays at (1, 2, 3)
  // and its own listener hears nothing.
  brain->cameraActivated.AddListener([&](VirtualCamera* in, VirtualCamera*) {
    if (in == &doomed) engine::DestroyImmediate(doomed.gameObject());
  });
  stepper.Step();
  ExpectNear(mirror.transform().position(), {1, 2, 3}, "the destroyed camera's pose is not shown");
  EXPECT_TRUE(secondCuts.empty());
}

TEST_F(VirtualCameraTest, FollowAndLookAtPlaceTheCameraAndTheMainCameraWithIt) {
  engine::Transform& car = MakeTarget({10, 0, 0}, {0, 90, 0});
  VirtualCamera& v = MakeVirtual("Gameplay", 10);
  FollowOffset& body = v.gameObject().AddComponent<FollowOffset>();
  body.followOffset = {0, 2, -5};
  v.gameObject().AddComponent<Composer>();
  v.follow = car;
  v.lookAt = car;
  stepper.Step();
  // Heading +x, so "5 behind" is 5 towards -x.
  ExpectNear(v.transform().position(), {5, 2, 0}, "behind the car");
  // The aim runs from the camera to the target: (10, 0, 0) minus (5, 2, 0) is (5, -2, 0). It
  // therefore depends on the body having placed the camera first.
  ExpectNear(v.transform().forward(), Vector3(5, -2, 0).normalized(), "looking at it");
  ExpectNear(camera->transform().position(), {5, 2, 0}, "main camera placed");
  ExpectNear(camera->transform().forward(), Vector3(5, -2, 0).normalized(), "main camera aimed");

  car.SetPosition({10, 0, 20});
  // The car still heads along +x, so 40 behind gives x = 10 - 40 = -30, the height is 20, and z is
  // the car's own 20. Offset and target change together to show that neither is remembered from
  // the frame before.
  body.followOffset = {0, 20, -40};
  stepper.Step();
  ExpectNear(camera->transform().position(), {-30, 20, 20}, "moved with the car and offset");
}

TEST_F(VirtualCameraTest, BindingModeSetsTheAxesOfTheOffset) {
  struct Case {
    BindingMode mode;
    Vector3 expected;
  };
  // The target is turned 90 degrees to the right and pitched 30 degrees nose down: pitched,
  // (0, 2, -5) becomes (0, 2 cos 30 + 5 sin 30, 2 sin 30 - 5 cos 30), then the turn takes z to x.
  const Case cases[] = {
      {BindingMode::WorldSpace, {0, 2, -5}},
      {BindingMode::LockToTargetWithWorldUp, {-5, 2, 0}},
      {BindingMode::LockToTarget, {-3.330127f, 4.232051f, 0}},
  };
  for (const Case& c : cases) {
    engine::Transform& target = MakeTarget({}, {30, 90, 0});
    FollowOffset& body = GameObject::Create("Rig").AddComponent<FollowOffset>();
    body.followOffset = {0, 2, -5};
    body.bindingMode = c.mode;
    // Asks for the position directly, with no step and no virtual camera. The target stands at the
    // origin, so the result is just the turned offset: 1.732 + 2.5 = 4.232 for y and 1 - 4.330 =
    // -3.330 for x when fully locked.
    ExpectNear(body.DesiredPosition(target), c.expected,
               "mode " + std::to_string(static_cast<int>(c.mode)));
  }
}

TEST_F(VirtualCameraTest, SolveOverridesScriptWritesButNoTargetKeepsThem) {
  engine::Transform& car = MakeTarget({0, 0, 0});
  // With the lower priority this camera is never shown, yet it must be solved all the same, and
  // after Update, or it would end at the mover's (100, 100, 100).
  VirtualCamera& followed = MakeVirtual("Followed", 5);
  followed.gameObject().AddComponent<FollowOffset>().followOffset = {0, 1, -3};
  followed.follow = car;
  followed.gameObject().AddComponent<Mover>().position = {100, 100, 100};

  VirtualCamera& free = MakeVirtual("Free", 10);
  free.gameObject().AddComponent<Mover>().position = {7, 8, 9};
  stepper.Step();
  ExpectNear(followed.transform().position(), {0, 1, -3}, "placed by the solve");
  ExpectNear(free.transform().position(), {7, 8, 9}, "kept as written");
  ExpectNear(camera->transform().position(), {7, 8, 9}, "main camera shows the free one");
}

TEST_F(VirtualCameraTest, TargetWithoutBodyOrAimLeavesThatPartOfThePose) {
  engine::Transform& car = MakeTarget({0, 0, 10});
  // Starts off the car's axis so that aiming needs a real turn: (0, 0, 10) minus (3, 0, 0) gives
  // the direction (-3, 0, 10).
  VirtualCamera& v = MakeVirtual("AimOnly", 10, {3, 0, 0});
  v.gameObject().AddComponent<Composer>();
  v.follow = car;
  v.lookAt = car;
  stepper.Step();
  ExpectNear(v.transform().position(), {3, 0, 0}, "no body: position kept");
  ExpectNear(v.transform().forward(), Vector3(-3, 0, 10).normalized(), "aimed");
}

// A body or aim put on a camera that has already been solved counts from the next frame on; one
// destroyed stops counting, and the camera keeps that part of its pose.
TEST_F(VirtualCameraTest, StagesAddedOrDestroyedLaterCountFromTheNextFrame) {
  engine::Transform& car = MakeTarget({0, 0, 10});
  VirtualCamera& v = MakeVirtual("Gameplay", 10, {3, 0, 0});
  v.follow = car;
  v.lookAt = car;
  stepper.Step();
  ExpectNear(v.transform().position(), {3, 0, 0}, "no stages: pose kept");
  ExpectNear(v.transform().forward(), Vector3::forward(), "no stages: rotation kept");

  FollowOffset* body = &v.gameObject().AddComponent<FollowOffset>();
  body->followOffset = {0, 2, -5};
  stepper.Step();
  ExpectNear(v.transform().position(), {0, 2, 5}, "the new body places it");
  ExpectNear(v.transform().forward(), Vector3::forward(), "no aim yet");

  Composer* aim = &v.gameObject().AddComponent<Composer>();
  stepper.Step();
  ExpectNear(v.transform().forward(), Vector3(0, -2, 5).normalized(), "the new aim turns it");

  // The step after this lets the removal finish before the car moves. Were the body still counted,
  // the move to x = 20 would carry the camera to (20, 2, 5); instead it stays at (0, 2, 5) and
  // only the aim follows, along (20, -2, 5).
  engine::Destroy(body);
  stepper.Step();
  car.SetPosition({20, 0, 10});
  stepper.Step();
  ExpectNear(v.transform().position(), {0, 2, 5}, "no body left: position kept");
  ExpectNear(v.transform().forward(), Vector3(20, -2, 5).normalized(), "still aimed");

  engine::Destroy(aim);
  stepper.Step();
  // Sends the car to the other side, where a surviving aim would turn the camera to (-20, -2, 5),
  // so a kept rotation cannot pass by accident.
  car.SetPosition({-20, 0, 10});
  stepper.Step();
  ExpectNear(v.transform().forward(), Vector3(20, -2, 5).normalized(),
             "no aim left: rotation kept");
  ExpectNear(camera->transform().position(), {0, 2, 5}, "the main camera shows it");
}

TEST_F(VirtualCameraTest, DampingClosesTheGapOverTimeAfterAFirstJump) {
  engine::Transform& car = MakeTarget({0, 0, 0});
  VirtualCamera& v = MakeVirtual("Damped", 10);
  FollowOffset& body = v.gameObject().AddComponent<FollowOffset>();
  body.followOffset = {0, 0, -10};
  // Damping is set per axis, here on x alone; the first solve must ignore it, having no earlier
  // solved pose to ease from.
  body.damping = {1, 0, 0};
  v.follow = car;
  stepper.Step();
  ExpectNear(v.transform().position(), {0, 0, -10}, "first solve jumps");

  car.SetPosition({10, 5, 0});
  stepper.Step();
  // 99% in 1 s: a quarter second closes 1 - 0.01^0.25 = 68.38% of the x gap; y is undamped.
  ExpectNear(v.transform().position(), {6.8377f, 5, -10}, "damped x");
}

TEST_F(VirtualCameraTest, ANewDampingOrFrameTimeTakesEffectAtOnce) {
  engine::Transform& car = MakeTarget({0, 0, 0});
  VirtualCamera& v = MakeVirtual("Damped", 10);
  FollowOffset& body = v.gameObject().AddComponent<FollowOffset>();
  body.followOffset = {0, 0, 0};
  body.damping = {1, 1, 1};
  v.follow = car;
  stepper.Step();
  car.SetPosition({10, 10, 10});
  stepper.Step();
  // 99% in 1 s: a quarter second leaves 0.01^0.25 of the gap.
  const float left = 10.0f * std::pow(0.01f, 0.25f);
  // About 3.162 of the gap of 10 is left on each axis, which puts the camera near 6.838.
  ExpectNear(v.transform().position(), Vector3::one() * (10 - left), "a quarter of 1 s");

  // Each axis now takes its own rate. For x a quarter second is half the damping time, leaving
  // 0.01^0.5 = 0.1 of the 3.162 gap, so about 9.684; y leaves 0.316 of it, so about 9; z arrives
  // at 10.
  body.damping = {0.5f, 1, 0};
  stepper.Step();
  ExpectNear(v.transform().position(), {10 - left * 0.1f, 10 - left * std::pow(0.01f, 0.25f), 10},
             "half a second closes 90% of it; no damping closes all");

  stepper.SetFrameTime(0.125);
  body.damping = {1, 1, 1};
  // With the target at the origin the position is itself the gap, so an eighth of a second should
  // scale it by 0.01^0.125, about 0.562.
  car.SetPosition({0, 0, 0});
  const Vector3 from = v.transform().position();
  stepper.Step();
  ExpectNear(v.transform().position(), from * std::pow(0.01f, 0.125f), "a shorter frame");
}

TEST_F(VirtualCameraTest, OnlyTheCamerasActiveThisFrameAreSolvedAndShown) {
  engine::Transform& car = MakeTarget({0, 0, 0});
  auto follower = [&](const char* name, int priority) -> VirtualCamera& {
    VirtualCamera& v = MakeVirtual(name, priority);
    // The distance behind the car equals the priority, so a pose tells which camera produced it: z
    // = -20 can only be High.
    v.gameObject().AddComponent<FollowOffset>().followOffset = {0, 0, -priority * 1.0f};
    v.follow = car;
    return v;
  };
  VirtualCamera& low = follower("Low", 10);
  VirtualCamera& high = follower("High", 20);
  stepper.Step();
  ExpectNear(camera->transform().position(), {0, 0, -20}, "the higher one shows");

  high.gameObject().SetActive(false);
  car.SetPosition({5, 0, 0});
  stepper.Step();
  // A solve would have moved it to x = 5 with the car; the old x = 0 shows it was skipped.
  ExpectNear(high.transform().position(), {0, 0, -20}, "hidden: not solved");
  ExpectNear(camera->transform().position(), {5, 0, -10}, "the lower one takes over");

  high.gameObject().SetActive(true);
  low.SetEnabled(false);
  car.SetPosition({7, 0, 0});
  stepper.Step();
  ExpectNear(high.transform().position(), {7, 0, -20}, "shown again: solved");
  ExpectNear(low.transform().position(), {5, 0, -10}, "disabled: not solved");

  // High still exists when Fresh is made and outranks it, 20 to 15. Fresh is therefore checked for
  // its own pose after one step, and the main camera only after a second, when High is gone.
  engine::Destroy(high.gameObject());
  VirtualCamera& fresh = follower("Fresh", 15);
  car.SetPosition({9, 0, 0});
  stepper.Step();
  ExpectNear(fresh.transform().position(), {9, 0, -15}, "made this frame: solved");
  stepper.Step();
  ExpectNear(camera->transform().position(), {9, 0, -15}, "shown once the other is gone");
}

TEST_F(VirtualCameraTest, DestroyedTargetLeavesTheCameraWhereItWas) {
  engine::Transform& car = MakeTarget({0, 0, 0});
  VirtualCamera& v = MakeVirtual("Gameplay", 10);
  v.gameObject().AddComponent<FollowOffset>().followOffset = {0, 2, -4};
  v.gameObject().AddComponent<Composer>();
  v.follow = car;
  v.lookAt = car;
  stepper.Step();
  engine::Destroy(car.gameObject());
  stepper.Step(2);
  // The reference tests false once its target is destroyed, and both stages then leave the last
  // solved pose alone.
  EXPECT_FALSE(v.follow);
  ExpectNear(camera->transform().position(), {0, 2, -4}, "kept");
}

TEST_F(VirtualCameraTest, NoLiveVirtualCameraLeavesTheMainCameraAlone) {
  // A pose unlike the disabled camera's (9, 9, 9) and unlike the origin, so both a copy and a
  // reset would show.
  camera->transform().SetPosition({1, 2, 3});
  VirtualCamera& v = MakeVirtual("Off", 10, {9, 9, 9});
  v.SetEnabled(false);
  stepper.Step();
  EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
  ExpectNear(camera->transform().position(), {1, 2, 3}, "untouched");
  EXPECT_TRUE(cuts.empty());
}

}  // namespace
}  // namespace vcam
