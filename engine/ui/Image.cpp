/*
 * Stores fill amounts clamped, so 1.5 is kept as 1.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine
