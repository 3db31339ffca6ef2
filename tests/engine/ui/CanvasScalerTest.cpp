/*
 * Checks how a canvas takes its size and scale factor from the screen, with and without a scaler,
 * and that hit tests agree with what that layout draws. A test sets the screen size or the
 * settings, builds a canvas, steps frames or forces a layout, then reads the scale factor, rects
 * and positions in pixels or canvas units. The screen size and the settings are shared by the
 * whole program, so tests that change them put them back. A change made after a layout shows up
 * once the next step or forced update has run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/InputSimulator.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// At match 0 the expected scale is width / 1080, at match 1 it is height / 1920. When both ratios
// are equal, match makes no difference.
struct ScreenCase {
  int width, height;
  float match;
  float scale;  // screen pixels per canvas unit
};

// A failing case reads by its screen, not by its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " match " << c.match;
}

// A phone canvas authored at 1080 x 1920 with a 200 x 200 button at its centre.
class ReferenceResolutionTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void TearDown() override { engine::Screen::Reset(); }

  // The stepper outlives TearDown, since a fixture's members are destroyed after it has run.
  engine::testing::Stepper stepper;
};

// The scale factor and the hits are read before the first step, so the layout has to be current
// without a frame. The button reaches 100 units from the centre to each side: at scale 1.25 that
// is 125 pixels, so the probes at 124 must hit the image and those at 126 must miss.
TEST_P(ReferenceResolutionTest, AWidgetAtTheCentreHitTestsWhereItIsDrawn) {
  const ScreenCase& c = GetParam();
  engine::Screen::SetResolution(c.width, c.height);
  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(c.match);
  auto& buttonObject = GameObject::CreateWith<RectTransform>("Button", &canvasObject.transform());
  uitest::Rect(buttonObject).SetSizeDelta({200, 200});
  auto* image = &buttonObject.AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });

  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
  const Vector2 centre(c.width * 0.5f, c.height * 0.5f);
  const float half = 100.0f * c.scale;
  for (Vector2 dir : {Vector2::right(), Vector2::left(), Vector2::up(), Vector2::down()}) {
    EXPECT_EQ(engine::EventSystem::RaycastUI(centre + dir * (half - 1.0f)), image);
    EXPECT_EQ(engine::EventSystem::RaycastUI(centre + dir * (half + 1.0f)), nullptr);
  }

  // Two fingers tap in the same frames: one just inside the upper right corner, one just past the
  // right edge. A single click proves that the button's handler is bounded by the same scaled rect
  // as the raycast.
  engine::InputSimulator::Tap(0, centre + Vector2(half - 2.0f, half - 2.0f));
  engine::InputSimulator::Tap(1, centre + Vector2(half + 2.0f, 0.0f));
  stepper.Step(2);
  EXPECT_EQ(clicks, 1);
}

// 720 x 1280 keeps the reference shape, so both ratios are 2/3. The two 1080 x 2400 cases tell the
// axes apart: 1080 / 1080 = 1 by width, 2400 / 1920 = 1.25 by height.
INSTANTIATE_TEST_SUITE_P(Screens, ReferenceResolutionTest,
                         ::testing::Values(ScreenCase{1080, 1920, 0.5f, 1.0f},
                                           ScreenCase{720, 1280, 0.5f, 2.0f / 3.0f},
                                           ScreenCase{1440, 2560, 0.0f, 4.0f / 3.0f},
                                           ScreenCase{1080, 2400, 0.0f, 1.0f},
                                           ScreenCase{1080, 2400, 1.0f, 1.25f}),
                         [](const auto& info) {
                           // Test names must be unique and may hold no dot, so match is written in
                           // tenths: 0.5 gives "1080x1920_match5", and 1.0 gives "_match10".
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_match" +
                                  std::to_string(static_cast<int>(info.param.match * 10));
                         });

TEST(CanvasLayoutTest, TheCanvasFollowsTheScreenAtTheNextInputPhase) {
  engine::testing::Stepper stepper;
  engine::Screen::SetResolution(1080, 1920);
  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.0f);
  auto& badge = GameObject::CreateWith<RectTransform>("Badge", &canvasObject.transform());
  RectTransform& rt = uitest::Rect(badge);
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({100, 100});
  rt.SetAnchoredPosition({-20, -20});
  EXPECT_EQ(Vector2(rt.screenRect().max()), Vector2(1060, 1900));

  // The canvas becomes 540 / 0.5 = 1080 by 1200 / 0.5 = 2400 units. The badge's 20 units are now
  // 10 pixels, which puts its corner at 540 - 10 = 530 and 1200 - 10 = 1190.
  engine::Screen::SetResolution(540, 1200);  // half as wide: half a pixel per unit
  stepper.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(uitest::Rect(canvasObject).rect().size(), Vector2(1080, 2400));
  EXPECT_EQ(Vector2(rt.screenRect().max()), Vector2(530, 1190)) << "still 20 units from the corner";
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-20, -20));
  engine::Screen::Reset();
}

TEST(CanvasLayoutTest, EveryChangeOfTheScreenSizeReachesTheNextLayout) {
  engine::testing::Stepper stepper;
  // A resolution set by hand outranks the settings, so it has to be cleared before the settings'
  // size can show. There is no scaler here, so the canvas rect equals the screen in pixels.
  engine::Screen::Reset();
  engine::Settings::LoadFromText(R"({"screenWidth": 720, "screenHeight": 1280})", "a.json");
  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  const RectTransform& rt = uitest::Rect(canvasObject);
  stepper.Step();
  EXPECT_EQ(rt.rect().size(), Vector2(720, 1280)) << "the settings' screen";

  engine::Settings::LoadFromText(R"({"screenWidth": 600, "screenHeight": 1000})", "b.json");
  stepper.Step();
  EXPECT_EQ(rt.rect().size(), Vector2(600, 1000)) << "new settings";
  engine::Screen::SetResolution(1080, 1920);
  stepper.Step();
  EXPECT_EQ(rt.rect().size(), Vector2(1080, 1920)) << "a resolution set by hand";
  engine::Screen::Reset();
  stepper.Step();
  EXPECT_EQ(rt.rect().size(), Vector2(600, 1000)) << "back to the settings";
  engine::Settings::Reset();
}

TEST(CanvasLayoutTest, ACanvasMovedOrResizedByHandIsLaidOutAgainAtTheNextFrame) {
  engine::testing::Stepper stepper;
  engine::Screen::SetResolution(1080, 1920);
  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
  scaler.SetMatchWidthOrHeight(0.0f);
  RectTransform& rt = uitest::Rect(canvasObject);
  stepper.Step();
  const engine::Vector3 centre(540, 960, 0);
  ASSERT_EQ(rt.position(), centre);
  rt.SetPosition({10, 10, 0});
  stepper.Step();
  EXPECT_EQ(rt.position(), centre);
  rt.SetSizeDelta({5, 5});
  rt.SetPivot({0, 0});
  stepper.Step();
  EXPECT_EQ(rt.sizeDelta(), Vector2(1080, 1920));
  EXPECT_EQ(rt.pivot(), Vector2(0.5f, 0.5f));
  // By width the scale is now 1080 / 540 = 2, so the canvas measures 540 x 960 units while its
  // centre stays at pixel (540, 960).
  scaler.SetReferenceResolution({540, 960});
  stepper.Step();
  EXPECT_EQ(rt.sizeDelta(), Vector2(540, 960)) << "a scaler change counts too";

  // Hung from a camera rig that moves, it is re-centred too.
  auto& rig = GameObject::Create("Rig");
  canvasObject.transform().SetParent(&rig.transform());
  stepper.Step();
  ASSERT_EQ(rt.position(), centre);
  // Moving the parent carries the canvas to z = 7, and the next layout must bring its world
  // position back to z = 0.
  rig.transform().SetPosition({0, 0, 7});
  stepper.Step();
  EXPECT_EQ(rt.position(), centre);
  engine::Screen::Reset();
}

// A scaler that comes or goes after the canvas was laid out counts from the next layout on.
TEST(CanvasLayoutTest, AScalerAddedOrRemovedLaterTakesEffectAtTheNextLayout) {
  engine::testing::Stepper stepper;
  engine::Screen::SetResolution(540, 1200);
  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  // The canvas is laid out once without a scaler, so that the scaler added below has an earlier
  // result to replace.
  engine::Canvas::ForceUpdateCanvases();
  stepper.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f) << "no scaler: a pixel per unit";

  auto* scaler = &canvasObject.AddComponent<engine::CanvasScaler>();
  scaler->SetMatchWidthOrHeight(0.0f);
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f) << "540 wide against 1080";
  EXPECT_EQ(uitest::Rect(canvasObject).rect().size(), Vector2(1080, 2400));

  // Destroy takes effect at the end of a frame, so the first step removes the scaler and the
  // second lays the canvas out without it.
  engine::Destroy(scaler);
  stepper.Step(2);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f) << "removed: back to a pixel per unit";
  EXPECT_EQ(uitest::Rect(canvasObject).rect().size(), Vector2(540, 1200));

  // Matched by height this time: 1200 / 1920 = 0.625.
  canvasObject.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(1.0f);
  stepper.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.625f) << "a new one counts in the next frame";
  engine::Screen::Reset();
}

TEST(CanvasLayoutTest, BadSettingsAreRefusedWithAWarning) {
  engine::testing::Stepper stepper;
  // Lines logged by earlier tests would satisfy the Contains checks, so the log starts empty.
  engine::Debug::ClearLines();
  auto& plain = GameObject::Create("PlainCanvas");
  plain.AddComponent<engine::Canvas>();
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(engine::Debug::Contains("needs a RectTransform"));

  auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
  // Both setters must keep the old value on bad input. A reference width of 0 would otherwise end
  // up as a divisor in the scale.
  scaler.SetReferenceResolution({0, 1920});
  scaler.SetScaleFactor(-1.0f);
  EXPECT_EQ(scaler.referenceResolution(), Vector2(1080, 1920));
  EXPECT_FLOAT_EQ(scaler.scaleFactor(), 1.0f);
  EXPECT_TRUE(engine::Debug::Contains("reference resolution"));
  EXPECT_TRUE(engine::Debug::Contains("scale factor"));
}

}  // namespace
