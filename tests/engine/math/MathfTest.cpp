/*
 * Checks scalar and angle helpers against tables of known results. Most space goes to the damped
 * smoothing step, which takes the velocity by reference and rewrites it, so callers must keep that
 * variable from one frame to the next. The angle and vector forms are then tied back to the scalar
 * results.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace engine {
namespace {

// One smoothing step: the inputs first, then the value returned and the velocity left behind.
struct SmoothDampCase {
  const char* what;
  float current, target, velocity, smoothTime, maxSpeed, deltaTime;
  float expectedOutput, expectedVelocity;
};

// Expected values worked by hand from omega = 2 / smoothTime, x = omega * dt,
// exp = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
TEST(MathfSmoothDamp, StepsMatchTheCriticallyDampedSpring) {
  constexpr float inf = Mathf::Infinity;
  // For the first row x = 2 * 0.1 = 0.2 and exp is about 0.818947. The output is 10 - 12 * exp =
  // 0.1726 and the velocity 4 * exp = 3.2758. In the second row the distance of 10 is cut to 2 * 1
  // = 2, so both results shrink to a fifth.
  const SmoothDampCase cases[] = {
      {"free step from rest", 0.0f, 10.0f, 0.0f, 1.0f, inf, 0.1f, 0.172634f, 3.275789f},
      {"change clamped to maxSpeed * smoothTime", 0.0f, 10.0f, 0.0f, 1.0f, 2.0f, 0.1f, 0.034527f,
       0.655158f},
      {"moving down with velocity", 10.0f, 0.0f, -5.0f, 0.5f, inf, 0.02f, 9.878209f, -7.200937f},
      {"overshoot up lands on target and stops", 9.9f, 10.0f, 50.0f, 1.0f, inf, 0.1f, 10.0f, 0.0f},
      {"overshoot down lands on target and stops", 0.1f, 0.0f, -50.0f, 1.0f, inf, 0.1f, 0.0f, 0.0f},
      {"zero smoothTime floors at 0.0001", 0.0f, 10.0f, 0.0f, 0.0f, inf, 0.1f, 9.999989f,
       0.212549f},
  };
  for (const auto& c : cases) {
    // A copy, because the call writes the new velocity into its argument and the cases are const.
    float velocity = c.velocity;
    const float output =
        Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
    EXPECT_NEAR(output, c.expectedOutput, 1e-4f) << c.what;
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-3f) << c.what;
  }
}

TEST(MathfSmoothDamp, ZeroDeltaTimeChangesNothing) {
  // Working out velocity as distance over time would give 0 / 0 here, so the exact comparisons
  // show that a paused frame keeps its state.
  float velocity = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(2.0f, 2.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
  EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfSmoothDamp, ConvergesWithoutPassingTheTarget) {
  float value = 0.0f;
  float velocity = 0.0f;
  // 300 frames are 5 seconds, or 20 smoothing times, which is ample to settle. The check inside
  // the loop fails on the first frame that passes the target.
  for (int frame = 0; frame < 300; ++frame) {
    value = Mathf::SmoothDamp(value, 5.0f, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(value, 5.0f);
  }
  EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayRound) {
  float velocity = 0.0f;
  const float out = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
  // Same step as 0 -> 20: 20 * 0.0172634 up from 350.
  EXPECT_NEAR(out, 350.0f + 20.0f * 0.0172634f, 1e-3f);
  EXPECT_GT(velocity, 0.0f);
}

TEST(MathfSmoothDamp, VectorMatchesScalarAlongALineAndClampsByLength) {
  Vector3 velocity;
  // A unit direction, (0.6, 0, 0.8), so each axis should carry that share of the scalar step.
  // Clamping each axis on its own would cut both 6 and 8 to 2 and bend the path.
  const Vector3 dir = Vector3(3.0f, 0.0f, 4.0f) / 5.0f;
  const Vector3 out = Vector3::SmoothDamp(Vector3::zero(), dir * 10.0f, velocity, 1.0f, 2.0f, 0.1f);
  EXPECT_NEAR(out.x, dir.x * 0.034527f, 1e-5f);
  EXPECT_NEAR(out.z, dir.z * 0.034527f, 1e-5f);
  EXPECT_NEAR(velocity.magnitude(), 0.655158f, 1e-4f);

  Vector3 fast{0.0f, 0.0f, 50.0f};
  const Vector3 landed = Vector3::SmoothDamp({0.0f, 0.0f, 9.9f}, {0.0f, 0.0f, 10.0f}, fast, 1.0f,
                                             Mathf::Infinity, 0.1f);
  EXPECT_EQ(landed, Vector3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(fast, Vector3::zero());
}

TEST(MathfAngles, DeltaAngleRepeatPingPong) {
  // Results lie above -180 and up to 180. A half turn reads +180 both ways, as 10 to 190 and 190
  // to 10 show.
  const struct {
    float current, target, delta;
  } deltas[] = {{0, 90, 90},   {0, 270, -90},  {10, 190, 180}, {190, 10, 180},
                {350, 10, 20}, {10, 350, -20}, {1080, 0, 0},   {0, -540, 180}};
  for (const auto& d : deltas) {
    EXPECT_NEAR(Mathf::DeltaAngle(d.current, d.target), d.delta, 1e-4f)
        << d.current << " -> " << d.target;
  }
  // Repeat drops to 0 when t reaches the length, while PingPong peaks there and runs back. For t =
  // -0.5 and length 2 they give 1.5 and 0.5.
  const struct {
    float t, length, repeat, pingPong;
  } waves[] = {{0, 2, 0, 0},          {1, 2, 1, 1},           {3, 2, 1, 1},  {4, 2, 0, 0},
               {5.5f, 2, 1.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f}, {-1, 2, 1, 1}, {2, 2, 0, 2}};
  for (const auto& w : waves) {
    EXPECT_NEAR(Mathf::Repeat(w.t, w.length), w.repeat, 1e-5f) << "Repeat " << w.t;
    EXPECT_NEAR(Mathf::PingPong(w.t, w.length), w.pingPong, 1e-5f) << "PingPong " << w.t;
  }
  // Adding 360 to so small a negative rounds to exactly 360 in float, yet the upper bound must
  // stay excluded.
  EXPECT_GE(Mathf::Repeat(-1e-9f, 360.0f), 0.0f);
  EXPECT_LT(Mathf::Repeat(-1e-9f, 360.0f), 360.0f);
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // The step of 30 exceeds the 20 degrees left, so the target comes back as it was given, 10 and
  // not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfScalars, RoundingSignsAndPowers) {
  // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
  const struct {
    float in, round;
  } rounds[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-1.5f, -2}, {-2.5f, -2}, {2.6f, 3}};
  for (const auto& r : rounds) EXPECT_EQ(Mathf::Round(r.in), r.round) << r.in;
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
  EXPECT_EQ(Mathf::Min({3, -1, 7}), -1);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  // Equal ends have no span to divide by, so the result is 0.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // A strict comparison against a purely relative tolerance would fail here, as that tolerance
  // would be 0.
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // Ties go up: 3 lies midway between 2 and 4, and 6 between 4 and 8. Zero gives 1.
  const struct {
    int in, closest;
  } powers[] = {{0, 1}, {1, 1}, {3, 4}, {5, 4}, {6, 8}, {1000, 1024}};
  for (const auto& p : powers) EXPECT_EQ(Mathf::ClosestPowerOfTwo(p.in), p.closest) << p.in;
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
}

}  // namespace
}  // namespace engine
