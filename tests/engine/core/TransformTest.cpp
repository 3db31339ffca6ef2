/*
 * Checks world and local poses of a turned, scaled parent and its child against values worked out
 * by hand, and then the rules of the hierarchy: reparenting, child order, cycles and destruction.
 * The world pose is cached, so one test writes at different heights of the chain and reads it
 * again after each write. A last test covers the table of layer names and the masks built from it.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares with a tolerance, as turning by 90 degrees leaves tiny remainders where the exact
// answer is 0.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper;
  engine::Transform& parent = GameObject::Create("Parent").transform();
  engine::Transform& child = GameObject::Create("Child").transform();

  void SetUp() override {
    // With this turn the parent's local z points along world +x and its local x along world -z,
    // and a local unit is two world units long.
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({10, 0, 4});
  }
};

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  child.SetParent(&parent, true);
  ExpectNear(child.position(), {10, 0, 4});
  // The child lies 4 along world +z from the parent, which is -4 along the parent's local x, and
  // the scale of 2 makes that -2.
  ExpectNear(child.localPosition(), {-2, 0, 0});
  // Half the parent's scale of 2 keeps the world size at 1.
  ExpectNear(child.localScale(), {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(child.rotation(), Quaternion::identity());

  child.SetParent(nullptr, true);
  child.SetPosition({1, 0, 0});
  // With false the local numbers stay and the world pose changes: (1, 0, 0) is now read in the
  // parent's space.
  child.SetParent(&parent, false);
  ExpectNear(child.localPosition(), {1, 0, 0});
  // Local x runs along the parent's right, which faces -z.
  ExpectNear(child.position(), {10, 0, -2});
}

TEST_F(TransformTest, TransformPointAndItsInverseRoundTrip) {
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 1, 1});
  child.SetLocalRotation(Quaternion::Euler(30, 0, 0));
  Vector3 p{0.5f, -2, 3};
  ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p);
  // One local unit along z becomes 2 along world +x, so 10 + 2 = 12.
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(child.forward(),
             parent.rotation() * (Quaternion::Euler(30, 0, 0) * Vector3::forward()));
}

// The world pose is kept between reads: every kind of write anywhere up the chain must show.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryWriteUpTheChain) {
  engine::Transform& root = GameObject::Create("Root").transform();
  parent.SetParent(&root, false);
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  // The unkept answer: the same arithmetic, worked out now.
  auto expected = [&] {
    // The grandparent is looked up on each call, so the same formula still holds after the parent
    // has moved under another root.
    return std::make_pair(
        parent.TransformPoint(child.localPosition()),
        parent.parent()->localRotation() * parent.localRotation() * child.localRotation());
  };
  auto expectCurrent = [&](const char* after) {
    const auto [position, rotation] = expected();
    EXPECT_EQ(child.position(), position) << after;
    EXPECT_EQ(child.rotation(), rotation) << after;
    ExpectNear(child.up(), rotation * Vector3::up());
  };
  expectCurrent("first read");
  // Nothing was written since the first read, so this one must give the same answer from the kept
  // pose.
  expectCurrent("second read");
  root.SetPosition({0, 5, 0});
  expectCurrent("root moved");
  root.SetRotation(Quaternion::Euler(0, 0, 40));
  expectCurrent("root turned");
  // The child sits at local z 1, so the z scale going from 2 to 1 halves its distance from the
  // parent and a stale position would show.
  parent.SetLocalScale({3, 1, 1});
  expectCurrent("parent scaled");
  child.SetLocalRotation(Quaternion::Euler(10, 0, 0));
  expectCurrent("child turned");

  engine::Transform& other = GameObject::Create("Other").transform();
  other.SetPosition({-7, 0, 0});
  parent.SetParent(&other, false);
  expectCurrent("parent moved to another root");
  other.SetRotation(Quaternion::Euler(0, 25, 0));
  expectCurrent("new root turned");
}

TEST_F(TransformTest, LookAtFacesTheTargetAndEulerAnglesReadInTheEngineRange) {
  child.LookAt(Vector3{10, 0, 0});
  // The target is 4 units towards -z from the child, a yaw of 180 degrees.
  ExpectNear(child.forward(), {0, 0, -1});
  ExpectNear(child.eulerAngles(), {0, 180, 0});
  child.SetEulerAngles({-10, -90, 0});
  // Negative angles read back a full turn higher: -10 as 350 and -90 as 270.
  ExpectNear(child.eulerAngles(), {350, 270, 0});
}

TEST_F(TransformTest, RefusesCyclesAndKeepsChildOrderWithInactiveChildren) {
  child.SetParent(&parent);
  parent.SetParent(&child);
  // The refused call leaves the parent a root and logs a warning.
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_TRUE(engine::Debug::Contains("child of itself"));

  auto& second = GameObject::Create("Second", &parent);
  second.SetActive(false);
  auto& third = GameObject::Create("Third", &parent);
  // The inactive Second is counted and keeps its index between Child and Third.
  ASSERT_EQ(parent.childCount(), 3);
  EXPECT_EQ(parent.GetChild(1), &second.transform());
  EXPECT_EQ(parent.Find("Third"), &third.transform());
  // An index past the end gives null.
  EXPECT_EQ(parent.GetChild(5), nullptr);
  second.transform().SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &second.transform());
}

TEST_F(TransformTest, DestroyingAParentTakesItsChildren) {
  child.SetParent(&parent);
  // Taken before the destruction, as it is the means of seeing that the child has gone too.
  engine::Ref<GameObject> kid(child.gameObject());
  engine::DestroyImmediate(parent.gameObject());
  EXPECT_FALSE(kid);
}

}  // namespace

#include "engine/core/LayerMask.h"

namespace {

// Layer names are shared by the whole process, so the reset near the end keeps Vehicle from
// reaching other tests.
TEST(LayerMaskTest, NamesLayersAndBuildsMasks) {
  EXPECT_EQ(engine::LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Nope"), -1);
  EXPECT_TRUE(engine::LayerMask::SetLayerName(9, "Vehicle"));
  // Layer 4 already bears Water and refuses another name.
  EXPECT_FALSE(engine::LayerMask::SetLayerName(4, "Lava"));
  // An unknown name adds no bit, so the mask is 1 + 512 = 513.
  EXPECT_EQ(engine::LayerMask::GetMask({"Default", "Vehicle", "Nope"}), (1 << 0) | (1 << 9));
  EXPECT_EQ(engine::LayerMask::LayerToName(40), "");
  engine::LayerMask::ResetNames();
  EXPECT_EQ(engine::LayerMask::NameToLayer("Vehicle"), -1);
}

}  // namespace
