/*
 * Checks that random numbers can be repeated from a seed and stay within their limits. One shared
 * generator feeds every kind of draw, so each test seeds it first, and adding or reordering draws
 * changes the values that follow.
 */
#include "engine/math/Random.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Mixes several kinds of draw, so a change in how many generator outputs one of them uses shifts
// all later values.
std::vector<float> Draws(int32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 16; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::value());
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::insideUnitSphere().x);
  }
  return out;
}

TEST(Random, SameSeedSameSequence) {
  const std::vector<float> first = Draws(1234);
  EXPECT_EQ(Draws(1234), first);
  EXPECT_NE(Draws(1235), first);
  EXPECT_EQ(Random::seed(), 1235);
  // Pinned to the standard Mersenne Twister: its first output for 5489 is 3499211612.
  Random::InitState(5489);
  // 2 is the remainder of that first output divided by 10. Seeding again lets the next check read
  // the same output.
  EXPECT_EQ(Random::Range(0, 10), 2);
  Random::InitState(5489);
  // Uses the top 24 bits over 2^24 - 1, so 0 and 1 can both occur.
  EXPECT_FLOAT_EQ(Random::value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);
}

TEST(Random, IntRangeExcludesItsUpperBound) {
  Random::InitState(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = Random::Range(-1, 2);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1}));
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // This span is 2^32 - 1, too wide for a signed 32-bit difference.
    const int32_t wide =
        Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    ASSERT_LT(wide, std::numeric_limits<int32_t>::max());
  }
}

TEST(Random, FloatsAndShapesStayInTheirSets) {
  Random::InitState(99);
  for (int i = 0; i < 500; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = Random::Range(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace engine
