#pragma once

#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// What images have in common: a size in pixels and how they are sampled.
class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 protected:
  // A size below 1 is warned about and taken as 1.
  Texture(int width, int height, const char* kind);

 private:
  int width_;
  int height_;
};

}  // namespace engine
