#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// Writes 8-bit RGB or RGBA PNG files, made for our flat-shaded renders: the pixel data goes in
// one fixed-code deflate block whose only copies repeat the pixel before or the row above. That
// finds the long runs such pictures are made of without a general match search, which costs a
// photo several times the time of everything else it takes.
class PngEncoder {
 public:
  // `pixels` holds width × height pixels row by row from the bottom; the file has the top row
  // first. Without alpha the pixels' alpha is left out.
  static std::vector<uint8_t> Encode(const std::vector<Color32>& pixels, int width, int height,
                                     bool alpha);
};

}  // namespace engine
