/*
 * Takes photos with a real camera of two coloured boxes and follows them through the thumbnail,
 * the strip and the PNG file in a temporary album. It also pins down how the photo step ends: by a
 * skip, by the third save or by a delayed automatic skip, and once only. A capture needs a press
 * and then a frame, since the picture is taken at the frame's end. Endings are seen in the
 * analytics events, the tutorial's hint counter and the driving controls.
 */
#include "game/Scripts/PhotoCapture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "content/tables/ClipTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/Stepper.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/Tutorial.h"
#include "packages/gallery/Gallery.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/sdk/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

// Channels of exactly 0 or 1 become 0 or 255 without rounding, so pixels can be compared for
// equality.
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
// Gives the file name stamp 20260315_093005. Tests that step less than a second still get it.
const engine::LocalDateTime kMorning{2026, 3, 15, 9, 30, 5, 0};

// A file that cannot be opened gives an empty vector rather than an error, so callers compare the
// contents with something non-empty.
std::vector<uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A width and height of 0 mean that decoding failed. Row 0 is the top of the picture, the opposite
// of the engine's textures.
struct Decoded {
  uint32_t width = 0;
  uint32_t height = 0;
  bool alpha = false;
  std::vector<uint8_t> rgb;  // rows as the file has them
  // Pixels are packed, three bytes each with no row padding: in a picture 1080 wide, x 2 in row 1
  // starts at (1080 + 2) * 3 = 3246. Neither coordinate is checked, so both must lie inside the
  // picture.
  engine::Color32 At(uint32_t x, uint32_t row) const {
    const size_t i = (static_cast<size_t>(row) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
  }
};

// Uses libpng's simplified reader. Width and height are filled in last, so a failure at either
// step returns a result of size 0.
Decoded DecodePng(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadFile(file);
  Decoded out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  // Has to be read before the next line, which replaces the file's own format with the one wanted
  // for the output.
  out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format just set: 1080 x 1920 x 3 is 6220800 bytes. The stride of 0
  // passed below means tightly packed rows, as At expects.
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code error;
  // The error_code overloads make a missing album an empty list instead of an exception.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
    files.push_back(it->path().filename());
  // Directory order is unspecified, so the names are sorted to make comparisons stable.
  std::sort(files.begin(), files.end());
  return files;
}

// Whole names are compared, so level_9_capture does not also count level_9_capture_next.
int CountEvents(const std::string& event) {
  int n = 0;
  for (const auto& logged : gameplaytest::LoggedEvents())
    if (logged == event) ++n;
  return n;
}

// The photo panel as the zoo level has it, looking at a red box up on the left and a green one
// down on the right, without the gameplay scene around it.
class PhotoCaptureTest : public ::testing::Test {
 protected:
  // Level 9 is where the level_9 prefix of the expected events comes from. The clock is set before
  // any frame runs, so the file names start from kMorning. The last step gives the components
  // their first frame before the test body begins.
  void SetUp() override {
    engine::PlayerPrefs::SetInt("ClassicLevel", 9);
    stepper.clock().SetLocalStart(kMorning);
    GameObject::Create("Services").AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    auto& audioObject = GameObject::Create("AudioManager");
    audio = &audioObject.AddComponent<AudioManager>();
    audio->audio_Clips = content::ClipTable();
    sfx = &audioObject.AddComponent<engine::AudioSource>();
    audio->m_sfxAudioSource = sfx;
    GameObject::Create("PickAndDropActivity").AddComponent<PickAndDropActivity>();
    hints = &GameObject::Create("Tutorial").AddComponent<Tutorial>();
    BuildView();
    BuildPanel();
    stepper.Step();
  }

