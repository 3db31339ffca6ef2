/*
 * Checks the shared pool of spare pixel stores: preparing an image size fills it to its limit,
 * making a store of that pixel count takes one out, and dropping empties it. The pool is static,
 * so each count depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/PixelStore.h"
#include "engine/render/RenderTexture.h"

namespace {

using engine::PixelStore;

class PixelStoreThreadsTest : public ::testing::Test {
 protected:
  // Spares outlive a test, so leftovers would upset the exact counts below.
  void SetUp() override { PixelStore::DropSpares(); }
  void TearDown() override { PixelStore::DropSpares(); }
};

// Stores readied on the worker are the ones the next images of their size take, and no more
// are made than the spares may hold.
TEST_F(PixelStoreThreadsTest, PreparedStoresServeTheNextImagesOfTheirSize) {
  // Must equal Prepare's width times height, 2,073,600 pixels, for a spare to fit.
  constexpr size_t kPhoto = size_t{1080} * 1920;
  engine::RenderTexture::Prepare(1080, 1920);
  EXPECT_EQ(PixelStore::SpareCount(), PixelStore::kSpares);
  engine::RenderTexture::Prepare(1080, 1920);
  EXPECT_EQ(PixelStore::SpareCount(), PixelStore::kSpares) << "the spares were full already";

  PixelStore image;
  EXPECT_EQ(image.MakeForOverwrite(kPhoto).size(), kPhoto);
  EXPECT_EQ(PixelStore::SpareCount(), PixelStore::kSpares - 1);
  PixelStore other;
  other.MakeFilled(kPhoto, {1, 2, 3, 4});
  EXPECT_EQ(PixelStore::SpareCount(), PixelStore::kSpares - 2);
  // The last pixel shows that the fill reached the end.
  EXPECT_EQ(other.read().back(), (engine::Color32{1, 2, 3, 4})) << "a spare is filled as asked";

  image.Release();
  engine::RenderTexture::Prepare(1080, 1920);
  EXPECT_EQ(PixelStore::SpareCount(), PixelStore::kSpares) << "topped up, not doubled";
}

TEST_F(PixelStoreThreadsTest, SizesThatAreNoImagePrepareNothingAndAResetDropsWhatIsPrepared) {
  engine::RenderTexture::Prepare(0, 1920);
  // Converted to size_t, -1 would wrap to a huge count.
  engine::RenderTexture::Prepare(1080, -1);
  PixelStore::PrepareSpares(0);
  EXPECT_EQ(PixelStore::SpareCount(), 0u);

  PixelStore::PrepareSpares(64);
  PixelStore::DropSpares();
  EXPECT_EQ(PixelStore::SpareCount(), 0u) << "the reset waits for the worker and drops its stores";
}

}  // namespace
