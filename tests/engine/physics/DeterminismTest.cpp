/*
 * Runs whole physics scenes twice and demands equal final poses, with no tolerance. Each scene
 * function builds its own Stepper and objects, drives them for a fixed number of frames, then
 * returns the poses of the watched objects in the order they were added. ExpectSamePoses compares
 * two such lists index by index. The last test steps no scene and compares Bullet's identity
 * matrix with the one built from the identity quaternion.
 */
#include <LinearMath/btMatrix3x3.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// Crates of growing mass stacked askew, to tumble as they land.
void StackCrates(int count, std::vector<engine::Ref<GameObject>>& watched) {
  for (int i = 0; i < count; ++i) {
    // Centres rise by 1.1 for boxes 1 high, while x repeats every three crates and z every two, so
    // each crate sits off centre on the one below. Crate 4 goes to (0.3, 5.4, 0).
    auto& crate = physics_test::MakeBox("Crate", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                                        {1, 1, 1});
    crate.transform().SetRotation(Quaternion::Euler(7.0f * i, 11.0f * i, 3.0f * i));
    // Mass runs from 1 at the bottom to count at the top, so the heaviest crates bear down on the
    // lightest.
    crate.AddComponent<engine::Rigidbody>().SetMass(1.0f + i);
    // The order of adding is the order of the poses, so the index in a failure message names the
    // object: in RunScene 0 to 11 are crates, 12 to 15 balls and 16 the gate.
    watched.emplace_back(&crate);
  }
}

// A heap of crates and balls tumbling onto the ground, a swinging gate and a pushed cart.
std::vector<Pose> RunScene() {
  engine::testing::Stepper stepper{1.0 / 60.0};
  physics_test::MakeGround();
  std::vector<engine::Ref<GameObject>> watched;
  StackCrates(12, watched);
  for (int i = 0; i < 4; ++i)
    watched.emplace_back(&physics_test::MakeBall("Ball", {2.0f + 0.1f * i, 3.0f + i, 0.5f}));
  auto& post = physics_test::MakeBox("Post", {-4, 2, 0}, {0.2f, 4, 0.2f});
  post.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& gate = physics_test::MakeBox("Gate", {-3, 2, 0}, {2, 3, 0.1f});
  auto& gateBody = gate.AddComponent<engine::Rigidbody>();
  auto& hinge = post.AddComponent<engine::HingeJoint>();
  hinge.SetAxis({0, 1, 0});
  hinge.SetConnectedBody(&gateBody);
  watched.emplace_back(&gate);
  for (int frame = 0; frame < 150; ++frame) {
    // Frames 0, 10 and so on up to 140 give 15 pushes. The gate starts 2 wide around x = -3, so
    // the point at x = -2 is on its edge farthest from the post at x = -4.
    if (frame % 10 == 0)
      gateBody.AddForceAtPosition({0, 0, 5}, {-2, 2, 0}, engine::ForceMode::Impulse);
    stepper.Step();
  }
  std::vector<Pose> poses;
  for (auto& go : watched)
    poses.push_back({go->transform().position(), go->transform().rotation()});
  return poses;
}

