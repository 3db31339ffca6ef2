/*
 * Checks the camera's conversions between world, screen and viewport points against values worked
 * out by hand, and then which camera counts as main and how a bad lens is handled. Screen points
 * are in pixels from the bottom left, with the depth along the view axis as z. The fixture sets a
 * 1080 x 1920 screen before each test, and a camera without a target texture takes its aspect from
 * that. Nothing is rendered here: the poses and lens fields are set and the conversions are called
 * directly.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"

namespace engine {
namespace {

// A tolerance of a hundredth of a pixel; the z component, a depth in world units, is held to the
// same number.
constexpr float kPixel = 0.01f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  // Runs after the stepper member is constructed, so the resolution is set on a running engine.
  void SetUp() override { Screen::SetResolution(1080, 1920); }

  // With the default arguments the camera sits at the origin and looks along +z.
  Camera& MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Camera>();
  }

  testing::Stepper stepper;
};

// By hand, with the default 60 degree lens on a 1080 x 1920 screen: tan 30 = 0.577350, the
// aspect is 0.5625, so at depth 10 the view is 3.247595 wide and 5.773503 high from the centre.
// One unit right at depth 10 is 540 / 3.247595 = 166.277 px; two up, 960 * 2 / 5.773503 =
// 332.554 px. Behind the camera the depth is negative and the point mirrors through the centre.
TEST_F(CameraTest, WorldToScreenPointOnAPortraitScreen) {
  Camera& camera = MakeCamera("Main Camera");
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 screen;
  };
  // Points outside the view are not clamped: 20 units right at depth 10 gives 540 + 20 * 166.277 =
  // 3865.54. At depth 5 the view is half as high as at 10, so its bottom edge is at -2.886751.
  // Behind the camera the offsets change sign: 540 - 166.277 = 373.723 and 960 - 332.554 =
  // 627.446.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {540.0f, 960.0f, 10.0f}},
      {"right and up", {1, 2, 10}, {706.277f, 1292.554f, 10.0f}},
      {"right edge", {3.247595f, 0, 10}, {1080.0f, 960.0f, 10.0f}},
      {"bottom edge, nearer", {0, -2.886751f, 5}, {540.0f, 0.0f, 5.0f}},
      {"beside, outside the view", {20, 0, 10}, {3865.54f, 960.0f, 10.0f}},
      {"behind", {1, 2, -10}, {373.723f, 627.446f, -10.0f}},
      {"straight behind", {0, 0, -4}, {540.0f, 960.0f, -4.0f}},
  };
  for (const Case& c : cases)
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 0.05f, c.what);
}

TEST_F(CameraTest, WorldToScreenPointFollowsThePose) {
  // Turned to look along +x from (0, 5, -10): its right is -z.
  Camera& camera = MakeCamera("Turned", {0, 5, -10}, {0, 90, 0});
  ExpectNear(camera.WorldToScreenPoint({10, 5, -10}), {540, 960, 10}, kPixel, "ahead");
  ExpectNear(camera.WorldToScreenPoint({10, 5, -11}), {706.277f, 960, 10}, 0.05f, "to its right");
  ExpectNear(camera.WorldToScreenPoint({-10, 5, -10}), {540, 960, -10}, kPixel, "behind");

  // Asked again after each kind of move, through a parent too: the answer follows at once.
  camera.transform().SetPosition({0, 5, -9});
  // The camera now stands at z = -9, so the point at z = -10 is one unit towards -z, which is its
  // right.
  ExpectNear(camera.WorldToScreenPoint({10, 5, -10}), {706.277f, 960, 10}, 0.05f, "moved left");
  camera.transform().SetEulerAngles({0, -90, 0});
  // Looking along -x from x = 0, the point at x = 10 lies 10 behind.
  ExpectNear(camera.WorldToScreenPoint({10, 5, -9}), {540, 960, -10}, kPixel, "turned around");
  GameObject& rig = GameObject::Create("Rig");
  camera.transform().SetParent(&rig.transform(), true);
  rig.transform().SetPosition({20, 0, 0});
  // The rig stood at the origin when it became the parent, so moving it by 20 puts the camera at x
  // = 20. It still looks along -x, and the point at x = 10 is now 10 ahead.
  ExpectNear(camera.WorldToScreenPoint({10, 5, -9}), {540, 960, 10}, kPixel, "carried past it");
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  Camera& camera = MakeCamera("Main Camera", {1, 2, 3}, {0, 90, 0});
  const Ray centre = camera.ScreenPointToRay({540, 960, 0});
  // The near plane is 0.3 from the camera along its forward axis, here +x, so x is 1 + 0.3.
  ExpectNear(centre.origin, {1.3f, 2, 3}, 1e-4f, "origin");
  ExpectNear(centre.direction, {1, 0, 0}, 1e-5f, "direction");

  // The top right corner: (tan 30 * aspect, tan 30, 1) in the camera's axes, right being -z.
  const Ray corner = camera.ScreenPointToRay({1080, 1920, 0});
  const Vector3 view = Vector3(0.324760f, 0.577350f, 1.0f).normalized();
  // The view's forward part goes to world x and its right part to world -z, hence the swapped
  // components.
  ExpectNear(corner.direction, {view.z, view.y, -view.x}, 1e-4f, "corner direction");
  // A point any distance ahead on the ray must project back to the pixel the ray came from; 7 is
  // just one such distance.
  const Vector3 back = camera.WorldToScreenPoint(corner.GetPoint(7.0f));
  EXPECT_NEAR(back.x, 1080.0f, 0.1f);
  EXPECT_NEAR(back.y, 1920.0f, 0.1f);
}

TEST_F(CameraTest, ScreenAndViewportPointsRoundTrip) {
  Camera& camera = MakeCamera("Main Camera", {4, 1, -2}, {20, 30, 0});
  // The viewport centre lies on the view axis, so a depth of 10 means 10 units along forward.
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}),
             camera.transform().position() + camera.transform().forward() * 10.0f, 1e-4f,
             "viewport centre");
  const Vector3 world{3, 2, 9};
  // The z of the screen point carries the depth; without it the way back to a single world point
  // would be lost.
  ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f,
             "screen round trip");
  const Vector3 viewport = camera.WorldToViewportPoint(world);
  ExpectNear(camera.ViewportToScreenPoint(viewport), camera.WorldToScreenPoint(world), 0.01f,
             "viewport to screen");
}

TEST_F(CameraTest, TargetTextureSetsTheAspectAndThePixels) {
  Camera& camera = MakeCamera("Capture");
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
  camera.targetTexture = RenderTexture::Create(200, 100);
  // The target's 200 / 100 replaces the screen's 1080 / 1920, and the centre moves to (100, 50).
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  EXPECT_EQ(camera.pixelWidth(), 200);
  ExpectNear(camera.WorldToScreenPoint({0, 0, 3}), {100, 50, 3}, kPixel, "centre");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("First");
  Camera& tagged = MakeCamera("Tagged");
  tagged.gameObject().SetTag("MainCamera");
  // The tagged camera was made second, so it is the tag that decides here and not the order.
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  // An inactive object takes its camera out just as disabling the component does, and main() is
  // null again.
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, BadLensIsCorrectedWithOneWarning) {
  Camera& camera = MakeCamera("Broken");
  camera.fieldOfView = 0.0f;
  camera.nearClipPlane = -1.0f;
  camera.farClipPlane = -5.0f;
  // The fields are public and take any value; SafeLens() returns usable ones, with far beyond
  // near.
  const Camera::Lens lens = camera.SafeLens();
  EXPECT_GT(lens.fieldOfView, 0.0f);
  EXPECT_GT(lens.nearClipPlane, 0.0f);
  EXPECT_GT(lens.farClipPlane, lens.nearClipPlane);
  const Vector3 p = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // Three bad values and two calls that need a lens still add up to a single warning.
  EXPECT_EQ(testing::WarningCount(), 1);
}

}  // namespace
}  // namespace engine
