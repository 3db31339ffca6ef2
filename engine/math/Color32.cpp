/*
 * Converts colours between float channels and bytes.
 */
#include "engine/math/Color32.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

uint8_t ToByte(float channel) {
  // Clamping first keeps the value within a byte. 0.5 becomes 127.5, which rounds to the even 128.
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color32::ToColor() const {
  constexpr float kScale = 1.0f / 255.0f;
  return {r * kScale, g * kScale, b * kScale, a * kScale};
}

}  // namespace engine
