/*
 * Checks how a level reference steers the HUD arrow towards the current target and loads the
 * level's decoration by memory size. The fixture builds a small gameplay scene, places the target
 * through the camera's inverse projection, steps a frame and reads the arrow back. Screen size,
 * memory size, mode and level number must be set before the level reference's first frame, because
 * its margins and decoration come from them. The last test repeats the edge check in the real
 * gameplay scene.
 */
#include "game/Scripts/GetLevelReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/UIManager.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The gameplay side a level reference needs (locator, managers switched off, the HUD's arrow
// under a screen-space canvas, the main camera at the origin looking along +z) and one level
// reference with a single target and a walker.
class LevelReferenceScene : public ::testing::Test {
 protected:
  void SetUp() override { engine::Debug::ClearLines(); }

  // These settings are global and outlast the fixture. A challenge flag left on, for example,
  // would keep the next test from loading any decoration.
  void TearDown() override {
    SaveStaticData::isTimeTrials = false;
    engine::SystemInfo::Reset();
    engine::Screen::Reset();
  }

  // A clean engine for one more case of a table.
  void Fresh() {
    // Resetting first ends the old stepper before the new one is made; assignment alone would have
    // both alive at once. The pointers below are stale until Build() runs again.
    stepper.reset();
    stepper = std::make_unique<engine::testing::Stepper>(0.05);
  }

  // Builds everything and runs the level reference's first frame.
  void Build(int width, int height, int levelNo = 1) {
    engine::Screen::SetResolution(width, height);
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<engine::Camera>();

    auto& root = GameObject::Create("Refrence");
    auto& locator = root.AddComponent<Refrence>();
    game = &root.AddComponent<GameManager>();
    // Both managers are disabled before the first step, so they serve as data the locator hands
    // out rather than running the game.
    game->SetEnabled(false);
    game->LevelNo = levelNo;
    auto& ui = root.AddComponent<UIManager>();
    ui.SetEnabled(false);
    locator.GameManager = game;
    locator.UIManager = &ui;
    auto& canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& arrowObject = GameObject::CreateWith<engine::RectTransform>("Arrow", &canvas.transform());
    // The arrow starts hidden, so a later ArrowShown() proves that the follow routine switched it
    // on.
    arrowObject.SetActive(false);
    // The cast holds because CreateWith made this object with a RectTransform as its transform.
    arrow = static_cast<engine::RectTransform*>(&arrowObject.transform());
    ui.arrow = arrow;

    auto& walkerObject = GameObject::Create("Walker");
    walker = &walkerObject.AddComponent<engine::Animator>();
    walker->AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
    marker = &GameObject::Create("Target1");
    level = &GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
    // The target and walker lists are filled before the step below, since the first frame already
    // uses them.
    level->target = {&marker->transform()};
    level->characterWalk_On = {walker};
    stepper->Step();
  }

  // Puts the target where the camera sees it at this screen point and depth.
  void TargetAt(float x, float y, float depth) {
    // Build() must have run, as this needs the camera and the screen size. A negative depth puts
    // the target behind the camera.
    marker->transform().SetPosition(camera->ScreenToWorldPoint({x, y, depth}));
  }

  bool ArrowShown() const { return arrow->gameObject().activeSelf(); }

  std::unique_ptr<engine::testing::Stepper> stepper =
      std::make_unique<engine::testing::Stepper>(0.05);
  engine::Camera* camera = nullptr;
  GameManager* game = nullptr;
  engine::RectTransform* arrow = nullptr;
  engine::Animator* walker = nullptr;
  GameObject* marker = nullptr;
  GetLevelReference* level = nullptr;
};

