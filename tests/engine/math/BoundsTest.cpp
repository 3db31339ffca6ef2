/*
 * Checks axis-aligned boxes built from a center and a full size: how two of them overlap, and how
 * one grows and clamps points. The growth checks build on each other, so their order matters.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Bounds, OverlapVolumeAndIntersection) {
  // Spans -1 to 1 on each axis. The slab spans 0.5 to 2.5 in x, so the shared volume is 0.5 * 2 *
  // 2 = 2. Boxes that merely touch intersect with zero volume.
  const Bounds unit{Vector3::zero(), {2, 2, 2}};
  const struct {
    const char* what;
    Bounds other;
    float volume;
    bool intersects;
  } cases[] = {
      {"corner overlap", {{1, 1, 1}, {2, 2, 2}}, 1.0f, true},
      {"slab overlap", {{1.5f, 0, 0}, {2, 2, 2}}, 0.5f * 2 * 2, true},
      {"inside", {{0.5f, 0, 0}, {1, 1, 1}}, 1.0f, true},
      {"touching faces", {{2, 0, 0}, {2, 2, 2}}, 0.0f, true},
      {"touching edge", {{2, 2, 0}, {2, 2, 2}}, 0.0f, true},
      {"apart", {{3, 0, 0}, {1, 1, 1}}, 0.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(OverlapVolume(unit, c.other), c.volume) << c.what;
    EXPECT_FLOAT_EQ(OverlapVolume(c.other, unit), c.volume) << c.what;
    EXPECT_EQ(unit.Intersects(c.other), c.intersects) << c.what;
  }
  EXPECT_FLOAT_EQ(unit.Volume(), 8.0f);
}

TEST(Bounds, GrowsAndClamps) {
  Bounds b{Vector3::zero(), {2, 2, 2}};
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  // This box reaches half its size below z = -5, to -5.5.
  b.Encapsulate(Bounds{{0, 0, -5}, {1, 1, 1}});
  EXPECT_EQ(b.min(), Vector3(-1, -1, -5.5f));
  // Adds 2 to the full size, so each face moves out by 1.
  b.Expand(2.0f);
  EXPECT_EQ(b.max(), Vector3(4, 2, 2));
  EXPECT_EQ(b.ClosestPoint({10, 0, 0}), Vector3(4, 0, 0));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
  Bounds set;
  set.SetMinMax({1, 2, 3}, {3, 6, 9});
  EXPECT_EQ(set.center, Vector3(2, 4, 6));
  EXPECT_EQ(set.size(), Vector3(2, 4, 6));
}

}  // namespace
}  // namespace engine
