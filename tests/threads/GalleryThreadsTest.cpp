/*
 * Checks that images saved to the gallery on a worker hold the pixels of the moment of the call,
 * although the main thread goes on changing, dropping and reusing the same stores. Each round
 * encodes the expected bytes first, starts the save and then overwrites everything; the files are
 * compared after the reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Player.h"
#include "engine/testing/Stepper.h"
#include "packages/gallery/Gallery.h"
#include "tests/sdk/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::RenderTexture;
using engine::Texture2D;
using gallery::Gallery;

std::vector<uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Saves under a name already taken get a number: the first is shot.png, the second "shot (1).png".
std::string Shot(int n) {
  return n == 0 ? "shot.png" : "shot (" + std::to_string(n) + ").png";
}

// The worker encodes textures that share their pixels with a render texture, while the main
// thread goes on writing both, lets the textures go and reuses their stores.
TEST(GalleryThreadsTest, SavesOnTheWorkerSeeNothingTheMainThreadWritesMeanwhile) {
  engine::testing::Stepper stepper{0.02};
  sdk::testing::TempDataDir dataDir;
  constexpr int kShots = 6;
  auto target = RenderTexture::Create(320, 240);
  target->Create();
  RenderTexture::SetActive(target);
  std::vector<std::vector<uint8_t>> expected;
  int saved = 0;
  for (int i = 0; i < kShots; ++i) {
    // The colours depend on i, so an image that picked up another round's pixels differs from its
    // expected bytes.
    for (size_t p = 0; p < target->pixels().size(); ++p)
      target->pixels()[p] = Color32(static_cast<uint8_t>(p / 320 + i), static_cast<uint8_t>(i),
                                    static_cast<uint8_t>(p % 7), 255);
    {
      Texture2D shot(320, 240, engine::TextureFormat::RGB24, false);
      shot.ReadPixels(engine::Rect(0, 0, 320, 240), 0, 0);
      expected.push_back(shot.EncodeToPNG());
      Gallery::SaveImageToGallery(shot, "MyPhotos", "shot.png",
                                  [&saved](const Gallery::Result& r) { saved += r.success; });
      // Written while the worker may still be encoding; row 100 would turn white in the file if
      // the save read the live pixels.
      for (int x = 0; x < 320; ++x) shot.SetPixel(x, 100, engine::Color::white());
      target->pixels()[5] = Color32(1, 2, 3, 255);
    }
    // Gives the store up and takes one again without clearing it, so memory still needed by a save
    // would be reused.
    target->Release();
    target->CreateForOverwrite();
    stepper.Step();
  }
  RenderTexture::SetActive(nullptr);
  // All saves must be finished and counted when this returns, so the files can be read without a
  // further wait.
  engine::Player::ResetEngine();
  EXPECT_EQ(saved, kShots);
  for (int i = 0; i < kShots; ++i)
    EXPECT_EQ(ReadFile(dataDir.path() / "MyPhotos" / Shot(i)), expected[static_cast<size_t>(i)])
        << Shot(i);
}

}  // namespace
