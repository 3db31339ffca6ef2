#include "packages/bezier/PathCreator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"

namespace {

using bezier::BezierPath;
using bezier::EndOfPathInstruction;
using bezier::PathCreator;
using engine::Vector3;

// Compares each axis on its own, so a failure shows which one is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class PathCreatorTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  PathCreator& creator = engine::GameObject::Create("Guide").AddComponent<PathCreator>();
};

TEST_F(PathCreatorTest, MovingAPointRaisesChangedAndRebuildsThePath) {
  EXPECT_FALSE(creator.initialized());
  creator.Initialize();
  ASSERT_TRUE(creator.initialized());
  std::shared_ptr<BezierPath> path = creator.bezierPath();
  ASSERT_EQ(path->NumPoints(), 4);
  ExpectNear(creator.path().GetPointAtTime(1.0f), {0, 0, 3});

  int changed = 0;
  int updated = 0;
  path->changed.AddListener([&] { ++changed; });
  creator.pathUpdated.AddListener([&] { ++updated; });
  const int rebuilds = creator.rebuildCount();

  path->MovePoint(3, {2, 0, 3});
  EXPECT_EQ(path->GetPoint(3), Vector3(2, 0, 3));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(creator.rebuildCount(), rebuilds) << "not read yet";
  ExpectNear(creator.path().GetPointAtTime(1.0f), {2, 0, 3});
  EXPECT_EQ(creator.rebuildCount(), rebuilds + 1);
  creator.path();
  EXPECT_EQ(creator.rebuildCount(), rebuilds + 1) << "already up to date";
  path->MovePoint(3, {1, 0, 3});
  path->MovePoint(3, {2, 0, 3});
  ExpectNear(creator.path().GetPointAtTime(1.0f), {2, 0, 3});
  EXPECT_EQ(creator.rebuildCount(), rebuilds + 2) << "two changes, one read";
  EXPECT_EQ(updated, 3);

  path->MovePoint(3, {-2, 0, 3}, true);
  EXPECT_EQ(changed, 3) << "suppressed";
  ExpectNear(creator.path().GetPointAtTime(1.0f), {-2, 0, 3});  // rebuilt when asked
  EXPECT_EQ(updated, 3);
}

TEST_F(PathCreatorTest, ThePathIsMeasuredAlongItsLengthInWorldSpace) {
  creator.SetBezierPath(
      std::make_shared<BezierPath>(BezierPath::StraightThrough({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}})));
  // The bezier's points stay as given; the measured path adds the object's position, hence x = 10
  // at the start.
  creator.transform().SetPosition({10, 0, 0});
  const bezier::VertexPath& path = creator.path();
  EXPECT_NEAR(path.length(), 8.0f, 1e-3f);
  ExpectNear(path.GetPointAtDistance(2.0f), {10, 0, 2});
  ExpectNear(path.GetPointAtDistance(6.0f), {12, 0, 4});
  ExpectNear(path.GetPointAtTime(0.5f), {10, 0, 4});
  ExpectNear(path.GetDirectionAtDistance(1.0f), {0, 0, 1});
  ExpectNear(path.GetDirectionAtDistance(7.0f), {1, 0, 0});

  // The path is 8 long, so 10 is 2 too far: Stop stays at the end, Loop continues at 2, Reverse
  // comes back to 6.
  ExpectNear(path.GetPointAtDistance(10.0f, EndOfPathInstruction::Stop), {14, 0, 4});
  ExpectNear(path.GetPointAtDistance(10.0f, EndOfPathInstruction::Loop), {10, 0, 2});
  ExpectNear(path.GetPointAtDistance(10.0f, EndOfPathInstruction::Reverse), {12, 0, 4});
}

TEST_F(PathCreatorTest, BadPointsWarnAndDoNothing) {
  // The first segment takes four points and each further one three, so six points leave two over.
  BezierPath path({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}});
  EXPECT_EQ(path.NumPoints(), 4);
  EXPECT_TRUE(engine::Debug::Contains("the last 2 dropped"));

  int changed = 0;
  path.changed.AddListener([&] { ++changed; });
  path.MovePoint(4, {9, 9, 9});
  EXPECT_EQ(path.GetPoint(7), Vector3::zero());
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(engine::Debug::Contains("has no point 4"));

  // Adds three points, 4 + 3 = 7. The single change counted is this one, as the invalid move
  // raised none.
  path.AddSegment({0, 0, 6});
  EXPECT_EQ(path.NumPoints(), 7);
  EXPECT_EQ(path.NumSegments(), 2);
  EXPECT_EQ(changed, 1);
}

TEST_F(PathCreatorTest, APathOutlivingItsCreatorCallsNothingOnIt) {
  std::shared_ptr<BezierPath> path = creator.bezierPath();
  int changed = 0;
  path->changed.AddListener([&] { ++changed; });
  // The fixture's creator reference is dead from here on; the shared pointer keeps only the bezier
  // alive.
  engine::DestroyImmediate(creator.gameObject());
  stepper.Step();
  path->MovePoint(3, {1, 0, 3});
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(path->GetPoint(3), Vector3(1, 0, 3));
}

}  // namespace
