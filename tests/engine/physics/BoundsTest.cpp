/*
 * Checks the world-space boxes that colliders report, and the volume two such boxes share. Each
 * test places an object, sets up its collider and compares the reported box with values worked out
 * by hand. A table of cases drives the box collider tests, while spheres, capsules, meshes and
 * switched-off colliders have a test of their own. The stepper in the fixtures is never advanced,
 * so the boxes must follow the transform and the collider's settings without a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// One box collider and the bounds it should report. The size holds full edge lengths before
// scaling, while the expected extents are half lengths in world space; the angles are in degrees.
struct BoundsCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
  Vector3 center;
  Vector3 size;
  Vector3 expectedCenter;
  Vector3 expectedExtents;
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const BoundsCase& c, std::ostream* out) {
  *out << c.name;
}

class BoxBoundsTest : public ::testing::TestWithParam<BoundsCase> {
 protected:
  engine::testing::Stepper stepper;
};

TEST_P(BoxBoundsTest, AreTheAxisAlignedBoxOfTheRotatedScaledBox) {
  const BoundsCase& c = GetParam();
  auto& go = GameObject::Create("Box");
  go.transform().SetPosition(c.position);
  go.transform().SetEulerAngles(c.euler);
  go.transform().SetLocalScale(c.scale);
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.SetCenter(c.center);
  box.SetSize(c.size);
  const engine::Bounds b = box.bounds();
  ExpectNear(b.center, c.expectedCenter, "center");
  ExpectNear(b.extents, c.expectedExtents, "extents");
}

// Half width of a square with half side 1 after a 45-degree turn: cos 45 + sin 45 = 1.414.
const float kHalfDiagonal = std::sqrt(2.0f);

// In the quarter-turn case, scale makes the size 2, 2, 3, and the yaw swaps x and z to give 3, 2,
// 2, hence extents 1.5, 1, 1. The center offset 0.5 * 2 = 1 along x swings to -z, giving (10, 0,
// -1). The lambda makes each name part of a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxBoundsTest,
    ::testing::Values(
        BoundsCase{
            "Plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 4, 6}, {1, 2, 3}, {1, 2, 3}},
        BoundsCase{"ScaledTurnedAQuarterWithOffsetCenter",
                   {10, 0, 0},
                   {0, 90, 0},
                   {2, 1, 1},
                   {0.5f, 0, 0},
                   {1, 2, 3},
                   {10, 0, -1},
                   {1.5f, 1, 1}},
        BoundsCase{"TurnedAnEighth",
                   {0, 0, 0},
                   {0, 45, 0},
                   {1, 1, 1},
                   {0, 0, 0},
                   {2, 2, 2},
                   {0, 0, 0},
                   {kHalfDiagonal, 1, kHalfDiagonal}},
        BoundsCase{"NegativeScaleCountsAsPositive",
                   {0, 0, 0},
                   {0, 0, 0},
                   {-2, 1, 1},
                   {0, 0, 0},
                   {1, 1, 1},
                   {0, 0, 0},
                   {1, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

class BoundsTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper;
};

TEST_F(BoundsTest, OverlapVolumeOfARotatedScaledBoxWithAZoneBox) {
  auto& car = GameObject::Create("Car");
  car.transform().SetPosition({10, 0, 0});
  car.transform().SetEulerAngles({0, 90, 0});
  car.transform().SetLocalScale({2, 1, 1});
  auto& body = car.AddComponent<engine::BoxCollider>();
  body.SetCenter({0.5f, 0, 0});
  body.SetSize({1, 2, 3});
  auto& zone = GameObject::Create("Zone");
  zone.transform().SetPosition({10, 0, 0});
  auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
  zoneBox.SetSize({2, 2, 2});
  // A trigger reports its bounds like a solid collider.
  zoneBox.SetIsTrigger(true);

  // The car's box spans x 8.5..11.5, y -1..1, z -2..0; the zone x 9..11, y -1..1, z -1..1.
  const engine::Bounds c = body.bounds();
  // The shared part runs over x 9..11, y -1..1 and z -1..0, so 2 * 2 * 1 = 4.
  EXPECT_NEAR(engine::OverlapVolume(c, zoneBox.bounds()), 2.0f * 2.0f * 1.0f, 1e-4f);
  EXPECT_NEAR(c.Volume(), 12.0f, 1e-4f);

  // The zone's bounds are read again after the move, with no step in between; the car stays put,
  // so its copy remains good.
  zone.transform().SetPosition({10, 3, 0});
  EXPECT_FLOAT_EQ(engine::OverlapVolume(c, zoneBox.bounds()), 0.0f) << "faces only touch";
}

TEST_F(BoundsTest, OtherShapesAndSwitchedOffColliders) {
  auto& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 1, 0});
  ball.transform().SetLocalScale({1, 3, 2});
  auto& sphere = ball.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.5f);
  // A sphere stays round under uneven scale: 0.5 * 3 = 1.5 on all three axes.
  ExpectNear(sphere.bounds().extents, {1.5f, 1.5f, 1.5f}, "the largest scale axis");

  auto& pill = GameObject::Create("Pill");
  pill.transform().SetEulerAngles({0, 0, 90});
  auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(3.0f);
  // The capsule stands along y until the roll lays it along x. Its height includes the round ends,
  // so the half length is 3 / 2 = 1.5, not 1.5 plus the radius.
  ExpectNear(capsule.bounds().extents, {1.5f, 0.5f, 0.5f}, "a capsule laid along x");

  auto& rock = GameObject::Create("Rock");
  auto& mesh = rock.AddComponent<engine::MeshCollider>();
  // The second argument is the full size, so 4, 2, 2 reads back as extents 2, 1, 1.
  mesh.SetMeshBounds(engine::Bounds({0, 1, 0}, {4, 2, 2}));
  ExpectNear(mesh.bounds().center, {0, 1, 0}, "the mesh's box");
  ExpectNear(mesh.bounds().extents, {2, 1, 1}, "the mesh's box");

  mesh.SetEnabled(false);
  EXPECT_EQ(mesh.bounds(), engine::Bounds{});
  // The object goes inactive before the collider is enabled again, so the empty box below comes
  // from the inactive object alone.
  rock.SetActive(false);
  mesh.SetEnabled(true);
  EXPECT_EQ(mesh.bounds(), engine::Bounds{});
}

}  // namespace
