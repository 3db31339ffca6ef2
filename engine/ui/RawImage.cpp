/*
 * Holds a UI image's shared texture and the part of it shown; a refused uv rectangle leaves the
 * previous one in place.
 */
#include "engine/ui/RawImage.h"

#include <utility>

#include "engine/platform/Debug.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<void> texture) {
  texture_ = std::move(texture);
}

void RawImage::SetUvRect(Rect uv) {
  if (uv.width < 0.0f || uv.height < 0.0f) {
    Debug::LogWarning("RawImage: a uv rectangle with a negative size is refused", this);
    return;
  }
  uvRect_ = uv;
}

}  // namespace engine
