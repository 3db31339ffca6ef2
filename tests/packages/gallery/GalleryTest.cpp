#include "packages/gallery/Gallery.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Player.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"

namespace gallery {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields an empty vector, so a missing save shows up as a byte
  // mismatch, not as an exception.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A valid PNG whose single pixel carries `shade`, so files can be told apart.
std::vector<uint8_t> Png(float shade) {
  engine::Texture2D texture(1, 1);
  texture.SetPixel(0, 0, engine::Color(shade, shade, shade, 1));
  return texture.EncodeToPNG();
}

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cockpit-gallery-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X characters in place, so
    // pattern must be a writable string and is read afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    engine::Paths::SetDataDir(dataDir);
  }
  void TearDown() override {
    // The override goes first, so the engine no longer points at the folder when it is deleted.
    engine::Paths::ResetDataDir();
    fs::remove_all(dataDir);
  }

  // Saves and hands back what the callback reported.
  Gallery::Result Save(const std::vector<uint8_t>& png, const std::string& album,
                       const std::string& file) {
    Gallery::Result got;
    int calls = 0;
    Gallery::SaveImageToGallery(png, album, file, [&](const Gallery::Result& r) {
      got = r;
      ++calls;
    });
    Gallery::WaitForSaves();
    EXPECT_EQ(calls, 1);
    return got;
  }

  engine::testing::Stepper stepper;
  fs::path dataDir;
};

TEST_F(GalleryTest, SavesInTheAlbumUnderTheDataDir) {
  const auto png = Png(0.5f);
  const Gallery::Result r = Save(png, "MyPhotos", "MyPhoto_20261226_101500.png");
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.path, dataDir / "MyPhotos" / "MyPhoto_20261226_101500.png");
  EXPECT_EQ(ReadFile(r.path), png);
}

TEST_F(GalleryTest, SameNameTwiceKeepsBothFiles) {
  const auto first = Png(0.2f);
  const auto second = Png(0.8f);
  const Gallery::Result a = Save(first, "MyPhotos", "MyPhoto_20261226_101500.png");
  const Gallery::Result b = Save(second, "MyPhotos", "MyPhoto_20261226_101500.png");
  const Gallery::Result c = Save(second, "MyPhotos", "MyPhoto_20261226_101500.png");
  // The paths below mean something only for successful saves, so a failure stops the test here.
  ASSERT_TRUE(a.success && b.success && c.success);
  // The counter goes before the extension and starts at 1, so the file is still a .png. The third
  // save finds both earlier names taken and gets 2.
  EXPECT_EQ(b.path.filename(), "MyPhoto_20261226_101500 (1).png");
  EXPECT_EQ(c.path.filename(), "MyPhoto_20261226_101500 (2).png");
  EXPECT_EQ(ReadFile(a.path), first);
  EXPECT_EQ(ReadFile(b.path), second);
}

TEST_F(GalleryTest, NamesCannotLeaveTheirAlbum) {
  struct Case {
    std::string album;
    std::string file;
    std::string savedAlbum;
    std::string savedFile;
  };
  // Separators and reserved characters become underscores, then dots at the ends go.
  // "../../../etc/passwd" turns into ".._.._.._etc_passwd" and loses its two leading dots. A name
  // with nothing left, such as "..", falls back to "Pictures" for the album or "Image.png" for the
  // file.
  const std::vector<Case> cases = {
      {"MyPhotos", "../MyPhoto.png", "MyPhotos", "_MyPhoto.png"},
      {"MyPhotos", "../../../etc/passwd", "MyPhotos", "_.._.._etc_passwd"},
      {"../../outside", "a/b\\c.png", "_.._outside", "a_b_c.png"},
      {"..", "..", "Pictures", "Image.png"},
      {"/abs", "", "_abs", "Image.png"},
      {"My:Photos", "Photo?.png.", "My_Photos", "Photo_.png"},
  };
  for (const Case& c : cases) {
    const Gallery::Result r = Save(Png(0.1f), c.album, c.file);
    ASSERT_TRUE(r.success) << c.album << " / " << c.file << ": " << r.error;
    EXPECT_EQ(r.path, dataDir / c.savedAlbum / c.savedFile) << c.album << " / " << c.file;
    // Two levels up from the file must be the data directory itself. Both sides are made
    // canonical, so a temporary folder reached through a symbolic link still compares equal.
    EXPECT_EQ(fs::weakly_canonical(r.path).parent_path().parent_path(),
              fs::weakly_canonical(dataDir));
  }
}

TEST_F(GalleryTest, TextureIsSavedAsADecodablePng) {
  engine::Texture2D photo(2, 3, engine::TextureFormat::RGB24, false);
  photo.SetPixel(1, 2, engine::Color::red());
  Gallery::Result got;
  Gallery::SaveImageToGallery(photo, "MyPhotos", "MyPhoto.png",
                              [&](const Gallery::Result& r) { got = r; });
  Gallery::WaitForSaves();
  ASSERT_TRUE(got.success);
  const std::vector<uint8_t> bytes = ReadFile(got.path);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 3u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb[3], 255) << "the top right pixel comes first in its row";
}

