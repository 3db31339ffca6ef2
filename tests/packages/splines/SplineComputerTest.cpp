/*
 * Checks a spline's positions, lengths and conversions between distance and percent against values
 * worked out by hand or by dense sampling. The fixture gives every test a new spline without
 * points; a test sets the points, then changes type, closure, space or transform and asks again.
 * Lengths must follow such changes with no explicit rebuild call.
 */
#include "packages/splines/SplineComputer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::Vector3;
using splines::SplineComputer;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The curve's length measured independently of the computer's table.
float FineLength(const SplineComputer& spline) {
  // Adds up 20000 short chords. Chords cut corners, so the sum can fall slightly below the true
  // length, which the caller's tolerance allows for.
  float length = 0.0f;
  Vector3 previous = spline.Evaluate(0.0).position;
  for (int i = 1; i <= 20000; ++i) {
    const Vector3 p = spline.Evaluate(i / 20000.0).position;
    length += Vector3::Distance(previous, p);
    previous = p;
  }
  return length;
}

class SplineComputerTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  SplineComputer& spline = engine::GameObject::Create("Path").AddComponent<SplineComputer>();
};

TEST_F(SplineComputerTest, TheCurvePassesThroughItsPointsAtEvenPercents) {
  const std::vector<Vector3> points = {{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {5, 0, 15}};
  spline.SetPoints(points);
  // Four points bound three segments, so point i lies at i / 3: 0, 1/3, 2/3 and 1, however long
  // the segments are.
  for (int i = 0; i < 4; ++i) ExpectNear(spline.Evaluate(i / 3.0).position, points[i]);
  // Percents outside 0 to 1 are clamped to the nearest end.
  ExpectNear(spline.Evaluate(-1.0).position, points[0]);
  ExpectNear(spline.Evaluate(2.0).position, points[3]);
  EXPECT_NEAR(spline.Evaluate(0.5).forward.magnitude(), 1.0f, 1e-5f);
  EXPECT_GT(spline.Evaluate(0.5).forward.z, 0.0f);
}

TEST_F(SplineComputerTest, LengthAndDistanceConversionsAgreeWithTheCurve) {
  spline.SetPoints({{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {5, 0, 15}});
  const float length = spline.CalculateLength();
  EXPECT_NEAR(length, FineLength(spline), length * 1e-3f);
  for (double p : {0.0, 0.1, 0.37, 0.5, 0.99, 1.0}) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(spline.PercentAtDistance(spline.DistanceAtPercent(p)), p, 1e-5);
  }
  EXPECT_EQ(spline.PercentAtDistance(-1.0f), 0.0);
  EXPECT_EQ(spline.PercentAtDistance(length + 1.0f), 1.0);
  EXPECT_NEAR(spline.CalculateLength(0.5, 1.0) + spline.CalculateLength(0.0, 0.5), length, 1e-3f);

  spline.SetType(SplineComputer::Type::Linear);
  // Each leg runs 5 along x and 5 along z, so it measures sqrt(50), about 7.07, and three make
  // about 21.21.
  EXPECT_NEAR(spline.CalculateLength(), 3.0f * std::sqrt(50.0f), 1e-3f);
}

TEST_F(SplineComputerTest, AClosedSplineComesBackToItsFirstPoint) {
  spline.SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  spline.SetType(SplineComputer::Type::Linear);
  EXPECT_NEAR(spline.CalculateLength(), 30.0f, 1e-3f);
  spline.SetClosed(true);
  EXPECT_NEAR(spline.CalculateLength(), 40.0f, 1e-3f);
  ExpectNear(spline.Evaluate(1.0).position, {0, 0, 0});
  // Closing adds a fourth segment, so the second point moves from percent 1/3 to 1/4.
  ExpectNear(spline.Evaluate(0.25).position, {10, 0, 0});
}

TEST_F(SplineComputerTest, LocalPointsFollowTheTransform) {
  spline.SetPoints({{0, 0, 0}, {0, 0, 10}});
  spline.SetSpace(SplineComputer::Space::Local);
  EXPECT_NEAR(spline.CalculateLength(), 10.0f, 1e-3f);
  spline.transform().SetPosition({1, 2, 3});
  spline.transform().SetLocalScale({2, 2, 2});
  // Scale applies before position: z is 10 * 2 + 3 = 23, and halfway along it is 5 * 2 + 3 = 13.
  ExpectNear(spline.GetPoint(1), {1, 2, 23});
  ExpectNear(spline.Evaluate(0.5).position, {1, 2, 13});
  EXPECT_NEAR(spline.CalculateLength(), 20.0f, 1e-3f) << "the table follows the scale";
}

TEST_F(SplineComputerTest, EmptyAndOutOfRangeAskHarmNothing) {
  spline.transform().SetPosition({4, 0, 0});
  EXPECT_EQ(spline.CalculateLength(), 0.0f);
  // Without points, evaluation falls back to the object's own position.
  ExpectNear(spline.Evaluate(0.5).position, {4, 0, 0});
  spline.SetPoints({{1, 1, 1}});
  ExpectNear(spline.Evaluate(0.7).position, {1, 1, 1});
  // One point gives a length of zero, so a distance has nothing to be divided by and the answer is
  // 0.
  EXPECT_EQ(spline.PercentAtDistance(3.0f), 0.0);

  // Writing past the end changes nothing and logs a message. A read with a bad index gives the
  // object's position, a bad trigger index a null pointer.
  spline.SetPoint(5, {9, 9, 9});
  ExpectNear(spline.GetPoint(-1), {4, 0, 0});
  EXPECT_EQ(spline.GetTrigger(0), nullptr);
  EXPECT_TRUE(engine::Debug::Contains("has no point 5"));
  EXPECT_TRUE(engine::Debug::Contains("has no trigger 0"));
}

}  // namespace
