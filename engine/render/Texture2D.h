#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/PixelStore.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// An image held in memory: row 0 is the bottom row. RGB24 keeps no alpha (reads give 1).
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipChain = true);
  static std::shared_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = true);

  TextureFormat format() const { return format_; }
  int mipmapCount() const { return mipmapCount_; }

  // Coordinates outside the image follow wrapMode.
  Color GetPixel(int x, int y) const;
  // Outside the image: ignored.
  void SetPixel(int x, int y, Color color);
  std::vector<Color32> GetPixels32() const;
  // Needs exactly width × height pixels, else it is warned about and ignored.
  void SetPixels32(const std::vector<Color32>& pixels);

  // Copies the rectangle `source` (pixels, from the bottom left) of the active render texture
  // (the screen when none is active) to (destX, destY) here. What falls outside either image
  // is left out, with a warning. A read of a whole render texture of this size shares its
  // store rather than copying it (see PixelStore).
  void ReadPixels(const Rect& source, int destX, int destY);
  // Hands the pixels written since the last Apply to the renderer.
  void Apply();
  bool needsApply() const { return needsApply_; }

  // The image as a PNG file (RGB or RGBA as the format), top row first.
  std::vector<uint8_t> EncodeToPNG() const;

  // The image as it is now, sharing this one's pixels (nothing is copied; a later write here
  // gets a store of its own). Made and let go on the main thread; as nothing writes to it, its
  // const reads (EncodeToPNG) may run on another thread meanwhile.
  std::shared_ptr<const Texture2D> Snapshot() const;

 private:
  size_t Index(int x, int y) const;
  Color32 Stored(Color32 c) const;
  size_t PixelCount() const;
  // What every pixel is before the first write: clear, with full alpha in RGB24.
  Color32 Blank() const { return Stored(Color32{}); }
  void MakeStore();

  TextureFormat format_;
  int mipmapCount_;
  // Empty until the first write (a photo's ReadPixels writes it whole): every pixel is blank.
  // In RGB24 the stored alpha means nothing (a shared render's store keeps its own): reads give
  // full alpha.
  PixelStore pixels_;
  bool needsApply_ = false;
};

}  // namespace engine
