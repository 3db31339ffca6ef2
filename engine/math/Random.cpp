/*
 * Draws gameplay randomness from one process-wide Mersenne Twister. Next() yields raw 32-bit
 * words, value() scales one to a float, and the float ranges, shapes and rotations are built on
 * value(). Every draw advances the shared state, so a repeatable result needs the same seed and
 * the same order of calls.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

struct State {
  int32_t seed = Random::kDefaultSeed;
  std::mt19937 engine{static_cast<uint32_t>(Random::kDefaultSeed)};
};

State& Shared() {
  static State state;
  return state;
}

uint32_t Next() {
  return static_cast<uint32_t>(Shared().engine());
}

}  // namespace

void Random::InitState(int32_t seed) {
  Shared().seed = seed;
  Shared().engine.seed(static_cast<uint32_t>(seed));
}

int32_t Random::seed() {
  return Shared().seed;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the span can exceed int32_t: the full range from INT32_MIN to
  // INT32_MAX gives 4294967295.
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the top sliver of draws so every value is equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // With a span of 10, 2^32 % 10 is 6, so limit is 4294967290 and the six highest words are
  // redrawn.
  uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) +
                              static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

float Random::value() {
  // 24 bits, exactly representable, over 2^24 - 1 so both ends can come up.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Braced initialisers evaluate left to right, which fixes the draws to x, y, z. Points in the
    // cube's corners are retried, so the number of draws varies.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    // Points within 0.01 of the centre are redrawn, since their direction is too coarse to
    // normalize well.
    if (p.sqrMagnitude() > 1e-4f) return p.normalized();
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quaternion Random::rotation() {
  // Uniform over rotations from three uniform numbers (subgroup algorithm).
  const float u1 = value();
  const float a = 2.0f * Mathf::PI * value();
  const float b = 2.0f * Mathf::PI * value();
  // s1 and s2 are the lengths of the two halves; their squares sum to 1, so normalizing only
  // removes rounding error.
  const float s1 = std::sqrt(1.0f - u1);
  const float s2 = std::sqrt(u1);
  return Quaternion{s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)}
      .normalized();
}

}  // namespace engine
