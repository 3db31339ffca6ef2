/*
 * Settles the image size at construction, so subclasses can allocate and divide by sides of at
 * least 1: 0x5 becomes 1x5.
 */
#include "engine/render/Texture.h"

#include "engine/platform/Debug.h"

namespace engine {

Texture::Texture(int width, int height, const char* kind) : width_(width), height_(height) {
  if (width_ >= 1 && height_ >= 1) return;
  Debug::LogWarning(std::string(kind) + ": size " + std::to_string(width) + "x" +
                    std::to_string(height) + " is not an image; sides below 1 are taken as 1");
  if (width_ < 1) width_ = 1;
  if (height_ < 1) height_ = 1;
}

}  // namespace engine
