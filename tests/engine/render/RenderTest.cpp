/*
 * Renders small scenes of boxes into a texture and checks single pixels or counts a colour over
 * the whole target. MakeCamera and MakeBox build the scene, Render() draws it at once, and PixelAt
 * finds the pixel under a world point through the camera's own projection. Without a light a box
 * comes out in exactly its material's colour, so colours can be compared for equality. Rows count
 * from the bottom in targets and textures, but from the top in a decoded PNG.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/Stepper.h"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A PNG read back with libpng, rows from the top as the file has them.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Four bytes per pixel, row after row: in an image 1080 wide, At(2, 1) starts at byte (1080 + 2)
  // * 4 = 4328. The range is not checked, so callers test the size first.
  Color32 At(int x, int rowFromTop) const {
    const size_t i =
        (static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// When libpng rejects the bytes, width and height stay 0, which a caller sees as a wrong size.
Decoded DecodePng(const std::vector<uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  // The size depends on the format, so the format must be set before this.
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
  }
  png_image_free(&image);
  return out;
}

class RenderTest : public ::testing::Test {
 protected:
  // Looks along +z from the origin onto a black background.
  Camera& MakeCamera(int width, int height, Vector3 position = {}, Vector3 euler = {}) {
    GameObject& go = GameObject::Create("Capture Camera");
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    Camera& camera = go.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::black();
    camera.targetTexture = RenderTexture::Create(width, height);
    return camera;
  }

  // The box is centred on its position and size is its full extent: at x = -1.5 with size 2 it
  // reaches from -2.5 to -0.5.
  MeshRenderer& MakeBox(const char* name, Vector3 position, Vector3 size, Color color) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(size);
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
    renderer.sharedMaterial = Material::Create(name, color);
    return renderer;
  }

  // The rendered pixel under a world point.
  static Color32 PixelAt(const Camera& camera, Vector3 world) {
    // The cast drops the fraction, giving the pixel that contains the point. The point must lie in
    // view, and the pixel shows whatever is nearest there, which need not be the point itself.
    const Vector3 p = camera.WorldToScreenPoint(world);
    return camera.targetTexture->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  testing::Stepper stepper;
};

TEST_F(RenderTest, PhotoOfTwoBoxesShowsTheirColoursAndItsPngDecodesToTheSamePixels) {
  Camera& camera = MakeCamera(1080, 1920);
  MakeBox("Red", {-1.5f, 0, 10}, {2, 2, 2}, Color::red());
  MakeBox("Blue", {1.5f, 1, 10}, {2, 2, 2}, Color::blue());
  camera.Render();

  const std::shared_ptr<RenderTexture> rt = camera.targetTexture;
  EXPECT_EQ(PixelAt(camera, {-1.5f, 0, 10}), kRed);
  EXPECT_EQ(PixelAt(camera, {-2.4f, 0.9f, 10}), kRed);
  EXPECT_EQ(PixelAt(camera, {1.5f, 1, 10}), kBlue);
  // Red ends at x = -0.5 and blue begins at 0.5.
  EXPECT_EQ(PixelAt(camera, {0, 0, 10}), kBlack) << "the gap between the boxes";
  EXPECT_EQ(rt->GetPixel(540, 1800), kBlack);

  // ReadPixels copies from the active texture, so the target must be active before it is called;
  // it is put back to none afterwards.
  RenderTexture::SetActive(rt);
  Texture2D photo(1080, 1920, TextureFormat::RGB24, false);
  photo.ReadPixels(Rect(0, 0, 1080, 1920), 0, 0);
  photo.Apply();
  RenderTexture::SetActive(nullptr);
  const Vector3 red = camera.WorldToScreenPoint({-1.5f, 0, 10});
  EXPECT_EQ(Color32(photo.GetPixel(static_cast<int>(red.x), static_cast<int>(red.y))), kRed);

  const Decoded png = DecodePng(photo.EncodeToPNG());
  // A fatal check, since the loop below indexes the decoded bytes by these sizes.
  ASSERT_EQ(png.width, 1080);
  ASSERT_EQ(png.height, 1920);
  const std::vector<Color32> pixels = photo.GetPixels32();
  int mismatches = 0;
  // Texture row y is file row 1919 - y, so the bottom row is the last in the file. Mismatches are
  // summed because there are over two million pixels.
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x)
      mismatches += png.At(x, 1919 - y) != pixels[static_cast<size_t>(y) * 1080 + x];
  EXPECT_EQ(mismatches, 0);
}

TEST_F(RenderTest, NearerBoxHidesTheFartherWhateverTheOrder) {
  Camera& camera = MakeCamera(108, 192);
  for (bool nearFirst : {true, false}) {
    // Lambdas, so that the boxes come into being in the order nearFirst asks for.
    auto nearBox = [&] { return &MakeBox("Near", {0, 0, 5}, {1, 1, 1}, Color::green()); };
    auto farBox = [&] { return &MakeBox("Far", {0, 0, 10}, {4, 4, 4}, Color::red()); };
    MeshRenderer* first = nearFirst ? nearBox() : farBox();
    MeshRenderer* second = nearFirst ? farBox() : nearBox();
    camera.Render();
    EXPECT_EQ(PixelAt(camera, {0, 0, 5}), kGreen) << "near first: " << nearFirst;
    // The far box's front face is at z = 8 and reaches x = 2. The near box, 0.5 to the side at z =
    // 4.5, hides it only up to 0.5 / 4.5 * 8 = 0.89, so 1.8 is clear of it.
    EXPECT_EQ(PixelAt(camera, {1.8f, 0, 8}), kRed) << "near first: " << nearFirst;
    // Both must be gone before the next round, or its picture would contain the boxes of this one.
    DestroyImmediate(first->gameObject());
    DestroyImmediate(second->gameObject());
  }
}

TEST_F(RenderTest, OnlyEnabledRenderersOnActiveObjectsAndSeenLayersAreDrawn) {
  struct Case {
    const char* what;
    bool enabled;
    bool active;
    int layer;
    Color32 expected;
  };
  const Case cases[] = {
      {"visible", true, true, 0, kRed},
      {"disabled", false, true, 0, kBlack},
      {"hidden object", true, false, 0, kBlack},
      {"layer not seen", true, true, 5, kBlack},
  };
  Camera& camera = MakeCamera(108, 192);
  // Clears bit 5 alone, so layer 5 is skipped and layer 0 is still seen.
  camera.cullingMask = ~(1 << 5);
  for (const Case& c : cases) {
    MeshRenderer& box = MakeBox(c.what, {0, 0, 10}, {2, 2, 2}, Color::red());
    box.SetEnabled(c.enabled);
    box.gameObject().SetActive(c.active);
    box.gameObject().SetLayer(c.layer);
    camera.Render();
    EXPECT_EQ(PixelAt(camera, {0, 0, 10}), c.expected) << c.what;
    DestroyImmediate(box.gameObject());
  }
}

TEST_F(RenderTest, FacesAreClippedAtTheNearPlane) {
  Camera& camera = MakeCamera(108, 192);
  // Around the camera: every direction meets a wall.
  MeshRenderer& room = MakeBox("Room", {0, 0, 2}, {10, 10, 10}, Color::blue());
  camera.Render();
  // The room spans z from -3 to 7, so its faces are seen from inside. At depth 7 the view reaches
  // 7 * 0.577 = 4.04 up from the centre, less than the wall's 5, so blue must fill the target.
  int blue = 0;
  for (const Color32& p : camera.targetTexture->pixels()) blue += p == kBlue;
  EXPECT_EQ(blue, 108 * 192);
  DestroyImmediate(room.gameObject());

  // A wall to the right that reaches behind the camera covers only the right of the view.
  MeshRenderer& wall = MakeBox("Wall", {2, 0, 0}, {2, 2, 10}, Color::blue());
  camera.Render();
  // Points behind the camera project mirrored through the centre, so an unclipped wall could spill
  // onto this left side.
  EXPECT_EQ(camera.targetTexture->GetPixel(30, 96), kBlack);
  // This pixel is 46 of 54 to the right, a slope of 46 / 54 * 0.325 = 0.277; it meets the wall's
  // face at x = 1 at depth 3.6, before the wall ends at 5.
  EXPECT_EQ(camera.targetTexture->GetPixel(100, 96), kBlue);
  DestroyImmediate(wall.gameObject());

  // Nothing nearer than the near plane (0.3) shows: a box wholly inside it is not drawn, and
  // a thin box from 0.1 to 0.5 shows only its part beyond 0.3, which at the plane reaches
  // 0.05 / (0.3 tan 30 aspect) = 0.51 of the half width.
  MeshRenderer& tooNear = MakeBox("Too near", {0, 0, 0.15f}, {0.1f, 0.1f, 0.1f}, Color::red());
  camera.Render();
  EXPECT_EQ(camera.targetTexture->GetPixel(54, 96), kBlack);
  DestroyImmediate(tooNear.gameObject());
  MakeBox("Post", {0, 0, 0.3f}, {0.1f, 0.1f, 0.4f}, Color::red());
  camera.Render();
  EXPECT_EQ(camera.targetTexture->GetPixel(54, 96), kRed);
  // With the front cut away this looks into the post. Its back at 0.5 reaches 0.05 / (0.5 * 0.325)
  // = 0.31 of the half width, so pixel 75, at about 0.4, shows a side between back and near plane,
  // and pixel 95, at about 0.77, misses the post.
  EXPECT_EQ(camera.targetTexture->GetPixel(75, 96), kRed);
  EXPECT_EQ(camera.targetTexture->GetPixel(95, 96), kBlack);
}

TEST_F(RenderTest, FarPlaneCutsOffDistantBoxes) {
  Camera& camera = MakeCamera(108, 192);
  camera.farClipPlane = 50.0f;
  // Spans z from 59 to 61: wholly beyond a far plane of 50, wholly within one of 100.
  MakeBox("Distant", {0, 0, 60}, {20, 20, 2}, Color::red());
  camera.Render();
  EXPECT_EQ(camera.targetTexture->GetPixel(54, 96), kBlack);
  // The lens is read anew by the next Render(), so changing the field is enough.
  camera.farClipPlane = 100.0f;
  camera.Render();
  EXPECT_EQ(camera.targetTexture->GetPixel(54, 96), kRed);
}

TEST_F(RenderTest, BoxesAreDrawnByTheirPoseNotTheirWorldBounds) {
  Camera& camera = MakeCamera(108, 192);
  MeshRenderer& diamond = MakeBox("Diamond", {0, 0, 10}, {2, 2, 2}, Color::red());
  diamond.transform().SetEulerAngles({0, 0, 45});
  camera.Render();
  EXPECT_EQ(PixelAt(camera, {0, 0, 9}), kRed);
  EXPECT_EQ(PixelAt(camera, {0, 1.2f, 9}), kRed) << "a corner of the turned square";
  // The square's corners are now 1.414 out along the axes, so inside it |x| + |y| stays below
  // 1.414. Here the sum is 1.8, though both coordinates are within the bounds of 1.414.
  EXPECT_EQ(PixelAt(camera, {0.9f, 0.9f, 9}), kBlack) << "inside the world bounds only";
}

TEST_F(RenderTest, LightsShadeEachFaceByItsTurnToTheLight) {
  // From above and in front, looking down at 45 degrees onto a red box at the origin.
  Camera& camera = MakeCamera(108, 192, {0, 5, -5}, {45, 0, 0});
  MakeBox("Lit", {0, 0, 0}, {2, 2, 2}, Color::red());
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // shining straight down
  sun.AddComponent<Light>();
  camera.Render();
  const Color32 top = PixelAt(camera, {0, 1, 0});
  const Color32 front = PixelAt(camera, {0, 0, -1});
  EXPECT_EQ(top, kRed) << "full light, clamped";
  // The light runs along the front face and adds nothing to it: 0.35 * 255 = 89.25, stored as 89.
  // The top faces the light squarely, and ambient plus light is capped at 255.
  EXPECT_EQ(front.r, 89) << "ambient 0.35 only";
  EXPECT_EQ(front.g, 0);
}

TEST_F(RenderTest, SkyboxShowsSkyAboveAndGroundBelowTheHorizon) {
  Camera& camera = MakeCamera(108, 192);
  camera.clearFlags = CameraClearFlags::Skybox;
  camera.Render();
  // Row 190 looks nearly 30 degrees above the horizon and row 2 nearly as far below it. The checks
  // compare channels, so the exact tints may change.
  const Color32 sky = camera.targetTexture->GetPixel(54, 190);
  const Color32 ground = camera.targetTexture->GetPixel(54, 2);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(ground.r, ground.b);
}

TEST_F(RenderTest, TheSkyDeepensSteadilyUpwardAndMirrorsAcrossTheView) {
  constexpr int kWidth = 96;
  constexpr int kHeight = 160;
  // Looking up, so the whole view is sky.
  Camera& camera = MakeCamera(kWidth, kHeight, {}, {-45.0f, 0.0f, 0.0f});
  camera.clearFlags = CameraClearFlags::Skybox;
  camera.Render();
  const RenderTexture& t = *camera.targetTexture;
  // The middle column runs from 15 to 75 degrees of elevation. The zenith stays out of view, so
  // going up a column always means going nearer to it.
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 1; y < kHeight; ++y) {
      const Color32 below = t.GetPixel(x, y - 1);
      const Color32 above = t.GetPixel(x, y);
      // Towards the zenith's deeper blue every channel falls.
      EXPECT_GE(below.r, above.r) << x << "," << y;
      EXPECT_GE(below.g, above.g) << x << "," << y;
      EXPECT_GE(below.b, above.b) << x << "," << y;
    }
    // Columns 0 and 95 look equally far left and right, and so on inwards; the colours must be
    // identical, not just close.
    for (int y = 0; y < kHeight; ++y)
      EXPECT_EQ(t.GetPixel(x, y), t.GetPixel(kWidth - 1 - x, y)) << x << "," << y;
  }
  // Both pixels are in the top row, but the corner looks about 68 degrees up and the middle about
  // 75.
  EXPECT_NE(t.GetPixel(0, kHeight - 1), t.GetPixel(kWidth / 2, kHeight - 1))
      << "each pixel is shaded by its own elevation, not by its row";
}

TEST_F(RenderTest, NothingOfAnEarlierRenderShowsThroughAnother) {
  // A near wall over the whole view leaves near depths behind; each later render, of the same
  // size or not, must still draw the far box alone.
  Camera& camera = MakeCamera(64, 64);
  MeshRenderer& wall = MakeBox("Wall", {0, 0, 2}, {40, 40, 1}, Color::blue());
  // Its face at z = 29.5 is large enough to fill the widest view below: 29.5 * 0.577 * 96 / 33 =
  // 49.5 to the side, against 100.
  MakeBox("Far", {0, 0, 30}, {200, 200, 1}, Color::red());
  camera.Render();
  ASSERT_EQ(camera.targetTexture->GetPixel(32, 32), kBlue);
  wall.SetEnabled(false);
  struct Size {
    int width;
    int height;
  };
  // The first size equals the wall's target, the others differ in shape and have fewer pixels. A
  // depth left from the wall, 1.5, would beat 29.5 and leave a pixel that is not red.
  for (const Size size : {Size{64, 64}, Size{48, 80}, Size{96, 33}}) {
    camera.targetTexture = RenderTexture::Create(size.width, size.height);
    camera.Render();
    int red = 0;
    for (const Color32& p : camera.targetTexture->pixels()) red += p == kRed;
    EXPECT_EQ(red, size.width * size.height) << size.width << "x" << size.height;
  }
}

TEST_F(RenderTest, ATargetOnAReleasedStoreStartsClearWhereTheClearLeavesIt) {
  // A painted store given back goes to the next target of its size.
  Camera& painter = MakeCamera(40, 30);
  painter.backgroundColor = Color::green();
  painter.Render();
  painter.targetTexture->Release();

  struct Case {
    CameraClearFlags clear;
    Color32 expected;
  };
  // The scene has no boxes, so a pixel shows the clear or what the store held before. Depth and
  // Nothing leave colour alone, which is where a previous owner's green could show.
  const Case cases[] = {
      {CameraClearFlags::Depth, Color32{}},
      {CameraClearFlags::Nothing, Color32{}},
      {CameraClearFlags::SolidColor, kBlue},
  };
  for (const Case& c : cases) {
    painter.Render();  // the store is painted green again...
    painter.targetTexture->Release();
    Camera& camera = MakeCamera(40, 30);  // ...and taken by this target
    camera.clearFlags = c.clear;
    camera.backgroundColor = Color::blue();
    camera.Render();
    int expected = 0;
    for (const Color32& p : camera.targetTexture->pixels()) expected += p == c.expected;
    EXPECT_EQ(expected, 40 * 30) << "clear " << static_cast<int>(c.clear);
    auto fresh = RenderTexture::Create(40, 30);
    painter.Render();
    painter.targetTexture->Release();
    // The texture object was made earlier, but its store is asked for only now, when the painted
    // one has just been given back.
    fresh->Create();
    EXPECT_EQ(fresh->GetPixel(20, 15), Color32{}) << "Create always gives a clear store";
    DestroyImmediate(camera.gameObject());
  }
}

TEST_F(RenderTest, CameraWithoutTargetDrawsTheScreenThatReadPixelsFallsBackTo) {
  Screen::SetResolution(108, 192);
  Camera& camera = MakeCamera(1, 1);
  // Drops the 1 x 1 target again, so the camera draws to the back buffer, which has the screen's
  // size.
  camera.targetTexture = nullptr;
  camera.backgroundColor = Color::green();
  camera.Render();
  ASSERT_EQ(RenderTexture::backBuffer()->width(), 108);
  EXPECT_EQ(RenderTexture::backBuffer()->GetPixel(10, 10), kGreen);

  Texture2D shot(108, 192);
  // No texture has been made active in this test, so the pixels come from the back buffer.
  shot.ReadPixels(Rect(0, 0, 108, 192), 0, 0);
  // The last pixel of the last row, which shows that the copy reached the far corner.
  EXPECT_EQ(Color32(shot.GetPixel(107, 191)), kGreen);
}

}  // namespace
}  // namespace engine
