/*
 * Checks the engine's quaternions against known turns, against products built by hand and against
 * their own inverses. Most checks go through two helpers: one measures the angle between two
 * rotations, the other the distance between two vectors, and both put the measured values in the
 * failure message. Where rounding must not differ at all, the tests compare raw bits instead. Each
 * test builds its own values, so they can run in any order.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 1e-3f) {
  // Comparing by angle rather than by component lets q and -q count as equal, since both describe
  // the same turn.
  const float angle = Quaternion::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
  // The tolerance is an absolute distance in the vectors' own unit, so callers comparing Euler
  // angles pass one in degrees.
  if ((a - b).magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Single-axis turns fix the sign convention first: a positive yaw takes +z to +x, a positive pitch
// takes +z down, and a positive roll takes +x up.
TEST(QuaternionEuler, EngineOrderIsZThenXThenY) {
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));

  const Quaternion qx = Quaternion::AngleAxis(30, Vector3::right());
  const Quaternion qy = Quaternion::AngleAxis(45, Vector3::up());
  const Quaternion qz = Quaternion::AngleAxis(60, Vector3::forward());
  const Quaternion combined = Quaternion::Euler(30, 45, 60);
  // The rightmost factor acts first on a vector, so this product rolls about z, then pitches about
  // x, then yaws about y. Swapping factors would give another rotation.
  EXPECT_TRUE(SameRotation(combined, qy * qx * qz));
  const Vector3 v{0.3f, -1.2f, 2.0f};
  EXPECT_TRUE(Near(combined * v, qy * (qx * (qz * v))));
  EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(30, 45, 60)), combined));
}

TEST(QuaternionEuler, EulerAnglesRoundTripInRange) {
  // Readback wraps into 0 to 360, so -30 becomes 330. With x at 90, the y and z turns share one
  // axis and only y - z survives: 30 - 40 = -10, read as 350. With x at -90 it is y + z: 10 + 20 =
  // 30.
  const struct {
    Vector3 in;
    Vector3 expected;  // as eulerAngles reads it back
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 350, 359}, {10, 350, 359}},
      {{45, 180, 270}, {45, 180, 270}},
      {{0, 720, -360}, {0, 0, 0}},
      {{89.5f, 20, 30}, {89.5f, 20, 30}},
      {{-89.5f, 20, 30}, {270.5f, 20, 30}},
      // Straight up or down: the turn goes to y, z reads 0.
      {{90, 30, 40}, {90, 350, 0}},
      {{-90, 10, 20}, {270, 30, 0}},
      {{270, 10, 20}, {270, 30, 0}},
      {{90, 0, 0}, {90, 0, 0}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.eulerAngles();
    // The range is half open. A tiny negative angle such as -0.001 would slip through the 2e-3
    // tolerance below, so only this check catches it.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << c.in.x << "," << c.in.y << "," << c.in.z;
      EXPECT_LT(e[i], 360.0f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
    // At the poles the angles read back differ from those put in, yet they must still rebuild the
    // same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(QuaternionEuler, YOrZAloneIsThatOfAllThreeBitForBit) {
  const float angles[] = {0.0f,   -0.0f,  12.5f,  89.999f, 90.0f,
                          -90.0f, 135.0f, 180.0f, 270.0f,  359.9f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 all = q.eulerAngles();
        EXPECT_EQ(std::bit_cast<uint32_t>(q.eulerAngleY()), std::bit_cast<uint32_t>(all.y))
            << x << "," << y << "," << z;
        EXPECT_EQ(std::bit_cast<uint32_t>(q.eulerAngleZ()), std::bit_cast<uint32_t>(all.z))
            << x << "," << y << "," << z;
      }
  // The agreement must also hold for a quaternion whose length is not 1; this one is about 2.35
  // long.
  const Quaternion unnormalised{0.3f, -1.2f, 0.05f, 2.0f};
  EXPECT_EQ(unnormalised.eulerAngleY(), unnormalised.eulerAngles().y);
  EXPECT_EQ(unnormalised.eulerAngleZ(), unnormalised.eulerAngles().z);
}

// A zero angle has sine zero with the angle's sign and cosine 1. Euler must match the full product
// down to the sign of a zero component, so a zero turn can't be skipped if that changes any bit.
TEST(QuaternionEuler, ZeroAnglesBuildWhatTheSinesAndCosinesGive) {
  // The plain product of the three half-angle turns, each from the library's sine and cosine.
  const auto plain = [](float x, float y, float z) {
    const float hx = x * engine::Mathf::Deg2Rad * 0.5f;
    const float hy = y * engine::Mathf::Deg2Rad * 0.5f;
    const float hz = z * engine::Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // Grouped as (qy * qx) * qz. Float products round at each step, so another grouping could
    // differ in the last bits and fail the comparison.
    return qy * qx * qz;
  };
  const float angles[] = {0.0f, -0.0f, 30.0f, -47.25f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quaternion a = Quaternion::Euler(x, y, z), b = plain(x, y, z);
        const float got[] = {a.x, a.y, a.z, a.w}, want[] = {b.x, b.y, b.z, b.w};
        for (int i = 0; i < 4; ++i)
          EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
              << x << "," << y << "," << z << " component " << i;
      }
}

TEST(QuaternionEuler, RoundTripsNearThePoles) {
  // Close to a pole, y and z are poorly determined one by one, so only the rebuilt rotation is
  // compared, with a looser 0.01 degrees. A pitch of 90.001 lies past the pole: it equals 89.999
  // with y and z each turned by 180.
  for (float x : {89.9f, 89.99f, 89.999f, 90.0f, 90.001f, -89.99f, -90.0f, 269.999f}) {
    for (float y : {0.0f, 37.0f, 200.0f}) {
      const Quaternion q = Quaternion::Euler(x, y, 123.0f);
      EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.01f)) << x << "," << y;
    }
  }
}

TEST(QuaternionLookRotation, FacesForwardAndKeepsUp) {
  const Vector3 dir = Vector3(1.0f, 0.5f, -2.0f).normalized();
  // The factor 3 shows that the direction's length doesn't matter.
  const Quaternion look = Quaternion::LookRotation(dir * 3.0f);
  EXPECT_TRUE(Near(look * Vector3::forward(), dir));
  // A level right axis means no roll, but an upside-down pose has one too; the positive up
  // component on the next line rules that out.
  EXPECT_NEAR(Vector3::Dot(look * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
  EXPECT_GT(Vector3::Dot(look * Vector3::up(), Vector3::up()), 0.0f);

  EXPECT_TRUE(
      SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(
      SameRotation(Quaternion::LookRotation(Quaternion::Euler(30, 45, 0) * Vector3::forward()),
                   Quaternion::Euler(30, 45, 0)));
  // A custom up rolls the rotation.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
}

TEST(QuaternionLookRotation, DegenerateInputsStayValid) {
  // A zero direction gives nothing to face, so the result is identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Looking along the up axis leaves the roll undefined, as up and direction are parallel. The
  // result must still have unit length, and it keeps the right axis where it was.
  for (Vector3 dir : {Vector3::up(), Vector3::down() * 5.0f}) {
    const Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
    EXPECT_TRUE(Near(q * Vector3::right(), Vector3::right()));
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionFromTo, TurnsOneDirectionOntoAnother) {
  const Vector3 a{1, 2, 3}, b{-2, 0.5f, 1};
  EXPECT_TRUE(Near(Quaternion::FromToRotation(a, b) * a.normalized(), b.normalized()));
  // Opposite directions leave the axis open, since any perpendicular one works, so the test checks
  // where forward lands and not the quaternion itself.
  const Quaternion opposite = Quaternion::FromToRotation(Vector3::forward(), Vector3::back());
  EXPECT_TRUE(Near(opposite * Vector3::forward(), Vector3::back()));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), a), Quaternion::identity());
}

TEST(QuaternionTurns, AngleSlerpAndRotateTowards) {
  const Quaternion id = Quaternion::identity();
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(id, yaw90), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(yaw90, yaw90), 0.0f, 1e-3f);
  const Quaternion negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  EXPECT_NEAR(Quaternion::Angle(yaw90, negated), 0.0f, 1e-3f);
  // The cosine of half this angle is about 1 - 9.5e-8, within two float steps of 1. An arccosine
  // of the rounded dot product would miss the tolerance.
  EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Euler(0, 0, 0.05f)), 0.05f, 1e-3f);

  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The negated target is the same turn, so the blend must still take the short way and reach 45
  // degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Slerp clamps t to 1 and stops at the target, while the unclamped form below carries on to 2 *
  // 90 = 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 2.0f), yaw90));
  EXPECT_TRUE(
      SameRotation(Quaternion::SlerpUnclamped(id, yaw90, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));

  const struct {
    float delta;
    Quaternion expected;
  } steps[] = {
      {30.0f, Quaternion::Euler(0, 30, 0)},     // partial step
      {90.0f, yaw90},                           // exactly there
      {500.0f, yaw90},                          // never past
      {-30.0f, Quaternion::Euler(0, -30, 0)},   // away from the target
      {-500.0f, Quaternion::Euler(0, -90, 0)},  // away, at most to the opposite
  };
  // The start is 90 degrees from the target, so a negative step can retreat only 90 more before
  // the two are 180 apart. That is why -500 ends at a yaw of -90.
  for (const auto& s : steps) {
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(id, yaw90, s.delta), s.expected)) << s.delta;
  }
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(id, yaw90, -500.0f), yaw90), 180.0f,
              1e-2f);
}

TEST(QuaternionOps, InverseAngleAxisAndEquality) {
  const Quaternion q = Quaternion::Euler(30, 45, 60);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  // An all-zero quaternion has no inverse; identity comes back instead of a division by zero.
  EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());

  const Vector3 axis = Vector3(1, 1, 0).normalized();
  float angle = 0.0f;
  Vector3 outAxis;
  Quaternion::AngleAxis(70.0f, axis).ToAngleAxis(angle, outAxis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_TRUE(Near(outAxis, axis));
  // A zero turn has no axis of its own, so right is reported. Both outputs still hold the
  // 70-degree result here, so the call must overwrite them.
  Quaternion::identity().ToAngleAxis(angle, outAxis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(outAxis, Vector3::right());

  EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity());
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
  EXPECT_NE(q, Quaternion::identity());
}

}  // namespace
}  // namespace engine