  // The camera is at height 1, so the boxes sit 3 left and 3 up, and 3 right and 3 down, of its
  // axis. A picture mirrored in one direction would put neither box where it is expected. The
  // camera is disabled so that it draws only when a photo is taken.
  void BuildView() {
    auto& cameraObject = GameObject::Create("CaptureCamera");
    cameraObject.transform().SetPosition({0.0f, 1.0f, 0.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    Box("RedBox", {-3.0f, 4.0f, 10.0f}, kRed);
    Box("GreenBox", {3.0f, -2.0f, 10.0f}, kGreen);
  }

  static void Box(const std::string& name, Vector3 at, engine::Color color) {
    auto& box = GameObject::Create(name);
    box.transform().SetPosition(at);
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.localBounds = engine::Bounds(Vector3::zero(), {2.0f, 2.0f, 1.0f});
    renderer.sharedMaterial = engine::Material::Create(name, color);
  }

  void BuildPanel() {
    // PhotoCapture is handed the tween on PopUpPhoto and not the pop-up itself, which is two
    // levels above it and starts hidden.
    panel = &GameObject::Create("PhotoPanel");
    popUp = &GameObject::Create("PhotoPopUp", &panel->transform());
    popUp->SetActive(false);
    auto& frame = GameObject::Create("PopUpFrame", &popUp->transform());
    auto& pop = GameObject::Create("PopUpPhoto", &frame.transform());
    auto& entry = pop.AddComponent<tween::TweenComponent>();
    entry.kind = tween::TweenComponent::Kind::Scale;
    entry.autoPlay = false;
    entry.useFrom = true;
    entry.from = {0.5f, 0.5f, 0.5f};
    entry.to = {1.0f, 1.0f, 1.0f};
    entry.duration = 0.3f;
    hideDuringCapture = &GameObject::Create("PhotoButtons", &panel->transform());
    // Has no parent, so it outlives the panel and can still be checked after the panel is
    // destroyed. It starts off because showing the controls is one of the signs that the step
    // ended.
    controls = &GameObject::Create("DrivingControls");
    controls->SetActive(false);

    // A child of the panel, so destroying the panel also takes the component and tests what
    // happens to its pending work.
    auto& photoObject = GameObject::Create("PhotoCapture", &panel->transform());
    photo = &photoObject.AddComponent<PhotoCapture>();
    photo->captureCamera = camera;
    photo->photoThumbnailDisplay =
        &GameObject::Create("Thumbnail", &panel->transform()).AddComponent<engine::RawImage>();
    photo->uiToHideDuringCapture = hideDuringCapture;
    photo->hideControlUI_Zoo = {controls};
    // Three places, 0 to 2, all hidden. The photo counter picks the place, so a counter of 3 is
    // already past the end.
    for (int i = 0; i < 3; ++i) {
      auto& slot = GameObject::Create("Strip" + std::to_string(i), &panel->transform());
      photo->photoShow.emplace_back(&slot.AddComponent<engine::RawImage>());
      slot.SetActive(false);
    }
    photo->photoPanel_Pop = &entry;
    photo->showPhoto_Panel = panel;
  }

  // Small photos where the picture itself is not what is tested.
  void SmallPhotos() {
    // Both sides are a twentieth of 1080 x 1920: the shape stays the same with 400 times fewer
    // pixels to draw and encode.
    photo->captureWidth = 54;
    photo->captureHeight = 96;
  }

  // A tap on the capture button and the frame it lands in.
  void Capture() {
    // The press alone takes no picture; without the step a following save would have no new photo.
    photo->CapturePhoto();
    stepper.Step();
  }

  fs::path Album() const { return dataDir.path() / "MyPhotos"; }
  // Each closing of the zoo view moves the hint on by one line.
  int ZooClosings() const {
    // The logged line would mean the zoo view was closed again after its step had ended, which the
    // counter alone might not show.
    EXPECT_FALSE(engine::Debug::Contains("the zoo step has already ended"));
    return hints->dialougeCounter;
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
  sdk::testing::TempDataDir dataDir;
  AudioManager* audio = nullptr;
  Tutorial* hints = nullptr;
  engine::AudioSource* sfx = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* panel = nullptr;
  GameObject* popUp = nullptr;
  GameObject* hideDuringCapture = nullptr;
  GameObject* controls = nullptr;
  PhotoCapture* photo = nullptr;
};

TEST_F(PhotoCaptureTest, APhotoIsAFullSizeRgbPictureOfWhatTheCameraSees) {
  // Checks the state between press and frame: the buttons are already hidden and the event is
  // logged, but there is no picture yet.
  photo->CapturePhoto();
  EXPECT_FALSE(hideDuringCapture->activeSelf()) << "hidden until the end of the frame";
  EXPECT_EQ(photo->capturedPhoto, nullptr);
  EXPECT_EQ(CountEvents("level_9_capture"), 1);
  stepper.Step();

  const auto& picture = photo->capturedPhoto;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 1080);
  EXPECT_EQ(picture->height(), 1920);
  EXPECT_EQ(picture->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(picture->mipmapCount(), 1);
  EXPECT_EQ(picture->filterMode, engine::FilterMode::Bilinear);
  EXPECT_EQ(picture->wrapMode, engine::TextureWrapMode::Clamp);
  // Texture rows count from the bottom: the red box is up on the left, the green down right.
  const Vector3 red = camera->WorldToScreenPoint({-3.0f, 4.0f, 10.0f});
  const Vector3 green = camera->WorldToScreenPoint({3.0f, -2.0f, 10.0f});
  // Screen points are used as texture coordinates without scaling, which relies on the screen and
  // the photo having the same size. Both count from the bottom left, so no flip is needed here.
  EXPECT_EQ(engine::Color32(picture->GetPixel(static_cast<int>(red.x), static_cast<int>(red.y))),
            engine::Color32(kRed));
  EXPECT_EQ(
      engine::Color32(picture->GetPixel(static_cast<int>(green.x), static_cast<int>(green.y))),
      engine::Color32(kGreen));

  EXPECT_EQ(camera->targetTexture, nullptr) << "the camera is left without a target";
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);
  EXPECT_TRUE(hideDuringCapture->activeSelf());
  EXPECT_TRUE(popUp->activeSelf());
  EXPECT_EQ(photo->photoThumbnailDisplay->texture(), picture);
  EXPECT_EQ(photo->photoShow[0]->texture(), picture);
  EXPECT_TRUE(photo->photoShow[0]->gameObject().activeSelf());
  EXPECT_FALSE(photo->photoShow[1]->gameObject().activeSelf());
  ASSERT_EQ(sfx->oneShots().size(), 1u);
  EXPECT_EQ(sfx->oneShots()[0].clip, audio->ClipOf(AUDIO::PHOTO_CAPTURE));
}

TEST_F(PhotoCaptureTest, TheSavedPngHasTheTopRowFirst) {
  Capture();
  photo->SaveToGallery();
  // Saving goes on after the call returns, so the file may be looked for only after this wait.
  gallery::Gallery::WaitForSaves();
  const fs::path file = Album() / "MyPhoto_20260315_093005.png";
  ASSERT_TRUE(fs::exists(file)) << "album: " << ::testing::PrintToString(FilesIn(Album()));
  EXPECT_EQ(photo->SavedPhotoCount(), 1);

  const Decoded png = DecodePng(file);
  ASSERT_EQ(png.width, 1080u);
  ASSERT_EQ(png.height, 1920u);
  EXPECT_FALSE(png.alpha) << "an RGB photo";
  // Rows 959 and 960 meet at the middle and map to texture rows 960 and 959, so a flip that is off
  // by one row shows there. Every seventh column keeps the check short.
  const auto& picture = *photo->capturedPhoto;
  // File row r is texture row height - 1 - r, pixel for pixel.
  for (uint32_t row : {0u, 300u, 959u, 960u, 1500u, 1919u})
    for (uint32_t x = 0; x < png.width; x += 7)
      ASSERT_EQ(png.At(x, row), engine::Color32(picture.GetPixel(
                                    static_cast<int>(x), static_cast<int>(png.height - 1 - row))))
          << "row " << row << ", x " << x;
  // And so the red box is in the file's top left, the green in its bottom right.
  const Vector3 red = camera->WorldToScreenPoint({-3.0f, 4.0f, 10.0f});
  const Vector3 green = camera->WorldToScreenPoint({3.0f, -2.0f, 10.0f});
  EXPECT_LT(png.height - static_cast<uint32_t>(red.y), png.height / 2);
  EXPECT_EQ(png.At(static_cast<uint32_t>(red.x), png.height - 1 - static_cast<uint32_t>(red.y)),
            engine::Color32(kRed));
  EXPECT_EQ(png.At(static_cast<uint32_t>(green.x), png.height - 1 - static_cast<uint32_t>(green.y)),
            engine::Color32(kGreen));
}

TEST_F(PhotoCaptureTest, TheFileNameIsTheLocalTimeOnThe24HourClock) {
  struct Case {
    engine::LocalDateTime time;
    const char* name;
  };
  // Covers the hours where a 12-hour clock would differ: 17 must not become 05, and midnight is 00
  // where noon is 12. The 999 milliseconds are dropped, not rounded up to second 10, and one-digit
  // months and days are padded.
  const Case cases[] = {
      {{2024, 1, 31, 17, 45, 2, 0}, "MyPhoto_20240131_174502.png"},
      {{2026, 12, 5, 0, 0, 9, 999}, "MyPhoto_20261205_000009.png"},
      {{2027, 7, 4, 23, 59, 59, 0}, "MyPhoto_20270704_235959.png"},
      {{2028, 2, 29, 12, 0, 0, 0}, "MyPhoto_20280229_120000.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoCapture::PhotoFileName(c.time), c.name);
}

// Only a few frames of a sixtieth of a second pass, so both saves ask for the same name and the
// second gets a number added. In the sorted list the numbered file comes first, because a space
// sorts before a dot.
TEST_F(PhotoCaptureTest, TwoPhotosSavedInOneSecondAreBothKept) {
  SmallPhotos();
  Capture();
  photo->SaveToGallery();
  Capture();
  photo->SaveToGallery();
  gallery::Gallery::WaitForSaves();
  EXPECT_EQ(FilesIn(Album()), (std::vector<fs::path>{"MyPhoto_20260315_093005 (1).png",
                                                     "MyPhoto_20260315_093005.png"}));
  EXPECT_EQ(photo->SavedPhotoCount(), 2);
  EXPECT_NE(ReadFile(Album() / "MyPhoto_20260315_093005.png"), std::vector<uint8_t>{});
}

// picCounter counts presses of the save button and SavedPhotoCount the photos really written, so
// they differ here: 1 against 0.
TEST_F(PhotoCaptureTest, ASaveBeforeAnyPhotoSavesNothingButCounts) {
  photo->SaveToGallery();
  EXPECT_EQ(photo->picCounter, 1);
  EXPECT_FALSE(fs::exists(Album()));
  EXPECT_EQ(photo->SavedPhotoCount(), 0);
  EXPECT_FALSE(photo->PhotoStepEnded());
}

TEST_F(PhotoCaptureTest, AFailedSaveIsReportedAndNotCountedAsSaved) {
  SmallPhotos();
  // A plain file takes the album's name, so the directory cannot be created. The failure is
  // already logged when SaveToGallery returns, so no wait follows.
  std::ofstream(Album()) << "a file where the album should be";
  Capture();
  photo->SaveToGallery();
  EXPECT_EQ(photo->SavedPhotoCount(), 0);
  EXPECT_TRUE(
      engine::Debug::Contains("PhotoCapture: the photo was not saved: cannot create the "
                              "album"));
  EXPECT_FALSE(engine::Debug::Contains("PhotoCapture: photo saved"));
  EXPECT_EQ(photo->picCounter, 1) << "the press still counts toward the step's end";
}

// The gallery reports a save seconds later; by then the level may have been left.
TEST_F(PhotoCaptureTest, ASaveReportedAfterThePanelIsGoneStillWritesThePhoto) {
  SmallPhotos();
  Capture();
  photo->SaveToGallery();
  // Encoded now because the component and its photo reference go with the panel on the next line.
  const std::vector<uint8_t> expected = photo->capturedPhoto->EncodeToPNG();
  engine::DestroyImmediate(*panel);
  // Steps just past the delay of the gallery's report, so it arrives when its sender no longer
  // exists.
  stepper.StepFor(gallery::Gallery::kReportSeconds + 0.1);
  EXPECT_TRUE(engine::Debug::Contains("PhotoCapture: photo saved to "));
  EXPECT_EQ(ReadFile(Album() / "MyPhoto_20260315_093005.png"), expected);
}

// The photo starts a two-second delay: at 1.9 s the step is still open, at 2.1 s it has ended. The
// photo counter stands at 1 although nothing was saved.
TEST_F(PhotoCaptureTest, APhotoAndNoInputEndTheStepTwoSecondsLater) {
  SmallPhotos();
  Capture();
  stepper.StepFor(1.9);
  EXPECT_FALSE(photo->PhotoStepEnded());
  EXPECT_TRUE(popUp->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  stepper.StepFor(0.2);
  EXPECT_TRUE(photo->PhotoStepEnded());
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_EQ(CountEvents("level_9_capture_next"), 1);
  EXPECT_EQ(ZooClosings(), 1);
  EXPECT_EQ(photo->picCounter, 1);
}

TEST_F(PhotoCaptureTest, ASkipBeforeAnyPhotoEndsTheStepAtOnce) {
  photo->Skip();
  EXPECT_TRUE(photo->PhotoStepEnded());
  EXPECT_EQ(CountEvents("level_9_capture_next"), 1);
  EXPECT_EQ(ZooClosings(), 1);
  EXPECT_TRUE(controls->activeSelf());
}

// Three saves of one and the same photo are enough, as presses are what counts. The three seconds
// afterwards outlast the two-second delay, so an automatic skip that was still pending would log
// its event.
TEST_F(PhotoCaptureTest, TheThirdSaveEndsTheStep) {
  SmallPhotos();
  Capture();
  photo->SaveToGallery();
  photo->SaveToGallery();
  EXPECT_FALSE(photo->PhotoStepEnded());
  EXPECT_FALSE(controls->activeSelf());
  photo->SaveToGallery();
  EXPECT_TRUE(photo->PhotoStepEnded());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(popUp->activeSelf()) << "the pop-up goes with the step";
  EXPECT_EQ(ZooClosings(), 1);
  stepper.StepFor(3.0);
  EXPECT_EQ(CountEvents("level_9_capture_next"), 0) << "the pending auto-skip was dropped";
  EXPECT_EQ(ZooClosings(), 1);
}

// Whatever comes after the end (a skip, a third save, another photo's auto-skip) ends nothing
// again: the controls a later win or failure takes away stay away.
struct AfterTheEnd {
  // The action is a plain function pointer, so the lambdas in the table cannot capture anything
  // and get the component as their argument.
  const char* name;
  void (*act)(PhotoCapture&);
};

void PrintTo(const AfterTheEnd& c, std::ostream* out) {
  *out << c.name;
}

class PhotoStepEndsOnceTest : public PhotoCaptureTest,
                              public ::testing::WithParamInterface<AfterTheEnd> {};

// The second photo comes 0.5 s after the first. Another 1.6 s brings the first to 2.1 s, past its
// delay, but the second only to 1.6 s, so one automatic skip has fired and one could still be due.
// The final three seconds run past the second one's time. Two saves are already made, so the
// ThirdSave case presses for the third time.
TEST_P(PhotoStepEndsOnceTest, AfterTheAutoSkip) {
  SmallPhotos();
  Capture();
  photo->SaveToGallery();
  stepper.StepFor(0.5);
  Capture();
  photo->SaveToGallery();
  stepper.StepFor(1.6);
  ASSERT_TRUE(photo->PhotoStepEnded()) << "the first photo's auto-skip";
  ASSERT_EQ(ZooClosings(), 1);
  // The level is won meanwhile: its controls go.
  controls->SetActive(false);

  GetParam().act(*photo);
  stepper.StepFor(3.0);
  EXPECT_EQ(ZooClosings(), 1);
  EXPECT_EQ(CountEvents("level_9_capture_next"), 1);
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_EQ(tween::Kill(*photo), 0) << "no delayed call is left";
}

// The last case does nothing, which leaves the second photo's own delay as the one thing that
// could end the step again. The names become part of the test names, so they must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    PhotoCapture, PhotoStepEndsOnceTest,
    ::testing::Values(AfterTheEnd{"SkipPressed", [](PhotoCapture& p) { p.Skip(); }},
                      AfterTheEnd{"ThirdSave", [](PhotoCapture& p) { p.SaveToGallery(); }},
                      AfterTheEnd{"SecondPhotosAutoSkipOnly", [](PhotoCapture&) {}}),
    [](const ::testing::TestParamInfo<AfterTheEnd>& info) { return info.param.name; });

// The event must be counted once in total: a second one would come from the delayed skip firing
// after the button had already ended the step.
TEST_F(PhotoCaptureTest, ASkipPressedEarlyDropsThePendingAutoSkip) {
  SmallPhotos();
  Capture();
  photo->Skip();
  EXPECT_TRUE(photo->PhotoStepEnded());
  EXPECT_FALSE(popUp->activeSelf());
  stepper.StepFor(3.0);
  EXPECT_EQ(CountEvents("level_9_capture_next"), 1);
  EXPECT_EQ(ZooClosings(), 1);
  EXPECT_EQ(photo->picCounter, 1);
}

TEST_F(PhotoCaptureTest, ThePendingAutoSkipDiesWithTheScene) {
  SmallPhotos();
  Capture();
  // This form of destroying takes effect with the frame, hence the step before Instance is
  // checked.
  engine::Destroy(*panel);
  stepper.Step();
  EXPECT_FALSE(PhotoCapture::Instance);
  stepper.StepFor(3.0);
  EXPECT_EQ(CountEvents("level_9_capture_next"), 0);
  EXPECT_EQ(ZooClosings(), 0);
  EXPECT_FALSE(controls->activeSelf());
}

// The save moves the strip on to place 1, so a second press that wrongly showed the old photo
// would light that place. The buttons must come back even though no picture was taken.
TEST_F(PhotoCaptureTest, WithoutACameraNoPhotoIsTakenNorShownAgain) {
  SmallPhotos();
  Capture();
  const auto first = photo->capturedPhoto;
  photo->SaveToGallery();
  photo->captureCamera = nullptr;
  Capture();
  EXPECT_TRUE(engine::Debug::Contains("PhotoCapture: no capture camera; no photo taken"));
  EXPECT_EQ(photo->capturedPhoto, first);
  EXPECT_FALSE(photo->photoShow[1]->gameObject().activeSelf())
      << "the old photo is not shown again";
  EXPECT_TRUE(hideDuringCapture->activeSelf());
}

TEST_F(PhotoCaptureTest, APhotoPastTheEndOfTheStripStillShowsInTheThumbnail) {
  SmallPhotos();
  // Sets the counter straight to the first place beyond the strip, without three saves, which
  // would have ended the step.
  photo->picCounter = 3;
  Capture();
  EXPECT_EQ(photo->photoThumbnailDisplay->texture(), photo->capturedPhoto);
  for (const auto& slot : photo->photoShow) EXPECT_FALSE(slot->gameObject().activeSelf());
  EXPECT_TRUE(engine::Debug::Contains("PhotoCapture: the strip has no place 3"));
}

}  // namespace
