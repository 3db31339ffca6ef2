#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture on the UI (a photo). The texture is held, shared, as the render layer's object; the
// UI never looks inside it.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<void>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<void> texture);
  // The part of the texture shown, in texture fractions.
  Rect uvRect() const { return uvRect_; }
  // A rectangle with a negative size is refused with a warning.
  void SetUvRect(Rect uv);

 private:
  std::shared_ptr<void> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
