#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/render/PngEncoder.h"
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

size_t Texture2D::PixelCount() const {
  return static_cast<size_t>(width()) * static_cast<size_t>(height());
}

void Texture2D::MakeStore() {
  if (pixels_.empty()) pixels_.assign(PixelCount(), Blank());
}

Color Texture2D::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Blank().ToColor();
  return pixels_[Index(Wrap(x, width(), wrapMode), Wrap(y, height(), wrapMode))].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  MakeStore();
  pixels_[Index(x, y)] = Stored(Color32(color));
  needsApply_ = true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  return pixels_.empty() ? std::vector<Color32>(PixelCount(), Blank()) : pixels_;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != PixelCount()) {
    Debug::LogWarning("Texture2D: SetPixels32 got " + std::to_string(pixels.size()) +
                      " pixels for a " + std::to_string(width()) + "x" + std::to_string(height()) +
                      " texture; ignored");
    return;
  }
  pixels_.assign(pixels.begin(), pixels.end());
  for (Color32& p : pixels_) p = Stored(p);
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
  // Written whole, the store is made from the rows themselves, with no blank fill first.
  const bool whole =
      destX + x0 == 0 && destY + y0 == 0 && x1 - x0 == width() && y1 - y0 == height();
  if (whole) {
    pixels_.clear();
    pixels_.reserve(PixelCount());
  } else {
    MakeStore();
  }
  const std::vector<Color32>& src = from->pixels();
  const std::ptrdiff_t count = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    const auto first =
        src.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(sy + y) *
                                                      static_cast<size_t>(from->width()) +
                                                  static_cast<size_t>(sx + x0));
    const auto at = static_cast<std::ptrdiff_t>(Index(destX + x0, destY + y));
    if (whole)
      pixels_.insert(pixels_.end(), first, first + count);
    else
      std::copy(first, first + count, pixels_.begin() + at);
    // Stored() on the row while it is still in the cache.
    if (format_ == TextureFormat::RGB24)
      std::for_each(pixels_.begin() + at, pixels_.begin() + at + count,
                    [](Color32& p) { p.a = 255; });
  }
  needsApply_ = true;
}

void Texture2D::Apply() {
  needsApply_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  const bool alpha = format_ == TextureFormat::RGBA32;
  if (pixels_.empty()) return PngEncoder::Encode(GetPixels32(), width(), height(), alpha);
  return PngEncoder::Encode(pixels_, width(), height(), alpha);
}

}  // namespace engine
