#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace engine {

// An image that cameras render into: RGBA bytes, row 0 at the bottom.
class RenderTexture : public Texture {
 public:
  // depth: bits of the depth buffer the caller asked for (0, 16, 24 or 32); kept as asked.
  RenderTexture(int width, int height, int depth = 24);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24);

  int depth() const { return depth_; }

  // The pixel store is made on demand (a render makes it), clear, and given up by Release.
  void Create();
  // As Create, for a caller about to write every pixel: a store taken back from an earlier
  // Release keeps what it held until then.
  void CreateForOverwrite();
  // One store given up stays aside for the next texture of its size, so that a photo a time
  // does not map, fault in and zero megabytes each time.
  void Release();
  bool IsCreated() const { return !pixels_.empty(); }

  // Clear (0, 0, 0, 0) outside the image or before it is created.
  Color32 GetPixel(int x, int y) const;
  // Row by row from the bottom; empty when released.
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }

  // The texture that reads of pixels (Texture2D::ReadPixels) come from; none means the screen.
  static std::shared_ptr<RenderTexture> active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);
  // What cameras without a target texture draw into: the screen, sized as the screen is now.
  static std::shared_ptr<RenderTexture> backBuffer();

 private:
  // The store set aside by the last Release, when it has this texture's size.
  bool TakeSpare();

  int depth_;
  std::vector<Color32> pixels_;
};

}  // namespace engine
