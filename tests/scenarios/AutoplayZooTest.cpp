#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/scenarios/AutoplayRuns.h"
#include "tests/sdk/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using app::Autoplay;
using app::AutoplayOptions;
using autoplaytest::ExpectAllWon;
using autoplaytest::kOfflineSettings;
using autoplaytest::MainRun;

int Count(const std::vector<std::string>& lines, const std::string& name) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&name](const std::string& l) {
    return l.ends_with(" " + name);
  }));
}

std::vector<std::string> Photos(const fs::path& album) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(album, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Width and height of a PNG file; zero when it is none.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {0, 0};
  const std::pair<uint32_t, uint32_t> size{image.width, image.height};
  png_image_free(&image);
  return size;
}

// The zoo is the ninth main level: autoplay takes its photos with the panel's buttons, saves
// each, and the photo step ends once; the photos land in the data dir's album. The same seed
// plays the same timeline, and the gallery's clock (the stepped one) names the files alike.
TEST(AutoplayZooTest, TheZooPhotosAreTakenSavedAndTheLevelWon) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);

  const Autoplay::Result a = Autoplay::Run(MainRun(9, 3, first), nullptr);
  ExpectAllWon(a, 9);
  const int captures = Count(a.eventLines, "level_9_capture");
  EXPECT_GE(captures, 1);
  EXPECT_EQ(Count(a.eventLines, "level_9_viewpoint"), 1);
  EXPECT_LE(Count(a.eventLines, "level_9_capture_next"), 1) << "the step ends once";

  const std::vector<std::string> photos = Photos(first.path() / "MyPhotos");
  EXPECT_EQ(static_cast<int>(photos.size()), captures) << "each photo saved";
  for (const std::string& name : photos) {
    EXPECT_TRUE(name.starts_with("MyPhoto_") && name.ends_with(".png")) << name;
    EXPECT_EQ(PngSize(first.path() / "MyPhotos" / name),
              (std::pair<uint32_t, uint32_t>{1080, 1920}))
        << name;
  }

  const Autoplay::Result b = Autoplay::Run(MainRun(9, 3, second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(photos, Photos(second.path() / "MyPhotos"));
}

}  // namespace
