/*
 * Checks Rect's half-open edges and overlap rule, and how Color blends and converts to bytes,
 * against hand-worked values.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Rect, EdgesContainAndOverlap) {
  const Rect r = Rect::MinMaxRect(0, 0, 10, 5);
  EXPECT_EQ(r.center(), Vector2(5, 2.5f));
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 2}));  // max edge belongs to the next rect
  // Negative sizes still cover an area: (10, 5) with size (-10, -5) spans x 0..10 and y 0..5.
  EXPECT_TRUE(Rect(10, 5, -10, -5).Contains({5, 2}));
  EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // sharing an edge only
}

TEST(Color, LerpAndByteConversion) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
  EXPECT_EQ(Color::red() * Color::gray(), Color(0.5f, 0, 0, 1));
  // Channels are clamped to 0..1, then rounded: 0.5 * 255 = 127.5 becomes 128, while -1 gives 0
  // and 2 gives 255.
  EXPECT_EQ(Color32(Color(1.0f, 0.5f, -1.0f, 2.0f)), Color32(255, 128, 0, 255));
  EXPECT_EQ(Color32(10, 20, 30, 40).ToColor(),
            Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
  EXPECT_EQ(Color32(Color32(1, 2, 3, 4).ToColor()), Color32(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