TEST_F(LevelReferenceScene, TheFirstFrameTakesTheCameraAndArrowSetsTheWalkersGoingAndClaims) {
  Build(1080, 1920);
  EXPECT_EQ(GetLevelReference::Instance.get(), level);
  EXPECT_EQ(level->mainCamera.get(), camera);
  EXPECT_EQ(level->arrowUI.get(), arrow);
  EXPECT_TRUE(level->followCoroutine);
  EXPECT_TRUE(walker->GetBool("IsWalk"));
  // The claim is checked without another step, so merely adding a second component must not take
  // over Instance.
  auto& later = GameObject::Create("Another").AddComponent<GetLevelReference>();
  EXPECT_NE(GetLevelReference::Instance.get(), &later) << "the level's first reference keeps it";
}

// One row of the arrow table. When shown is false the last three values are never compared, so
// their zeros carry no meaning.
struct ArrowCase {
  const char* what;
  // The target's screen point in pixels of the 1080 x 1920 reference screen, and its depth.
  float x, y, depth;
  bool shown;
  // Where the arrow goes (reference pixels) and which way it points (degrees about z).
  float arrowX, arrowY, angle;
};

// e = 60, t = 100, b = 100 on the reference screen.
const ArrowCase kArrowCases[] = {
    {"in the middle of the screen", 540, 960, 10, false, 0, 0, 0},
    {"just inside the left margin", 61, 500, 10, false, 0, 0, 0},
    {"10 px from the left edge", 10, 960, 10, true, 60, 960, 180},
    {"far to the right", 1580, 960, 10, true, 1020, 960, 0},
    {"in the top band", 540, 1870, 10, true, 60, 1820, 90},
    {"far above, a little right", 700, 6000, 10, true, 1020, 1820, 88.18f},
    {"far below, left", 300, -4000, 10, true, 60, 100, 267.23f},
    {"behind, left of the centre", 300, 960, -10, true, 1020, 100, 0},
    {"behind, right and low", 800, 300, -10, true, 60, 100, 111.50f},
};

// The angle is that of the line from the screen centre to the target. For (700, 6000) the offset
// from (540, 960) is (160, 5040), which gives 88.18 degrees. Behind the camera the offset is
// mirrored: (800, 300) becomes (-260, 660), which gives 111.50.
TEST_F(LevelReferenceScene, TheArrowHidesOnScreenAndRidesTheEdgesOffScreenOnBothScreenSizes) {
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Fresh();
    Build(width, height);
    // Both screens have the same shape, so sx equals sy and the angles hold unscaled. At 720 x
    // 1280 both are 2/3, making the padding 40 and the banners about 66.7.
    const float sx = static_cast<float>(width) / 1080.0f;
    const float sy = static_cast<float>(height) / 1920.0f;
    EXPECT_NEAR(level->adjustedEdgePadding, 60.0f * sx, 1e-3f);
    EXPECT_NEAR(level->adjustedTopBannerHeight, 100.0f * sy, 1e-3f);
    EXPECT_NEAR(level->adjustedBottomBannerHeight, 100.0f * sy, 1e-3f);
    for (const auto& c : kArrowCases) {
      SCOPED_TRACE(c.what);
      TargetAt(c.x * sx, c.y * sy, c.depth);
      stepper->Step();
      ASSERT_EQ(ArrowShown(), c.shown);
      if (!c.shown) continue;
      // A target left or right of the margins puts x at that side. One in the top or bottom band
      // also snaps x to a side: 700 goes to 1020, while the exact centre, 540, goes to 60. Behind
      // the camera the sides swap, so 300 goes to 1020.
      EXPECT_NEAR(arrow->position().x, c.arrowX * sx, 0.05f);
      // Between the banners y stays the target's own, as with 960. Above them it stops at 1920 -
      // 100 = 1820, below them at 100, and a target behind the camera always gives 100.
      EXPECT_NEAR(arrow->position().y, c.arrowY * sy, 0.05f);
      EXPECT_EQ(arrow->position().z, 0.0f);
      // DeltaAngle wraps around, so 359.99 against 0 counts as a hundredth of a degree and not as
      // a full turn.
      EXPECT_NEAR(engine::Mathf::DeltaAngle(arrow->eulerAngles().z, c.angle), 0.0f, 0.05f);
    }
  }
}

