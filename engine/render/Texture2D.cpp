#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

int Wrap(int i, int size, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(i, 0, size - 1);
    case TextureWrapMode::Mirror: {
      const int period = 2 * size;
      int m = ((i % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat:
      break;
  }
  return ((i % size) + size) % size;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height, "Texture2D"), format_(format) {
  mipmapCount_ =
      mipChain
          ? static_cast<int>(std::floor(std::log2(std::max(this->width(), this->height())))) + 1
          : 1;
  pixels_.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()),
                 Stored(Color32{}));
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format,
                                             bool mipChain) {
  return std::make_shared<Texture2D>(width, height, format, mipChain);
}

size_t Texture2D::Index(int x, int y) const {
  return static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x);
}

Color32 Texture2D::Stored(Color32 c) const {
  if (format_ == TextureFormat::RGB24) c.a = 255;
  return c;
}

Color Texture2D::GetPixel(int x, int y) const {
  return pixels_[Index(Wrap(x, width(), wrapMode), Wrap(y, height(), wrapMode))].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels_[Index(x, y)] = Stored(Color32(color));
  needsApply_ = true;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) {
    Debug::LogWarning("Texture2D: SetPixels32 got " + std::to_string(pixels.size()) +
                      " pixels for a " + std::to_string(width()) + "x" + std::to_string(height()) +
                      " texture; ignored");
    return;
  }
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Stored(pixels[i]);
  needsApply_ = true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  std::shared_ptr<RenderTexture> from = RenderTexture::active();
  if (!from) from = RenderTexture::backBuffer();
  if (!from->IsCreated()) from->Create();

  const int sx = static_cast<int>(std::floor(source.x));
  const int sy = static_cast<int>(std::floor(source.y));
  const int w = static_cast<int>(std::floor(source.width));
  const int h = static_cast<int>(std::floor(source.height));
  // The part of the request that lies inside both images.
  const int x0 = std::max({0, -sx, -destX});
  const int y0 = std::max({0, -sy, -destY});
  const int x1 = std::min({w, from->width() - sx, width() - destX});
  const int y1 = std::min({h, from->height() - sy, height() - destY});
  if (x0 != 0 || y0 != 0 || x1 != w || y1 != h)
    Debug::LogWarning("Texture2D: ReadPixels of " + std::to_string(w) + "x" + std::to_string(h) +
                      " at (" + std::to_string(sx) + ", " + std::to_string(sy) +
                      ") reaches outside the images; only the overlap is read");
  const std::vector<Color32>& src = from->pixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      pixels_[Index(destX + x, destY + y)] =
          Stored(src[static_cast<size_t>(sy + y) * static_cast<size_t>(from->width()) +
                     static_cast<size_t>(sx + x)]);
  needsApply_ = true;
}

void Texture2D::Apply() {
  needsApply_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  const bool alpha = format_ == TextureFormat::RGBA32;
  const size_t channels = alpha ? 4 : 3;
  // Scratch buffers of a few megabytes, left uninitialised: every byte read is written first.
  const std::unique_ptr<uint8_t[]> rows(new uint8_t[pixels_.size() * channels]);
  uint8_t* at = rows.get();
  for (const Color32& p : pixels_) {
    *at++ = p.r;
    *at++ = p.g;
    *at++ = p.b;
    if (alpha) *at++ = p.a;
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width());
  image.height = static_cast<png_uint_32>(height());
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Our pictures are flat-shaded renders: fast compression still leaves them small.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // Our rows run bottom up; a negative stride tells libpng so, and it writes the top row first.
  const png_int_32 stride = -static_cast<png_int_32>(static_cast<size_t>(width()) * channels);
  // One pass into room for the worst case: asking libpng for the size first encodes it twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const std::unique_ptr<uint8_t[]> room(new uint8_t[size]);
  std::vector<uint8_t> out;
  if (png_image_write_to_memory(&image, room.get(), &size, 0, rows.get(), stride, nullptr))
    out.assign(room.get(), room.get() + size);
  if (out.empty())
    Debug::LogWarning(std::string("Texture2D: PNG encoding failed: ") + image.message);
  png_image_free(&image);
  return out;
}

}  // namespace engine