TEST_F(GalleryTest, FailuresAreReportedAndWriteNothing) {
  const Gallery::Result notPng = Save({'n', 'o', 't'}, "MyPhotos", "x.png");
  EXPECT_FALSE(notPng.success);
  EXPECT_NE(notPng.error.find("not a PNG"), std::string::npos);
  EXPECT_FALSE(fs::exists(dataDir / "MyPhotos"));

  std::ofstream(dataDir / "Blocked") << "a file where the album should be";
  const Gallery::Result blocked = Save(Png(0.3f), "Blocked", "x.png");
  EXPECT_FALSE(blocked.success);
  EXPECT_TRUE(engine::Debug::Contains("Gallery: cannot create the album"));

  Gallery::SaveImageToGallery(Png(0.3f), "MyPhotos", "quiet.png");
  Gallery::WaitForSaves();
  EXPECT_TRUE(fs::exists(dataDir / "MyPhotos" / "quiet.png")) << "no callback is fine";
}

TEST_F(GalleryTest, ReportsComeInOrderAtTheFirstFrameEndTheirTimeIsUp) {
  // Saves a and b asked for in the same frame, c a second later; b fails.
  std::ofstream(dataDir / "Blocked") << "a file where the album should be";
  struct Report {
    std::string name;
    bool success;
    float at;  // the unscaled time of the frame it came in
  };
  std::vector<Report> reports;
  auto note = [&reports](const std::string& name) {
    return [&reports, name](const Gallery::Result& r) {
      reports.push_back({name, r.success, engine::Time::unscaledTime()});
    };
  };
  stepper.Step();
  const float first = engine::Time::unscaledTime();
  Gallery::SaveImageToGallery(Png(0.1f), "MyPhotos", "a.png", note("a"));
  Gallery::SaveImageToGallery(Png(0.2f), "Blocked", "b.png", note("b"));
  stepper.StepFor(1.0);
  const float second = engine::Time::unscaledTime();
  Gallery::SaveImageToGallery(Png(0.3f), "MyPhotos", "c.png", note("c"));
  stepper.StepFor(Gallery::kReportSeconds + 1.0);

  ASSERT_EQ(reports.size(), 3u);
  const float asked[] = {first, first, second};
  const float frame = static_cast<float>(stepper.frameTime());
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(reports[i].name);
    EXPECT_EQ(reports[i].name, std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(reports[i].success, i != 1);
    EXPECT_GE(reports[i].at, asked[i] + Gallery::kReportSeconds);
    EXPECT_LT(reports[i].at - frame, asked[i] + Gallery::kReportSeconds + 1e-4f)
        << "not a frame later than due";
  }
  EXPECT_TRUE(engine::Debug::Contains("Gallery: cannot create the album"));
  EXPECT_EQ(ReadFile(dataDir / "MyPhotos" / "c.png"), Png(0.3f));
}

TEST_F(GalleryTest, ATextureSavesAsItWasWhenAskedThoughWrittenRightAfter) {
  engine::Texture2D photo(64, 48, engine::TextureFormat::RGB24, false);
  photo.SetPixel(5, 5, engine::Color::red());
  const std::vector<uint8_t> asked = photo.EncodeToPNG();
  Gallery::Result got;
  Gallery::SaveImageToGallery(photo, "MyPhotos", "MyPhoto.png",
                              [&](const Gallery::Result& r) { got = r; });
  for (int x = 0; x < 64; ++x) photo.SetPixel(x, 5, engine::Color::blue());
  Gallery::WaitForSaves();
  ASSERT_TRUE(got.success) << got.error;
  EXPECT_EQ(ReadFile(got.path), asked);
  EXPECT_EQ(engine::Color32(photo.GetPixel(5, 5)), engine::Color32(engine::Color::blue()))
      << "the texture has its own write";
}

// As the app ends or a test tears the engine down: the file is whole and the save reported.
TEST_F(GalleryTest, ASaveUnderWayAtAResetIsWrittenWholeAndReported) {
  engine::Texture2D photo(1080, 1920, engine::TextureFormat::RGB24, false);
  for (int y = 0; y < 1920; y += 3) photo.SetPixel(y % 1080, y, engine::Color::green());
  const std::vector<uint8_t> expected = photo.EncodeToPNG();
  int reports = 0;
  Gallery::Result got;
  Gallery::SaveImageToGallery(photo, "MyPhotos", "Quit.png", [&](const Gallery::Result& r) {
    got = r;
    ++reports;
  });
  Gallery::SaveImageToGallery(Png(0.4f), "MyPhotos", "Quit.png");
  engine::Player::ResetEngine();
  EXPECT_EQ(reports, 1);
  ASSERT_TRUE(got.success) << got.error;
  EXPECT_EQ(ReadFile(dataDir / "MyPhotos" / "Quit.png"), expected);
  EXPECT_EQ(ReadFile(dataDir / "MyPhotos" / "Quit (1).png"), Png(0.4f)) << "in the order asked";
  Gallery::WaitForSaves();
  EXPECT_EQ(reports, 1) << "reported once";
}

}  // namespace
}  // namespace gallery