// 2160 / 1080 and 3840 / 1920 are both 2, so 60 becomes 120 and 100 becomes 200: the margins scale
// up as well as down.
TEST_F(LevelReferenceScene, OnATwiceAsLargeScreenTheMarginsDouble) {
  Build(2160, 3840);
  EXPECT_FLOAT_EQ(level->adjustedEdgePadding, 120.0f);
  EXPECT_FLOAT_EQ(level->adjustedTopBannerHeight, 200.0f);
  EXPECT_FLOAT_EQ(level->adjustedBottomBannerHeight, 200.0f);
}

TEST_F(LevelReferenceScene, PastTheLastTargetTheArrowKeepsItsLastState) {
  Build(1080, 1920);
  TargetAt(10, 960, 10);
  stepper->Step();
  ASSERT_TRUE(ArrowShown());
  const Vector3 where = arrow->position();
  // With a single target, index 1 is already past the end. The target then moves to mid-screen,
  // which would hide the arrow if it were still followed.
  level->targetCounter = 1;
  TargetAt(540, 960, 10);
  stepper->Step(3);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(arrow->position(), where);
  level->targetCounter = -1;
  stepper->Step();
  EXPECT_TRUE(ArrowShown()) << "a counter below the chain is no target either";
}

TEST_F(LevelReferenceScene, OneRoutineAtATimeAndStoppingOnlyHidesWhatRuns) {
  Build(1080, 1920);
  // This copy of the handle outlives the one in the level, so it can still tell after the stop
  // that the routine itself has ended.
  const engine::RoutineHandle first = level->followCoroutine;
  level->StartFollowTarget();
  EXPECT_EQ(level->followCoroutine, first) << "a second start runs no second routine";

  TargetAt(10, 960, 10);
  stepper->Step();
  ASSERT_TRUE(ArrowShown());
  level->StopFollowTarget();
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(level->followCoroutine);
  EXPECT_FALSE(first.running());
  stepper->Step(3);
  EXPECT_FALSE(ArrowShown()) << "no routine brings it back";

  // The arrow is shown by hand while nothing runs, so this stop must return without touching it.
  arrow->gameObject().SetActive(true);
  level->StopFollowTarget();
  EXPECT_TRUE(ArrowShown()) << "without a routine the arrow is left as it is";

  level->StartFollowTarget();
  // The arrow is still on from the step by hand above, so only a running routine can hide it for
  // this mid-screen target.
  TargetAt(540, 960, 10);
  stepper->Step();
  EXPECT_FALSE(ArrowShown()) << "a fresh start follows the target again";
}

// Build() is not called, so there is no locator to ask. The component must get through several
// frames, log both missing managers and leave its arrow empty.
TEST_F(LevelReferenceScene, WithoutTheGameplaySceneTheArrowWaitsQuietly) {
  auto& marker1 = GameObject::Create("Target1");
  auto& lonely = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  lonely.target = {&marker1.transform()};
  stepper->Step(3);
  EXPECT_TRUE(engine::Debug::Contains("no UIManager"));
  EXPECT_TRUE(engine::Debug::Contains("no GameManager"));
  EXPECT_FALSE(lonely.arrowUI);
}

// A memory size in MB and the exact set of decoration paths it must load; a path not listed must
// be absent.
struct TierCase {
  int memory;
  std::vector<std::string> loaded;
};

