#include "engine/math/Color.h"

namespace engine {

bool operator==(Color a, Color b) {
  const Color d = a - b;
  // Squaring keeps opposite channel differences from cancelling out.
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

}  // namespace engine
