#include "engine/physics/RayQuad.h"

#include <gtest/gtest.h>

#include <LinearMath/btAabbUtil2.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::RayQuad;

// A ray as the dbvt walk hands it to btRayAabb2.
struct Lane {
  btVector3 from;
  btVector3 inverse;
  unsigned int signs[3];
  btScalar lambdaMax;
};

// As Bullet's btSingleRayCallback sets a ray up.
Lane Aimed(const btVector3& from, const btVector3& to) {
  Lane lane;
  lane.from = from;
  btVector3 dir = to - from;
  dir.normalize();
  for (int i = 0; i < 3; ++i) {
    lane.inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
    lane.signs[i] = lane.inverse[i] < 0.0;
  }
  lane.lambdaMax = dir.dot(to - from);
  return lane;
}

bool Bullets(const Lane& lane, const btVector3& mins, const btVector3& maxs) {
  const btVector3 bounds[2] = {mins, maxs};
  btScalar tmin = 1.f;
  return btRayAabb2(lane.from, lane.inverse, lane.signs, bounds, tmin, 0.f, lane.lambdaMax);
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_;
  }
  float Between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
  }
  // Mostly plain coordinates; often one of a few values, so that box faces, ray ends and ray
  // starts meet exactly; sometimes a value at the ends of the float range.
  float Coordinate() {
    static constexpr float kShared[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 0.25f, -3.0f};
    static constexpr float kExtreme[] = {1e-30f, -1e-30f, 1e-40f, 3e38f, -3e38f, 1e20f, -1e20f};
    const std::uint32_t pick = Next() >> 24;
    if (pick < 96) return Between(-4, 4);
    if (pick < 240) return kShared[Next() % std::size(kShared)];
    return kExtreme[Next() % std::size(kExtreme)];
  }
  btVector3 Point() { return {Coordinate(), Coordinate(), Coordinate()}; }

 private:
  std::uint32_t seed_;
};

struct Box {
  btVector3 mins;
  btVector3 maxs;
};

// Every lane's answer against btRayAabb2's own; false at the first that differs.
::testing::AssertionResult SameAsBullet(const std::array<Lane, RayQuad::kLanes>& lanes,
                                        const Box& box, int& hits) {
  RayQuad quad;
  for (int i = 0; i < RayQuad::kLanes; ++i)
    quad.Set(i, lanes[i].from, lanes[i].inverse, lanes[i].signs, lanes[i].lambdaMax);
  const unsigned int met = quad.Test(box.mins, box.maxs);
  for (int i = 0; i < RayQuad::kLanes; ++i) {
    const bool ours = (met >> i) & 1u;
    const bool bullets = Bullets(lanes[i], box.mins, box.maxs);
    hits += bullets;
    if (ours != bullets) {
      const Lane& l = lanes[i];
      return ::testing::AssertionFailure()
             << "lane " << i << " from (" << l.from.x() << ", " << l.from.y() << ", " << l.from.z()
             << ") inverse (" << l.inverse.x() << ", " << l.inverse.y() << ", " << l.inverse.z()
             << ") length " << l.lambdaMax << " box (" << box.mins.x() << ", " << box.mins.y()
             << ", " << box.mins.z() << ")-(" << box.maxs.x() << ", " << box.maxs.y() << ", "
             << box.maxs.z() << "): Bullet says " << bullets;
    }
  }
  return ::testing::AssertionSuccess();
}

// Boxes of every kind around the rays: ordinary, flat or a point (min equal to max on an axis),
// turned inside out (a min above its max, as no dbvt holds but the test must still answer as
// Bullet's), or with a face through a ray's start or end.
Box SomeBox(Random& random, const std::array<Lane, RayQuad::kLanes>& lanes,
            const std::array<btVector3, RayQuad::kLanes>& ends) {
  btVector3 a = random.Point();
  btVector3 b = random.Point();
  const std::uint32_t kind = random.Next() >> 29;
  const int lane = static_cast<int>(random.Next() >> 30);
  const int axis = static_cast<int>(random.Next() % 3);
  switch (kind) {
    case 0:
      b[axis] = a[axis];
      break;
    case 1:
      b = a;
      break;
    case 2:
      a[axis] = lanes[lane].from[axis];
      break;
    case 3:
      b[axis] = ends[lane][axis];
      break;
    case 4:
      a = lanes[lane].from;
      b = ends[lane];
      break;
    default:
      break;
  }
  Box box{a, b};
  if (kind != 5) {
    box.mins.setMin(b);
    box.maxs.setMax(a);
  }
  return box;
}

// Rays made as the walk makes them, from random ends: along an axis (whose zero components
// get Bullet's large inverse), of zero length, to and from the far ends of the float range.
TEST(RayQuadTest, EveryLaneAnswersAsBulletsOwnTestForRaysSetUpAsTheWalkSetsThemUp) {
  Random random(2024);
  int hits = 0;
  int tests = 0;
  for (int round = 0; round < 60000; ++round) {
    std::array<Lane, RayQuad::kLanes> lanes;
    std::array<btVector3, RayQuad::kLanes> ends;
    for (int i = 0; i < RayQuad::kLanes; ++i) {
      const btVector3 from = random.Point();
      btVector3 to = random.Point();
      const std::uint32_t kind = random.Next() >> 30;
      if (kind == 0) {
        // Along one axis, either way, as a wheel's ray on a level car.
        to = from;
        const int axis = static_cast<int>(random.Next() % 3);
        to[axis] += random.Next() & 1u ? random.Between(0.1f, 3) : -random.Between(0.1f, 3);
      } else if (kind == 1) {
        // In a plane of two axes.
        to[static_cast<int>(random.Next() % 3)] = from[static_cast<int>(random.Next() % 3)];
      }
      lanes[i] = Aimed(from, to);
      ends[i] = to;
    }
    for (int b = 0; b < 8; ++b) {
      ASSERT_TRUE(SameAsBullet(lanes, SomeBox(random, lanes, ends), hits)) << "round " << round;
      tests += RayQuad::kLanes;
    }
  }
  // Both answers, often: a test that always says the same would prove nothing.
  EXPECT_GT(hits, tests / 20);
  EXPECT_LT(hits, tests - tests / 20);
}

