/*
 * Pins the sign conventions, degenerate inputs and clamping of the vector maths with hand-worked
 * values. The first test fixes the handedness of the axes and the unit and sign of angles; the
 * second covers lengths, projections, steps and conversion to and from Vector2.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include "engine/math/Vector2.h"

namespace engine {
namespace {

TEST(Vector3, AnglesFollowTheLeftHandedFrame) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  // The dot product is -1 and the lengths are 1 and sqrt(2), so the cosine is -0.707 and the angle
  // 135 degrees.
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(0, 1, -1)), 135.0f, 1e-3f);
  // A zero vector has no direction; the angle is then 0, not NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f,
              1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f,
              1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

TEST(Vector3, LengthsProjectionsAndSteps) {
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 1.0f), Vector3(0, 0.6f, 0.8f));
  // The dot product 6 over the squared length 4 gives 1.5, and 1.5 * (0, 2, 0) = (0, 3, 0), so the
  // target need not be a unit vector.
  EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 2, 0}), Vector3(0, 3, 0));
  EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::up()), Vector3(2, 0, 4));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4.0f), Vector3(0, 0, 4));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40.0f), Vector3(0, 0, 10));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 1.5f), Vector3(2, 2, 2));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  Vector3 v{1, 2, 3};
  v[7] = 9.0f;  // past the end: clamps to z
  EXPECT_EQ(v, Vector3(1, 2, 9));
}

}  // namespace
}  // namespace engine
