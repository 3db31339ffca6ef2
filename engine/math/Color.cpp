/*
 * Clamped blending and tolerant comparison of colours.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color a, Color b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

bool operator==(Color a, Color b) {
  const Color d = a - b;
  // Squaring keeps opposite channel differences from cancelling out.
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

}  // namespace engine