TEST_F(LevelReferenceScene, TheMainModeLoadsTheDecorationOfTheMemoryTierAtTheOrigin) {
  const std::vector<std::string> paths = {"LevelParts0-2/lvl42_tier0-2",
                                          "LevelParts2-4/lvl42_tier2-4", "LevelParts/lvl42_tier"};
  // Registered once for all cases, so the templates must outlast each Fresh(). Each part is named
  // after its path so that Find() can tell them apart, and starts at (5, 5, 5) so that ending at
  // the origin proves it was moved.
  for (const auto& path : paths)
    engine::Resources::Register(path, engine::Template(path, [path]() -> GameObject& {
                                  auto& part = GameObject::Create(path);
                                  part.transform().SetPosition({5, 5, 5});
                                  return part;
                                }));
  // The rows sit on the tier borders: 3499 still gets the lowest tier and 3500 the middle one.
  // From 5500 the full part comes on top of the middle one, so two objects load.
  const TierCase cases[] = {
      {2000, {paths[0]}}, {3499, {paths[0]}},           {3500, {paths[1]}},
      {4000, {paths[1]}}, {5500, {paths[1], paths[2]}}, {6000, {paths[1], paths[2]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " MB");
    Fresh();
    // This must come before Build(), whose first frame picks the tier.
    engine::SystemInfo::SetSystemMemorySize(c.memory);
    Build(1080, 1920, 42);
    for (const auto& path : paths) {
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), path) != c.loaded.end();
      GameObject* part = GameObject::Find(path);
      EXPECT_EQ(part != nullptr, expected) << path;
      if (part) {
        EXPECT_EQ(part->transform().position(), Vector3::zero());
      }
    }
  }
}

TEST_F(LevelReferenceScene, TheChallengeModeLoadsNoDecorationAndAMissingPartOnlyWarns) {
  engine::Resources::Register("LevelParts2-4/lvl42_tier2-4",
                              engine::Template("part", []() -> GameObject& {
                                return GameObject::Create("LevelParts2-4/lvl42_tier2-4");
                              }));
  // At 4000 MB the main mode would load this registered part, so its absence comes from the mode.
  // The missing warning shows that no load was even tried.
  SaveStaticData::isTimeTrials = true;
  engine::SystemInfo::SetSystemMemorySize(4000);
  Build(1080, 1920, 42);
  EXPECT_EQ(GameObject::Find("LevelParts2-4/lvl42_tier2-4"), nullptr);
  EXPECT_FALSE(engine::Debug::Contains("LevelParts not found"));

  // No template is registered for level 43, so the direct call must end in a warning that names
  // the path.
  level->LoadLevelPart("LevelParts0-2/lvl43_tier0-2");
  EXPECT_TRUE(engine::Debug::Contains("LevelParts not found at path: LevelParts0-2/lvl43_tier0-2"));
}

// The real "GamePlay" with its first level: the level reference finds the HUD's arrow and the
// main camera, and the arrow lands on the screen edge in pixels.
TEST(LevelReferenceInGamePlayTest, TheLevelsArrowRidesTheHudEdgeOfTheGameplayScreen) {
  engine::testing::Stepper stepper{0.05};
  // Clears the static state and saved values of earlier tests before the scene starts to read
  // them.
  gameplaytest::ResetGameState();
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  // At 0.05 seconds a frame this runs about 50 frames.
  stepper.StepFor(2.5);  // the camera sits behind the car by now
  GetLevelReference& level = *GetLevelReference::Instance;
  UIManager& ui = *Refrence::Instance->UIManager;
  EXPECT_EQ(level.arrowUI.get(), ui.arrow.get());
  EXPECT_EQ(level.mainCamera.get(), engine::Camera::main());
  ASSERT_FALSE(level.target.empty());

  level.targetCounter = 0;
  // Far to the left but ahead of the camera; behind it, the arrow would go to the opposite edge.
  level.target[0]->SetPosition({-1000.0f, 0.0f, 10.0f});
  stepper.Step();
  EXPECT_TRUE(ui.arrow->gameObject().activeSelf());
  EXPECT_NEAR(ui.arrow->screenPosition().x, level.adjustedEdgePadding, 0.05f);
  // The target is not exactly level with the screen centre, so the angle may be a few degrees off
  // 180.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(ui.arrow->eulerAngles().z, 180.0f), 0.0f, 5.0f);
}

}  // namespace
