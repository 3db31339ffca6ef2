/*
 * Tells whether an outline shows: active, wider than zero and not fully transparent.
 */
#include "packages/outline/Outline.h"

namespace outline {

bool Outline::visible() const {
  return isActiveAndEnabled() && outlineWidth > 0.0f && outlineColor.a > 0.0f;
}

}  // namespace outline
