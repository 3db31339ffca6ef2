#include "engine/math/Color32.h"

namespace engine {

Color Color32::ToColor() const {
  constexpr float kScale = 1.0f / 255.0f;
  return {r * kScale, g * kScale, b * kScale, a * kScale};
}

}  // namespace engine
