#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Vector2.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/HandMove.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/game/content/VehicleKinds.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void StoreSteps(bool first, bool second, bool third) {
  engine::PlayerPrefs::SetInt(PrefsManager::FIRSTLEVEL_DONE, first ? 1 : 0);
  engine::PlayerPrefs::SetInt(PrefsManager::SECONDLEVEL_DONE, second ? 1 : 0);
  engine::PlayerPrefs::SetInt(PrefsManager::THIRDLEVEL_DONE, third ? 1 : 0);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeSelf();
}

engine::GameObject& Parent(const engine::Ref<engine::GameObject>& object) {
  return object->transform().parent()->gameObject();
}

// The tutorial and the hint bubble of content's own "GamePlay".
class GamePlayTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  GameManager* Start(int level) {
    engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, level);
    game = gameplaytest::StartGamePlay(stepper);
    if (!game || !Tutorial::Instance) ADD_FAILURE() << "no level";
    return game;
  }

  Tutorial& tutorial() const { return *Tutorial::Instance; }

  bool BubbleShown() const {
    const auto& text = tutorial().dialogueText;
    return text && text->transform().parent()->gameObject().activeSelf();
  }

  // Steps until the bubble shows; the game time then, or a negative number after `limit` s.
  double UntilBubble(double limit) {
    const double start = engine::Time::unscaledTime();
    if (!stepper.StepUntil([this] { return BubbleShown(); }, limit)) return -1.0;
    return engine::Time::unscaledTime() - start;
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
};

struct OverlayCase {
  const char* name;
  int level;
  bool first, second, third;
  bool firstHand, secondHand, overlay, steering, thirdPanel, holder;
};

void PrintTo(const OverlayCase& c, std::ostream* os) {
  *os << c.name;
}

class GamePlayTutorialOverlayTest : public GamePlayTutorialTest,
                                    public ::testing::WithParamInterface<OverlayCase> {};

