#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/PixelStore.h"
#include "engine/render/Texture.h"

namespace engine {

// An image that cameras render into: RGBA bytes, row 0 at the bottom.
class RenderTexture : public Texture {
 public:
  // depth: bits of the depth buffer the caller asked for (0, 16, 24 or 32); kept as asked.
  RenderTexture(int width, int height, int depth = 24);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24);
  // Readies stores for images of this size off the main thread, ahead of the renders that need
  // them (see PixelStore::PrepareSpares). Sizes that are not an image prepare nothing.
  static void Prepare(int width, int height);

  int depth() const { return depth_; }

  // The pixel store is made on demand (a render makes it), clear, and given up by Release.
  void Create();
  // As Create, for a caller about to write every pixel: a store taken back from an earlier
  // Release keeps what it held until then, and one a texture shares is not copied.
  void CreateForOverwrite();
  // The store goes aside for the next image of its size (see PixelStore).
  void Release();
  bool IsCreated() const { return !pixels_.empty(); }

  // Clear (0, 0, 0, 0) outside the image or before it is created.
  Color32 GetPixel(int x, int y) const;
  // Row by row from the bottom; empty when released. The writable one is the texture's own
  // (a store shared with a texture that read it is copied first), good until the next read.
  std::vector<Color32>& pixels() { return pixels_.write(); }
  const std::vector<Color32>& pixels() const { return pixels_.read(); }
  // For a texture that reads the whole image.
  const PixelStore& store() const { return pixels_; }

  // The texture that reads of pixels (Texture2D::ReadPixels) come from; none means the screen.
  static std::shared_ptr<RenderTexture> active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);
  // What cameras without a target texture draw into: the screen, sized as the screen is now.
  static std::shared_ptr<RenderTexture> backBuffer();

 private:
  size_t PixelCount() const;

  int depth_;
  PixelStore pixels_;
};

}  // namespace engine
