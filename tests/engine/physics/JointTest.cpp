/*
 * Checks that joints hold bodies together, respect their angle limits and survive changes to the
 * bodies they tie. Each test builds boxes with Part, joins them, applies an impulse or changes a
 * body, and then steps while measuring positions and angles. Tolerances leave room for the small
 * give of the joints.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

class JointTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};

  Rigidbody& Part(const std::string& name, Vector3 at, Vector3 size, bool kinematic) {
    auto& go = physics_test::MakeBox(name, at, size);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetIsKinematic(kinematic);
    return rb;
  }
};

TEST_F(JointTest, HingeTurnsAboutItsAxisWithinItsLimits) {
  // Without gravity the door's motion comes from the push alone.
  engine::Physics::SetGravity(Vector3::zero());
  Rigidbody& post = Part("Post", {0, 1, 0}, {0.2f, 2, 0.2f}, true);
  Rigidbody& door = Part("Door", {1, 1, 0}, {1.6f, 2, 0.1f}, false);
  auto& hinge = post.gameObject().AddComponent<engine::HingeJoint>();
  hinge.SetAxis({0, 1, 0});
  hinge.SetLimits({-30, 30});
  hinge.SetUseLimits(true);
  hinge.SetConnectedBody(&door);
  // The door is 1.6 wide around x = 1, so 1.8 is its far edge, where the push turns it most.
  door.AddForceAtPosition({0, 0, 3}, {1.8f, 1, 0}, engine::ForceMode::Impulse);
  float widest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    stepper.Step();
    const Vector3 arm = door.transform().position() - post.transform().position();
    EXPECT_NEAR(arm.magnitude(), 1.0f, 0.03f) << "held at the hinge";
    EXPECT_NEAR(arm.y, 0.0f, 0.01f) << "turning about y only";
    // Measured from the door's starting direction, so 0 is unmoved and the limits of -30 and 30
    // both read as 30.
    widest = std::max(widest, Vector3::Angle({1, 0, 0}, arm));
  }
  EXPECT_GT(widest, 25.0f) << "the push swung it";
  EXPECT_LT(widest, 33.0f) << "up to the limit";
}

TEST_F(JointTest, RagdollLimbHangsSwingsWithinLimitsAndFallsWhenFreed) {
  Rigidbody& torso = Part("Torso", {0, 3, 0}, {0.6f, 0.8f, 0.3f}, true);
  Rigidbody& arm = Part("Arm", {0, 2.2f, 0}, {0.2f, 0.8f, 0.2f}, true);
  auto& shoulder = arm.gameObject().AddComponent<engine::CharacterJoint>();
  // The arm's top is at 2.2 + 0.4 = 2.6, which is also the torso's underside at 3 - 0.4, so the
  // anchor lies where the two boxes meet.
  shoulder.SetAnchor({0, 0.4f, 0});
  shoulder.SetAxis({0, -1, 0});
  shoulder.SetSwingAxis({1, 0, 0});
  shoulder.SetSwingLimits(40, 40);
  shoulder.SetConnectedBody(&torso);
  stepper.Step(5);

  // The pedestrian is hit: the limb turns dynamic and is knocked sideways.
  arm.SetIsKinematic(false);
  arm.AddForceAtPosition({3, 0, 0}, arm.transform().position() - Vector3{0, 0.4f, 0},
                         engine::ForceMode::VelocityChange);
  float widest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    stepper.Step();
    // The arm hangs along its own negative y axis, so this is its tilt away from straight down.
    widest = std::max(widest, Vector3::Angle(Vector3::down(), -arm.transform().up()));
    const Vector3 top = arm.transform().TransformPoint({0, 0.4f, 0});
    EXPECT_LT(Vector3::Distance(top, {0, 2.6f, 0}), 0.05f) << "still at the shoulder";
  }
  EXPECT_GT(widest, 20.0f);
  EXPECT_LT(widest, 50.0f) << "stopped near its limit; free, the kick would swing it over the top";

  torso.SetIsKinematic(false);
  stepper.StepFor(1.0);
  EXPECT_LT(torso.transform().position().y, 0.0f) << "no ground: the whole body falls";
  EXPECT_TRUE(shoulder.connected());
}

TEST_F(JointTest, ATieWhoseConnectedBodyIsDestroyedHoldsToTheWorldWhereItStands) {
  engine::Physics::SetGravity(Vector3::zero());
  // Placed well away from the origin on purpose. Seen from the trailer, the truck sits at (0, 0,
  // 2); if that offset were taken as a world position after the trailer is gone, the joint would
  // drag the truck far from (10, 5, 0).
  Rigidbody& truck = Part("Truck", {10, 5, 0}, {1, 1, 1}, false);
  Rigidbody& trailer = Part("Trailer", {10, 5, -2}, {1, 1, 1}, false);
  auto& joint = truck.gameObject().AddComponent<engine::FixedJoint>();
  joint.SetConnectedBody(&trailer);
  stepper.Step(5);
  // Takes effect at this call, between two steps, so the next step already runs without the
  // trailer.
  engine::DestroyImmediate(&trailer.gameObject());
  stepper.Step(20);
  EXPECT_TRUE(joint.connected());
  EXPECT_LT(Vector3::Distance(truck.transform().position(), {10, 5, 0}), 0.05f)
      << "not pulled to where the trailer's frame would sit in the world";
}

}  // namespace