// What each of the first levels shows by the stored steps; once all three are done the
// tutorial's holder goes on every level.
TEST_P(GamePlayTutorialOverlayTest, TheOverlaysFollowTheStoredSteps) {
  const OverlayCase& c = GetParam();
  StoreSteps(c.first, c.second, c.third);
  ASSERT_TRUE(Start(c.level));
  stepper.Step();
  EXPECT_EQ(Shown(tutorial().firstLevel_Hand), c.firstHand);
  EXPECT_EQ(Shown(tutorial().secondLevel_Hand), c.secondHand);
  EXPECT_EQ(Shown(tutorial().tutorial), c.overlay);
  EXPECT_EQ(Shown(tutorial().steering), c.steering);
  EXPECT_EQ(Shown(tutorial().thirdLevelTutorial), c.thirdPanel);
  EXPECT_EQ(Parent(tutorial().steering).activeSelf(), c.holder);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GamePlayTutorialOverlayTest,
    ::testing::Values(
        OverlayCase{"Level1New", 1, false, false, false, true, false, true, true, false, true},
        OverlayCase{"Level1Done", 1, true, false, false, false, false, false, true, false, true},
        OverlayCase{"Level2New", 2, true, false, false, false, true, true, true, false, true},
        OverlayCase{"Level2Done", 2, true, true, false, false, false, false, true, false, true},
        OverlayCase{"Level3New", 3, true, true, false, false, false, true, false, true, true},
        OverlayCase{"Level3Done", 3, false, false, true, false, false, true, false, false, true},
        OverlayCase{"Level4Open", 4, true, false, true, false, false, true, true, false, true},
        OverlayCase{"AllDone", 1, true, true, true, false, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The level-3 panel waits for its button: pressed, the step is stored as done and the panel
// goes, and the next load of the level shows it no more.
TEST_F(GamePlayTutorialTest, TheLevelThreePanelsButtonMarksTheStepDone) {
  ASSERT_TRUE(Start(3));
  stepper.Step();
  ASSERT_TRUE(Shown(tutorial().thirdLevelTutorial));
  auto& button = *gameplaytest::Find("ThirdLevelTutorialBTN");
  const engine::Vector2 centre =
      static_cast<engine::RectTransform&>(button.transform()).screenRect().center();
  engine::InputSimulator::Tap(0, centre);
  stepper.Step(3);
  EXPECT_TRUE(Tutorial::ThirdLevelDone());
  EXPECT_FALSE(Shown(tutorial().thirdLevelTutorial));

  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step();
  ASSERT_TRUE(
      stepper.StepUntil([] { return gameplaytest::CurrentGameManager()->sceneLoaded; }, 5.0));
  stepper.Step();
  EXPECT_FALSE(Shown(tutorial().thirdLevelTutorial));
}

// The level-1 hand sweeps from the right over the top to the left in 1.5 s, rests 0.5 s and
// comes back, on a half circle of its radius, again and again.
TEST_F(GamePlayTutorialTest, TheHandSweepsAHalfCircleAndBack) {
  ASSERT_TRUE(Start(1));
  stepper.Step();
  auto* move = tutorial().firstLevel_Hand->GetComponentInChildren<HandMove>();
  ASSERT_TRUE(move && move->hand);
  const float r = move->radius;
  double leftAt = -1.0;
  double backAt = -1.0;
  float highest = 0.0f;
  const double start = engine::Time::unscaledTime();
  for (int frame = 0; frame < 5 * 60; ++frame) {
    stepper.Step();
    const engine::Vector2 p = move->hand->anchoredPosition();
    const double t = engine::Time::unscaledTime() - start;
    ASSERT_NEAR(std::hypot(p.x, p.y), r, 0.01f) << "on the half circle at " << t;
    ASSERT_GE(p.y, -0.01f) << "over the top, never under";
    highest = std::max(highest, p.y);
    if (leftAt < 0.0 && p.x <= -r + 0.01f) leftAt = t;
    if (leftAt >= 0.0 && backAt < 0.0 && p.x >= r - 0.01f) backAt = t;
  }
  EXPECT_NEAR(highest, r, 0.05f);
  EXPECT_NEAR(leftAt, 1.5, 0.1);
  EXPECT_NEAR(backAt, 3.5, 0.1) << "a half-second rest, then the way back";
}

// The bubble shows the level's line 3 s after the level is ready, grown to 0.8 and gone again
// after about 1.5 s; then every 10 s the wheel is left alone. Holding the wheel keeps the count
// at zero; a won level shows the hint no more.
TEST_F(GamePlayTutorialTest, TheIdleHintComesEveryTenSecondsWhileTheWheelIsLeftAlone) {
  StoreSteps(true, true, true);
  ASSERT_TRUE(Start(1));
  const double first = UntilBubble(4.0);
  EXPECT_NEAR(first, 3.0, 0.1);
  EXPECT_EQ(tutorial().dialogueText->text(), GetLevelReference::Instance->dialouges[0]);
  stepper.StepFor(0.5);
  engine::Transform& bubble = *tutorial().dialogueText->transform().parent();
  EXPECT_NEAR(bubble.localScale().x, 0.8f, 0.02f);
  ASSERT_TRUE(stepper.StepUntil([this] { return !BubbleShown(); }, 1.5));
  EXPECT_NEAR(UntilBubble(12.0), 10.0 - 1.5, 0.2) << "10 s after the idle count began";
  ASSERT_TRUE(stepper.StepUntil([this] { return !BubbleShown(); }, 2.0));

  stepper.StepFor(5.0);
  engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
  stepper.Step(2);
  for (int frame = 0; frame < 4 * 60; ++frame) {
    stepper.Step();
    ASSERT_FLOAT_EQ(tutorial().timer, 0.0f) << "held, frame " << frame;
  }
  engine::InputSimulator::Release(0);
  stepper.Step();
  EXPECT_NEAR(UntilBubble(11.0), 10.0, 0.2) << "counted afresh from the release";

  ASSERT_TRUE(stepper.StepUntil([this] { return !BubbleShown(); }, 2.0));
  game->win();
  EXPECT_LT(UntilBubble(21.0), 0.0) << "no idle hint after the win";
}

// From level 4 the menu button comes back 2 s after the level is ready, 5 s on a fork lift,
// which also gets no first hint at 3 s (its idle count still runs) and no engine start.
TEST_F(GamePlayTutorialTest, TheMenuButtonComesBackLaterOnTheForkLift) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 4);
  game = vehiclekinds::StartGamePlayWith(
      stepper, [](SetReferenceCarGameObject& s) { s.is_ForkLift = true; });
  ASSERT_TRUE(game);
  engine::GameObject& menu = Refrence::Instance->UIManager->menuBTN->gameObject();
  menu.SetActive(false);
  stepper.StepFor(2.2);
  EXPECT_FALSE(menu.activeSelf()) << "not yet at 2 s on the fork lift";
  EXPECT_LT(UntilBubble(1.5), 0.0) << "no hint at 3 s";
  stepper.StepFor(1.5);
  EXPECT_TRUE(menu.activeSelf()) << "at 5 s";
  EXPECT_FALSE(
      Mirthwood::Essentials::Audio::AudioManager::Manager->audioSource_ForIdleVehicle->isPlaying());
  EXPECT_GT(tutorial().timer, 1.0f) << "the idle count runs";
}

TEST_F(GamePlayTutorialTest, TheMenuButtonComesBackAfterTwoSecondsFromLevelFour) {
  ASSERT_TRUE(Start(4));
  engine::GameObject& menu = Refrence::Instance->UIManager->menuBTN->gameObject();
  menu.SetActive(false);
  stepper.StepFor(1.9);
  EXPECT_FALSE(menu.activeSelf());
  stepper.StepFor(0.2);
  EXPECT_TRUE(menu.activeSelf());
}

// A reload 1 s after the level was ready runs none of the old scene's timed steps: the new
// scene's menu button stays as it is until the new scene's own 2 s have passed.
TEST_F(GamePlayTutorialTest, AReloadRunsNoneOfTheOldScenesTimedSteps) {
  ASSERT_TRUE(Start(4));
  const double oldReady = engine::Time::unscaledTime();
  stepper.StepFor(1.0);
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step();
  ASSERT_TRUE(
      stepper.StepUntil([] { return gameplaytest::CurrentGameManager()->sceneLoaded; }, 5.0));
  const double newReady = engine::Time::unscaledTime();
  engine::GameObject& menu = Refrence::Instance->UIManager->menuBTN->gameObject();
  menu.SetActive(false);
  ASSERT_TRUE(
      stepper.StepUntil([&] { return engine::Time::unscaledTime() >= oldReady + 2.5; }, 4.0));
  EXPECT_FALSE(menu.activeSelf()) << "the old scene's menu call is gone";
  ASSERT_GT(newReady + 2.0, oldReady + 2.5);
  stepper.StepFor(newReady + 2.1 - engine::Time::unscaledTime());
  EXPECT_TRUE(menu.activeSelf()) << "the new scene's own call";
}

}  // namespace