// Crates tumbling through a trigger nobody listens to, kinematic sweepers passing back and forth
// through still pillars and the trigger (pairs made and dropped all along), and a two-box cart
// falling through it all: the near phase passes by the pairs nobody hears, or Bullet's own works
// out every pair.
std::vector<Pose> RunUnheardScene(bool bulletsOwnNearPhase) {
  engine::testing::Stepper stepper{1.0 / 60.0};
  physics_test::MakeGround();
  physics_test::MakeBox("Zone", {0, 3, 0}, {8, 6, 8}, true);
  std::vector<engine::Ref<GameObject>> watched;
  StackCrates(10, watched);
  for (int i = 0; i < 3; ++i) physics_test::MakeBox("Pillar", {-6.0f + 6.0f * i, 1, 6}, {1, 2, 1});
  std::vector<engine::Ref<GameObject>> sweepers;
  for (int i = 0; i < 3; ++i) {
    auto& sweeper = physics_test::MakeBall("Sweeper", {-8.0f, 1.0f, 6.0f - 3.0f * i});
    sweeper.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    sweepers.emplace_back(&sweeper);
  }
  std::vector<engine::Ref<GameObject>> trolleys;
  for (int i = 0; i < 3; ++i) {
    auto& trolley = GameObject::Create("Trolley");
    trolley.transform().SetPosition({-8.0f, 0.5f, -3.0f - 2.0f * i});
    trolley.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    for (int k = 0; k < 2; ++k) {
      auto& part = GameObject::Create("Part", &trolley.transform());
      part.transform().SetLocalPosition({0.8f * k, 0, 0});
      part.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    }
    trolleys.emplace_back(&trolley);
  }
  // These span z from -8 to -2, across the trolleys' lanes at -3, -5 and -7. An even i makes a
  // trigger, so the trolleys meet triggers at x = -6, 0 and 6 and solid boxes at -3 and 3.
  for (int i = 0; i < 5; ++i)
    physics_test::MakeBox("Gate", {-6.0f + 3.0f * i, 0.5f, -5}, {0.3f, 1, 6}, i % 2 == 0);
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({1, 9, 1});
  cart.AddComponent<engine::Rigidbody>().SetMass(3.0f);
  for (int i = 0; i < 2; ++i) {
    auto& part = GameObject::Create("Part", &cart.transform());
    part.transform().SetLocalPosition({1.2f * i, 0, 0});
    part.AddComponent<engine::BoxCollider>();
  }
  watched.emplace_back(&cart);
  engine::PhysicsWorld* world = engine::PhysicsWorld::IfExists();
  EXPECT_NE(world, nullptr);
  // Swapped in before the first step, so one near phase serves all 240 frames. EXPECT_NE records a
  // null world without leaving the function (ASSERT_NE would need a void return), hence the check
  // here.
  if (world && bulletsOwnNearPhase)
    world->dispatcher().setNearCallback(btCollisionDispatcher::defaultNearCallback);
  for (int frame = 0; frame < 240; ++frame) {
    for (size_t i = 0; i < sweepers.size(); ++i) {
      // x climbs from -8 towards 8 over 120 frames, then jumps back to -8. The 40 frame offset
      // spreads the sweepers: at frame 0 they stand at -8, about -2.67 and about 2.67. It depends
      // on frame and index alone, so both runs get the same input.
      const float x = -8.0f + 16.0f * static_cast<float>((frame + 40 * i) % 120) / 120.0f;
      sweepers[i]->transform().SetPosition({x, 1.0f, 6.0f - 3.0f * static_cast<float>(i)});
    }
    for (size_t i = 0; i < trolleys.size(); ++i) {
      // A 90 frame cycle against the sweepers' 120: together they repeat only after 360 frames,
      // longer than the run.
      const float x = -8.0f + 16.0f * static_cast<float>((frame + 30 * i) % 90) / 90.0f;
      trolleys[i]->transform().SetPosition({x, 0.5f, -3.0f - 2.0f * static_cast<float>(i)});
    }
    stepper.Step();
  }
  std::vector<Pose> poses;
  for (auto& go : watched)
    poses.push_back({go->transform().position(), go->transform().rotation()});
  return poses;
}

// A size mismatch returns at the ASSERT, which keeps the indexing below in range. A NaN fails even
// when both lists hold it, since NaN equals nothing.
void ExpectSamePoses(const std::vector<Pose>& first, const std::vector<Pose>& second) {
  ASSERT_EQ(first.size(), second.size());
  bool moved = false;
  for (size_t i = 0; i < first.size(); ++i) {
    // Bit for bit, not merely close.
    EXPECT_EQ(first[i].position.x, second[i].position.x) << i;
    EXPECT_EQ(first[i].position.y, second[i].position.y) << i;
    EXPECT_EQ(first[i].position.z, second[i].position.z) << i;
    EXPECT_EQ(first[i].rotation.x, second[i].rotation.x) << i;
    EXPECT_EQ(first[i].rotation.y, second[i].rotation.y) << i;
    EXPECT_EQ(first[i].rotation.z, second[i].rotation.z) << i;
    EXPECT_EQ(first[i].rotation.w, second[i].rotation.w) << i;
    moved = moved || first[i].rotation != Quaternion::identity();
  }
  EXPECT_TRUE(moved);
}

TEST(DeterminismTest, TwoRunsOfTheSameSceneGiveTheSamePoses) {
  // C++ leaves open which call runs first, but one finishes before the other starts, and the
  // comparison gives the same verdict either way round.
  ExpectSamePoses(RunScene(), RunScene());
}

TEST(DeterminismTest, PassingByPairsNobodyHearsLeavesTheStepAsBulletsOwnNearPhase) {
  ExpectSamePoses(RunUnheardScene(true), RunUnheardScene(false));
}

// The step takes Bullet's identity matrix for the basis it would work out from the identity
// quaternion: the two must agree bit for bit (a Bullet built with SIMD in its API must be checked).
TEST(DeterminismTest, BulletsIdentityBasisIsTheOneTheIdentityQuaternionGives) {
  const btMatrix3x3 fromQuaternion(btQuaternion::getIdentity());
  const btMatrix3x3& identity = btMatrix3x3::getIdentity();
  // Comparing raw bits tells -0 from +0, which a float comparison would take as equal. The cast
  // compiles only while btScalar is 4 bytes wide.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(std::bit_cast<uint32_t>(fromQuaternion[row][column]),
                std::bit_cast<uint32_t>(identity[row][column]))
          << row << "," << column;
}

}  // namespace