// The lanes as any caller might fill them: inverses and lengths that no set-up above gives
// (infinite, zero, of either sign, huge), so that the distances overflow, vanish or come out
// as 0 times infinity; each lane must still answer as btRayAabb2 does with the same inputs.
TEST(RayQuadTest, EveryLaneAnswersAsBulletsOwnTestWhateverItsInputs) {
  Random random(77);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  static constexpr float kInverses[] = {BT_LARGE_FLOAT, -BT_LARGE_FLOAT, 1.0f,   -1.0f, kInf, -kInf,
                                        0.0f,           -0.0f,           1e-20f, 3e38f};
  static constexpr float kLengths[] = {0.0f, 1.0f, 0.5f, 1e-30f, 2.0f, kInf, 3e38f};
  int hits = 0;
  int tests = 0;
  for (int round = 0; round < 60000; ++round) {
    std::array<Lane, RayQuad::kLanes> lanes;
    std::array<btVector3, RayQuad::kLanes> ends;
    for (int i = 0; i < RayQuad::kLanes; ++i) {
      Lane& l = lanes[i];
      l.from = random.Point();
      for (int a = 0; a < 3; ++a) {
        l.inverse[a] = random.Next() & 1u ? kInverses[random.Next() % std::size(kInverses)]
                                          : 1.0f / random.Between(-2, 2);
        l.signs[a] = l.inverse[a] < 0.0;
      }
      l.lambdaMax =
          random.Next() & 1u ? kLengths[random.Next() % std::size(kLengths)] : random.Between(0, 5);
      ends[i] = random.Point();
    }
    for (int b = 0; b < 8; ++b) {
      ASSERT_TRUE(SameAsBullet(lanes, SomeBox(random, lanes, ends), hits)) << "round " << round;
      tests += RayQuad::kLanes;
    }
  }
  EXPECT_GT(hits, tests / 50);
}

// The edges named one by one, each in every lane with the other lanes missing, so that a lane
// mixed up with another shows too.
TEST(RayQuadTest, NamedEdgesAnswerAsBulletsOwnTestInEveryLane) {
  struct Case {
    std::string name;
    btVector3 from;
    btVector3 to;
    Box box;
  };
  const Case cases[] = {
      {"down through a slab", {0, 1, 0}, {0, 0, 0}, {{-1, -0.5f, -1}, {1, 0.5f, 1}}},
      {"down onto a face at the ray's end", {0, 1, 0}, {0, 0, 0}, {{-1, -1, -1}, {1, 0, 1}}},
      {"down from a face at the ray's start", {0, 1, 0}, {0, 0, 0}, {{-1, 1, -1}, {1, 2, 1}}},
      {"along a face the ray runs in", {0, 1, 0}, {0, 0, 0}, {{0, -1, -1}, {1, 2, 1}}},
      {"along the far face it runs in", {0, 1, 0}, {0, 0, 0}, {{-1, -1, -1}, {0, 2, 1}}},
      {"at a -0 face", {0, 1, 0}, {0, 0, 0}, {{-0.0f, -1, -0.0f}, {1, 2, 1}}},
      {"beside the box", {2, 1, 0}, {2, 0, 0}, {{-1, -1, -1}, {1, 2, 1}}},
      {"inside the box", {0, 0, 0}, {0, -1, 0}, {{-1, -2, -1}, {1, 2, 1}}},
      {"a point box on the ray", {0, 1, 0}, {0, 0, 0}, {{0, 0.5f, 0}, {0, 0.5f, 0}}},
      {"a flat box across the ray", {0, 1, 0}, {0, 0, 0}, {{-1, 0.5f, -1}, {1, 0.5f, 1}}},
      {"a box inside out", {0, 1, 0}, {0, 0, 0}, {{1, 0.5f, 1}, {-1, -0.5f, -1}}},
      {"a slanted ray past a corner", {-1, 1, -1}, {1, -1, 1}, {{0, 0, 0}, {1, 1, 1}}},
      {"a ray of no length", {0, 0, 0}, {0, 0, 0}, {{-1, -1, -1}, {1, 1, 1}}},
      {"far from the origin", {1e6f, 1, 1e6f}, {1e6f, 0, 1e6f}, {{0, 0, 0}, {2e6f, 0.5f, 2e6f}}},
  };
  const Lane miss = Aimed(btVector3(50, 50, 50), btVector3(50, 51, 50));
  int hits = 0;
  for (const Case& c : cases) {
    const Lane lane = Aimed(c.from, c.to);
    for (int at = 0; at < RayQuad::kLanes; ++at) {
      std::array<Lane, RayQuad::kLanes> lanes;
      lanes.fill(miss);
      lanes[at] = lane;
      ASSERT_TRUE(SameAsBullet(lanes, c.box, hits)) << c.name << " in lane " << at;
    }
  }
  EXPECT_GT(hits, 0);
}

}  // namespace
