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

// Maps an index outside the image to one in 0..size-1. The result of % takes the sign of the left
// operand, hence the added size and the second %: with size 4, Repeat turns -1 into (-1 + 4) % 4 =
// 3.
int Wrap(int i, int size, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(i, 0, size - 1);
    case TextureWrapMode::Mirror: {
      // The pattern repeats every two sizes, with the second half running backwards. With size 4,
      // index 5 gives 8 - 1 - 5 = 2, and index -1 gives m = 7 and so 0.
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
  pixels_.MakeFilled(PixelCount(), Blank());
}

Color Texture2D::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Blank().ToColor();
  return Stored(pixels_.read()[Index(Wrap(x, width(), wrapMode), Wrap(y, height(), wrapMode))])
      .ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  MakeStore();
  pixels_.write()[Index(x, y)] = Stored(Color32(color));
  needsApply_ = true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (pixels_.empty()) return std::vector<Color32>(PixelCount(), Blank());
  std::vector<Color32> out = pixels_.read();
  if (format_ == TextureFormat::RGB24)
    for (Color32& p : out) p = Stored(p);
  return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != PixelCount()) {
    Debug::LogWarning("Texture2D: SetPixels32 got " + std::to_string(pixels.size()) +
                      " pixels for a " + std::to_string(width()) + "x" + std::to_string(height()) +
                      " texture; ignored");
    return;
  }
  std::vector<Color32>& store = pixels_.MakeForOverwrite(PixelCount());
  std::transform(pixels.begin(), pixels.end(), store.begin(),
                 [this](Color32 p) { return Stored(p); });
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
  needsApply_ = true;
  const bool whole =
      destX + x0 == 0 && destY + y0 == 0 && x1 - x0 == width() && y1 - y0 == height();
  // The whole of a render texture of this size: its store is shared, not copied.
  if (whole && sx + x0 == 0 && sy + y0 == 0 && from->width() == width() &&
      from->height() == height()) {
    pixels_.Share(from->store());
    return;
  }
  if (x0 >= x1 || y0 >= y1) return;
  // Written whole, the store needs no blank fill first.
  if (!whole) MakeStore();
  std::vector<Color32>& to = whole ? pixels_.MakeForOverwrite(PixelCount()) : pixels_.write();
  const std::vector<Color32>& src = from->store().read();
  const std::ptrdiff_t count = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    const auto first =
        src.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(sy + y) *
                                                      static_cast<size_t>(from->width()) +
                                                  static_cast<size_t>(sx + x0));
    std::copy(first, first + count,
              to.begin() + static_cast<std::ptrdiff_t>(Index(destX + x0, destY + y)));
  }
}

void Texture2D::Apply() {
  needsApply_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  const bool alpha = format_ == TextureFormat::RGBA32;
  // Without alpha the encoder leaves the stored alpha out.
  if (pixels_.empty()) return PngEncoder::Encode(GetPixels32(), width(), height(), alpha);
  return PngEncoder::Encode(pixels_.read(), width(), height(), alpha);
}

std::shared_ptr<const Texture2D> Texture2D::Snapshot() const {
  auto copy = Create(width(), height(), format_, false);
  copy->mipmapCount_ = mipmapCount_;
  copy->name = name;
  copy->filterMode = filterMode;
  copy->wrapMode = wrapMode;
  copy->needsApply_ = needsApply_;
  copy->pixels_.Share(pixels_);
  return copy;
}

}  // namespace engine
