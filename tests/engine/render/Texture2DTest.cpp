/*
 * Checks a texture's pixels by reading them back through getters, PNG encoding and snapshots. Data
 * flows from a RenderTexture filled by hand, through ReadPixels, into a Texture2D, whose GetPixel
 * and GetPixels32 results are compared with exact colours. ReadPixels is given no source: it reads
 * whichever render texture was last passed to SetActive, so that call has to come first.
 * Complaints are looked up in the log with Debug::Contains, since the calls themselves report no
 * failure here.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/Stepper.h"

namespace engine {
namespace {

// A PNG's pixels read back with libpng, rows from the bottom as textures hold them.
std::vector<Color32> DecodeRgba(const std::vector<uint8_t>& bytes) {
  // libpng's simplified API needs the struct zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Undecodable bytes give an empty vector, so a comparison with the expected pixels fails
  // cleanly.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<Color32> pixels(static_cast<size_t>(image.width) * image.height);
  // A negative stride makes libpng fill the buffer from the bottom up: for a 3 pixel wide image it
  // is -12 components, and the file's last row lands at pixels[0].
  const auto stride = -static_cast<png_int_32>(image.width * 4);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) pixels.clear();
  png_image_free(&image);
  return pixels;
}

class Texture2DTest : public ::testing::Test {
 protected:
  testing::Stepper stepper;
};

TEST_F(Texture2DTest, PngHasTheTopRowFirstAndAlphaOnlyWhenTheFormatHasIt) {
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    Texture2D texture(3, 2, format, false);
    // Half alpha is stored as a byte: 0.5 * 255 = 127.5, which rounds to the 128 expected below.
    texture.SetPixel(0, 0, Color(1, 0, 0, 0.5f));  // bottom left
    texture.SetPixel(2, 1, Color(0, 0, 1, 0.5f));  // top right
    const std::vector<uint8_t> bytes = texture.EncodeToPNG();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    const bool alpha = format == TextureFormat::RGBA32;
    EXPECT_EQ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0, alpha);
    // The file's own format has to be checked before this line, which overwrites it with the
    // layout wanted for decoding. Where the file has no alpha, libpng fills in 255.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // Stride 0 means tightly packed rows from the top, 12 bytes each here, so file order is
    // visible in the buffer.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    const uint8_t a = alpha ? 128 : 255;
    // File row 0 is the texture's top row (y = 1): its last pixel is the blue one.
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + 8, rgba.begin() + 12)),
              (std::vector<uint8_t>{0, 0, 255, a}));
    // Bytes 12 to 15 are the first pixel of file row 1, the texture's bottom left.
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + 12, rgba.begin() + 16)),
              (std::vector<uint8_t>{255, 0, 0, a}));
  }
}

TEST_F(Texture2DTest, ReadPixelsCopiesFromTheActiveRenderTextureAtOffsets) {
  auto source = RenderTexture::Create(4, 4);
  source->Create();
  // Each pixel encodes its own position, red as 10 * x and green as 10 * y, so a wrong offset
  // shows which source pixel was taken.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      source->pixels()[static_cast<size_t>(y * 4 + x)] =
          Color32(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 0, 255);
  RenderTexture::SetActive(source);

  Texture2D texture(4, 4);
  // The 2x2 block at source (1, 2) goes to (0, 1). Source (1, 2) arrives at (0, 1) as 10, 20, and
  // source (2, 3) arrives at (1, 2) as 20, 30.
  texture.ReadPixels(Rect(1, 2, 2, 2), 0, 1);
  EXPECT_TRUE(texture.needsApply());
  EXPECT_EQ(Color32(texture.GetPixel(0, 1)), Color32(10, 20, 0, 255));
  EXPECT_EQ(Color32(texture.GetPixel(1, 2)), Color32(20, 30, 0, 255));
  EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(0, 0, 0, 0)) << "left as it was";
  texture.Apply();
  EXPECT_FALSE(texture.needsApply());

  // The block would span 3 to 6 on both axes of a 4x4 source, so just source pixel (3, 3) exists;
  // it lands at (0, 0).
  texture.ReadPixels(Rect(3, 3, 4, 4), 0, 0);
  EXPECT_TRUE(Debug::Contains("reaches outside the images"));
  EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(30, 30, 0, 255)) << "the overlap is read";
}

TEST_F(Texture2DTest, ANewTextureIsBlankUntilWrittenAndAWholeReadReplacesEveryPixel) {
  auto source = RenderTexture::Create(3, 2);
  source->Create();
  // Alpha 100 differs from both blank alphas and from 255, so the check can tell a copied alpha
  // from a filled one.
  for (size_t i = 0; i < source->pixels().size(); ++i)
    source->pixels()[i] = Color32(static_cast<uint8_t>(10 * i), 7, 9, 100);
  RenderTexture::SetActive(source);
  // One format with the colour its unwritten pixels read as and the alpha a read from the source
  // ends up with.
  struct Case {
    TextureFormat format;
    Color32 blank;
    uint8_t readAlpha;
  };
  const Case cases[] = {{TextureFormat::RGBA32, Color32(0, 0, 0, 0), 100},
                        {TextureFormat::RGB24, Color32(0, 0, 0, 255), 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format == TextureFormat::RGB24 ? "RGB24" : "RGBA32");
    Texture2D texture(3, 2, c.format, false);
    EXPECT_EQ(Color32(texture.GetPixel(2, 1)), c.blank);
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(6, c.blank));
    EXPECT_EQ(DecodeRgba(texture.EncodeToPNG()), std::vector<Color32>(6, c.blank));

    Texture2D one(3, 2, c.format, false);
    one.SetPixel(1, 0, Color::white());
    std::vector<Color32> expected(6, c.blank);
    // Pixels are stored row by row from the bottom, so (1, 0) is index 0 * 3 + 1.
    expected[1] = Color32(255, 255, 255, 255);
    EXPECT_EQ(one.GetPixels32(), expected) << "one pixel set, the rest still blank";

    // The whole read must give the same result on a texture never written and on one that already
    // has a pixel set.
    for (Texture2D* t : {&texture, &one}) {
      t->ReadPixels(Rect(0, 0, 3, 2), 0, 0);
      std::vector<Color32> read = source->pixels();
      for (Color32& p : read) p.a = c.readAlpha;
      EXPECT_EQ(t->GetPixels32(), read);
    }
  }
}

// A whole read shares the render texture's store; each side's later writes stay its own, and
// the store is not handed to the next render texture while the texture still reads it.
TEST_F(Texture2DTest, AWholeReadKeepsItsPixelsWhateverTheRenderTextureDoesNext) {
  const Color32 painted(10, 20, 30, 255);
  const Color32 other(200, 100, 50, 255);
  struct Case {
    const char* name;
    // Takes the pointer by reference so that a case can put another render texture in its place. A
    // plain function pointer also lets the test ask below which case is running.
    void (*next)(std::shared_ptr<RenderTexture>& source, Color32 colour);
  };
  const Case cases[] = {
      {"written", [](std::shared_ptr<RenderTexture>& source,
                     Color32 colour) { source->pixels()[4] = colour; }},
      {"made for overwrite",
       [](std::shared_ptr<RenderTexture>& source, Color32 colour) {
         source->CreateForOverwrite();
         for (Color32& p : source->pixels()) p = colour;
       }},
      {"released, its size taken again",
       [](std::shared_ptr<RenderTexture>& source, Color32 colour) {
         // Releasing first and then creating one of equal size gives the old store a chance to be
         // reused while the texture still reads it.
         source->Release();
         source = RenderTexture::Create(3, 2);
         source->CreateForOverwrite();
         for (Color32& p : source->pixels()) p = colour;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = RenderTexture::Create(3, 2);
    source->Create();
    for (Color32& p : source->pixels()) p = painted;
    RenderTexture::SetActive(source);
    Texture2D texture(3, 2, TextureFormat::RGBA32, false);
    texture.ReadPixels(Rect(0, 0, 3, 2), 0, 0);
    // Taken after the read and before either side writes, so neither the render texture's changes
    // nor the white pixel below may show in it.
    const std::shared_ptr<const Texture2D> snapshot = texture.Snapshot();

    c.next(source, other);
    EXPECT_EQ(source->GetPixel(1, 1), other);
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(6, painted));
    texture.SetPixel(0, 0, Color::white());
    // The first case wrote index 4, which is (1, 1), and left (0, 0) painted; the others filled
    // the whole image. In no case may the texture's white pixel appear here.
    EXPECT_EQ(source->GetPixel(0, 0), c.next == cases[0].next ? painted : other);
    EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(255, 255, 255, 255));
    EXPECT_EQ(snapshot->GetPixels32(), std::vector<Color32>(6, painted))
        << "the snapshot keeps the pixels it was taken with";
    RenderTexture::SetActive(nullptr);
  }
}

TEST_F(Texture2DTest, GetPixelOutsideFollowsTheWrapMode) {
  Texture2D texture(4, 1);
  // Each column has its own red value, so equal colours mean the same column was read.
  for (int x = 0; x < 4; ++x) texture.SetPixel(x, 0, Color(x * 0.2f, 0, 0, 1));
  struct Case {
    TextureWrapMode mode;
    int x;
    int readsColumn;
  };
  // With width 4, Repeat takes 5 to 5 - 4 = 1 and -1 to 3. Mirror repeats the edge column: -1
  // reads 0, and 5 reads 7 - 5 = 2.
  const Case cases[] = {
      {TextureWrapMode::Repeat, -1, 3}, {TextureWrapMode::Repeat, 5, 1},
      {TextureWrapMode::Clamp, -1, 0},  {TextureWrapMode::Clamp, 9, 3},
      {TextureWrapMode::Mirror, -1, 0}, {TextureWrapMode::Mirror, 5, 2},
  };
  for (const Case& c : cases) {
    texture.wrapMode = c.mode;
    EXPECT_EQ(texture.GetPixel(c.x, 0), texture.GetPixel(c.readsColumn, 0))
        << "x " << c.x << " mode " << static_cast<int>(c.mode);
  }
}

TEST_F(Texture2DTest, BadInputIsWarnedAboutAndLeavesTheImage) {
  // Both a zero and a negative size become 1, and the warning quotes the size asked for.
  Texture2D empty(0, -3);
  EXPECT_EQ(empty.width(), 1);
  EXPECT_EQ(empty.height(), 1);
  EXPECT_TRUE(Debug::Contains("Texture2D: size 0x-3"));

  Texture2D texture(2, 2, TextureFormat::RGB24);
  // The levels are 2x2 and 1x1.
  EXPECT_EQ(texture.mipmapCount(), 2);
  // One pixel for an image of four is refused whole, not written as far as it goes.
  texture.SetPixels32({Color32(1, 2, 3, 4)});
  EXPECT_TRUE(Debug::Contains("SetPixels32 got 1 pixels"));
  // A write outside the image is dropped, unlike a read, which wraps; nothing changed, so no Apply
  // is due.
  texture.SetPixel(5, 5, Color::red());
  EXPECT_FALSE(texture.needsApply());
  EXPECT_EQ(texture.GetPixel(1, 1), Color::black()) << "RGB24 reads alpha 1";
}

}  // namespace
}  // namespace engine
