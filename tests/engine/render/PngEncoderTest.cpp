/*
 * Encodes generated images and has libpng decode them, so the encoder is judged by an independent
 * reader and not by stored bytes. An Image supplies a size and a pixel function; the test fills a
 * vector from the bottom row up, encodes it and compares the decoded pixels in the same order. A
 * separate test covers sizes that give no file.
 */
#include "engine/render/PngEncoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace engine {
namespace {

struct Image {
  std::string name;
  int width;
  int height;
  bool alpha;
  // The pixel at (x, y), y from the bottom.
  std::function<Color32(int x, int y)> pixel;
};

void PrintTo(const Image& image, std::ostream* os) {
  *os << image.name;
}

// The seed comes from the position, so neighbouring pixels differ without any shared generator.
// Which channel gets which draw depends on the order the compiler evaluates the arguments in; that
// does no harm, as the test computes a pixel once and compares with that value.
Color32 Noise(int x, int y) {
  std::minstd_rand r(static_cast<uint32_t>(y * 100003 + x + 1));
  return Color32(static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r()),
                 static_cast<uint8_t>(r()));
}

Color32 Flat(int, int) {
  return Color32(12, 200, 7, 255);
}

// The cases pick copies of every length deflate splits awkwardly: a flat image is one copy of
// the row above from its second row on, (1 + 3 width) (height - 1) bytes long.
const Image kImages[] = {
    {"OnePixel", 1, 1, false, Flat},
    {"NoiseRgb", 37, 23, false, Noise},
    {"NoiseRgba", 37, 23, true, Noise},
    {"FlatCopyOf259", 86, 2, false, Flat},
    {"FlatCopyOf260", 43, 3, false, [](int, int) { return Color32(1, 2, 3, 255); }},
    {"FlatCopyOf518", 86, 3, false, Flat},
    {"FlatCopyOf262", 87, 2, false, Flat},
    {"FlatRgbaWithOtherAlphaAbove", 50, 4, true,
     [](int, int y) { return Color32(5, 5, 5, static_cast<uint8_t>(y < 2 ? 255 : 0)); }},
    {"AlphaIgnoredWithoutIt", 50, 4, false,
     [](int x, int) { return Color32(5, 5, 5, static_cast<uint8_t>(x)); }},
    {"StripesAndSteps", 300, 40, false,
     [](int x, int y) {
       // Red takes 0, 100 or 200 in diagonal stripes seven pixels wide: at x + y = 15, 15 / 7 = 2
       // gives 200. Green steps up by one every five rows.
       return Color32(static_cast<uint8_t>((x + y) / 7 % 3 * 100), static_cast<uint8_t>(y / 5), 9,
                      255);
     }},
    // Rows longer than deflate's window: only copies within the row.
    {"WiderThanTheWindow", 11000, 3, false,
     [](int x, int y) { return Color32(static_cast<uint8_t>(x / 1000), 0, 0, y == 1 ? 0 : 255); }},
};

class PngEncoderTest : public ::testing::TestWithParam<Image> {};

// An 86 x 2 flat image repeats 259 bytes, one more than deflate's longest copy of 258, and the
// single byte left over is less than its shortest copy of 3.
TEST_P(PngEncoderTest, LibpngReadsBackEveryPixel) {
  const Image& image = GetParam();
  std::vector<Color32> pixels;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) pixels.push_back(image.pixel(x, y));
  const std::vector<uint8_t> file =
      PngEncoder::Encode(pixels, image.width, image.height, image.alpha);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&png, file.data(), file.size())) << png.message;
  EXPECT_EQ(png.width, static_cast<png_uint_32>(image.width));
  EXPECT_EQ(png.height, static_cast<png_uint_32>(image.height));
  // Has to be read before the next line replaces the file's own format with the one wanted for the
  // output.
  EXPECT_EQ((png.format & PNG_FORMAT_FLAG_ALPHA) != 0, image.alpha);
  png.format = PNG_FORMAT_RGBA;
  // libpng writes straight into this memory, so Color32 must be four bytes in the order r, g, b,
  // a.
  std::vector<Color32> read(pixels.size());
  // A negative stride: the file's first row lands last, as the texture holds it.
  const auto stride = -static_cast<png_int_32>(image.width * 4);
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, read.data(), stride, nullptr)) << png.message;
  png_image_free(&png);
  // A file without alpha decodes as opaque, so the expected pixels are made opaque too.
  if (!image.alpha)
    for (Color32& p : pixels) p.a = 255;
  // Counted, so that a broken image gives one failure and not one per pixel.
  size_t wrong = 0;
  for (size_t i = 0; i < pixels.size(); ++i) wrong += read[i] != pixels[i];
  EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Images, PngEncoderTest, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<Image>& info) {
                           // Becomes part of the test's name, so it must be unique and made of
                           // letters and digits.
                           return info.param.name;
                         });

TEST(PngEncoderSizes, ASizeThatDoesNotMatchThePixelsGivesNoFile) {
  // Five pixels for a 2 x 2 image, which needs four.
  EXPECT_TRUE(PngEncoder::Encode(std::vector<Color32>(5), 2, 2, false).empty());
  // Here the count does match, 0 x 0, yet an image without pixels gives no file either.
  EXPECT_TRUE(PngEncoder::Encode({}, 0, 0, true).empty());
}

}  // namespace
}  // namespace engine
