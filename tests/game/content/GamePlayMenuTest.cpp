#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/Services.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Vector2.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Cross_btn.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Tutorial.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::Logged;
using gameplaytest::LoggedEvents;

// The menu and HUD of content's own "GamePlay", worked by touch as a player does.
class GamePlayMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  // The services first, with the remote defaults in (the unlock threshold reads 0 before),
  // then "GamePlay" until its level is ready.
  GameManager& Start() {
    content::RegisterAll();
    content::BuildServices();
    const bool remote = stepper.StepUntil(
        [] {
          auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
          return firebase && firebase->GetLong("UnlockChallengeMode") == 5;
        },
        5.0);
    if (!remote) ADD_FAILURE() << "the remote defaults never came in";
    game = gameplaytest::LoadGamePlay(stepper) ? gameplaytest::CurrentGameManager() : nullptr;
    if (!game) ADD_FAILURE() << "the level never became ready";
    ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
    return *game;
  }

  static engine::Vector2 CentreOf(const std::string& name) {
    engine::RectTransform* rect = gameplaytest::RectNamed(name);
    return rect ? rect->screenRect().center() : engine::Vector2{-1.0f, -1.0f};
  }

  void Tap(engine::Vector2 point) {
    engine::InputSimulator::Tap(0, point);
    stepper.Step(3);
  }

  // Holds the wheel until the level has started, then lets go.
  void DriveOff() {
    const engine::Vector2 wheel = SteeringWheelC::Instance->wheelTR->screenPosition();
    engine::InputSimulator::Press(0, wheel);
    ASSERT_TRUE(stepper.StepUntil([] { return Logged("level_1_start_of"); }, 2.0));
    engine::InputSimulator::Release(0);
    stepper.Step(2);
  }

  engine::testing::Stepper stepper{0.05};
  GameManager* game = nullptr;
  UIManager* ui = nullptr;
};

// Choosing the main mode closes the menu: the panels slide off, the home button slides in.
TEST_F(GamePlayMenuTest, TheMainModeButtonClosesTheMenu) {
  Start();
  ASSERT_TRUE(game && ui);
  ASSERT_TRUE(ui->menuMain->activeInHierarchy());
  engine::Debug::ClearLines();
  Tap(CentreOf("TarnwickBTN"));
  EXPECT_EQ(LoggedEvents(), std::vector<std::string>{"level_1_tarnwick_click"});
  EXPECT_FALSE(SaveStaticData::isTimeTrials);
  stepper.StepFor(0.5);
  EXPECT_FLOAT_EQ(ui->gamesPanel->anchoredPosition().x, -500.0f);
  EXPECT_FLOAT_EQ(ui->menuPanel->anchoredPosition().x, 500.0f);
  EXPECT_FALSE(ui->menuMain->activeSelf());
  stepper.StepFor(0.6);
  EXPECT_FLOAT_EQ(ui->menuBTN->anchoredPosition().x, 0.0f);
}

// The first drive turns the menu into the HUD; the unlocked challenge button, which answered
// before, is gone with the menu, so a tap where it was changes no mode mid-level.
TEST_F(GamePlayMenuTest, TheLevelStartTakesTheMenuAwayWithItsModeButtons) {
  engine::PlayerPrefs::SetInt(PrefsManager::UNLOCKCHALLENGE_MODE, 1);
  GameManager& started = Start();
  ASSERT_TRUE(game && ui);
  const engine::Vector2 challenge = CentreOf("ChallengeBTN");
  EXPECT_EQ(engine::EventSystem::FindHandler(engine::EventSystem::Raycast(challenge),
                                             engine::PointerEvent::Click),
            gameplaytest::Find("ChallengeBTN"))
      << "before the drive the button answers";

  engine::Debug::ClearLines();
  DriveOff();
  EXPECT_EQ(LoggedEvents().front(), "level_1_start");
  EXPECT_FALSE(ui->uiCamera->activeSelf());
  EXPECT_FALSE(ui->menuMain->activeInHierarchy()) << "the menu goes with its camera";
  EXPECT_TRUE(ui->cashPanel->activeSelf());
  EXPECT_FALSE(Tutorial::Instance->tutorial->activeSelf());
  EXPECT_TRUE(Tutorial::FirstLevelDone());
  stepper.StepFor(2.1);
  EXPECT_FALSE(ui->menuBTN->gameObject().activeSelf());

  engine::Debug::ClearLines();
  Tap(challenge);
  EXPECT_FALSE(SaveStaticData::isTimeTrials);
  EXPECT_FALSE(Logged("level_1_challenge_click"));
  started.win();
  stepper.StepFor(2.2);
  EXPECT_TRUE(Logged("level_1_win"));
  EXPECT_FALSE(Logged("c_level_1_win"));
  EXPECT_EQ(started.ClassicLevel(), 2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefsManager::TIMER_LEVEL));
}

struct LockCase {
  const char* name;
  int classicLevel;
  bool unlockedBefore;
  // Seconds after the start when a tap on the challenge button is tried.
  double tapAt;
  bool answers;
};

void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class GamePlayLockTest : public GamePlayMenuTest, public ::testing::WithParamInterface<LockCase> {};

// The lock over the challenge button keeps the mode out of reach until it is unlocked; a start
// that finds it unlocked only hides the lock and leaves the button as the scene made it.
TEST_P(GamePlayLockTest, TheChallengeButtonAnswersOnlyOnceUnlocked) {
  const LockCase& c = GetParam();
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, c.classicLevel);
  if (c.unlockedBefore) engine::PlayerPrefs::SetInt(PrefsManager::UNLOCKCHALLENGE_MODE, 1);
  Start();
  ASSERT_TRUE(game && ui);
  engine::Ref<engine::Button> button(
      gameplaytest::Find("ChallengeBTN")->GetComponent<engine::Button>());
  ASSERT_EQ(ui->deActiveMenuBTN.get(), button.get());
  EXPECT_TRUE(button->enabled());
  EXPECT_EQ(ui->lockModeIMG->activeSelf(), !c.unlockedBefore);
  stepper.StepFor(c.tapAt);

  engine::Debug::ClearLines();
  Tap(CentreOf("ChallengeBTN"));
  EXPECT_EQ(SaveStaticData::isTimeTrials, c.answers);
  EXPECT_EQ(Logged("level_" + std::to_string(c.classicLevel) + "_challenge_click"), c.answers);
  stepper.StepFor(5.0);
  EXPECT_EQ(UIManager::UnLock_ChallengeMode(), c.unlockedBefore || c.classicLevel >= 5);
  // A chosen mode reloads the scene through the loading panel; its button is the new one.
  if (!button) button = gameplaytest::Find("ChallengeBTN")->GetComponent<engine::Button>();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->enabled());
  EXPECT_EQ(SaveStaticData::storeSceneName.starts_with("timer_lvl"), c.answers)
      << "the chosen mode plays after the reload";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, GamePlayLockTest,
    ::testing::Values(LockCase{"locked", 4, false, 0.5, false},
                      LockCase{"unlocking, tapped under the lock", 5, false, 1.0, false},
                      LockCase{"unlocking, tapped after the unlock", 5, false, 4.2, true},
                      LockCase{"already unlocked", 2, true, 0.2, true}),
    [](const ::testing::TestParamInfo<LockCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A full box opens over the win panel in place of Next; after it, the next start still shows
// the full bar until the next win.
TEST_F(GamePlayMenuTest, AFullBoxOpensAndStaysFullOnTheNextMenu) {
  engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 3);
  GameManager& started = Start();
  ASSERT_TRUE(game && ui);
  started.win();
  stepper.StepFor(2.2);
  EXPECT_FALSE(gameplaytest::Find("NextBTN")) << "the box takes Next's place";
  stepper.StepFor(7.0);
  EXPECT_TRUE(ui->congratsPanel->activeSelf());
  EXPECT_TRUE(ui->randomPanel[0]->activeSelf());
  EXPECT_TRUE(ui->freeRewardBTN->activeSelf()) << "stored level 4: the free claim";
  EXPECT_EQ(ui->percentageBoxText->text(), "100%");

  // The box's close button can be pressed once it has been up for its delay.
  stepper.StepFor(Cross_btn::kDelay);
  Tap(CentreOf("SkipBTN"));
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 5.0));
  ui = Refrence::Instance->UIManager.get();
  stepper.StepFor(5.5);
  EXPECT_EQ(ui->percentageBoxText->text(), "100%");
  EXPECT_FALSE(ui->congratsPanel->activeSelf());
}

}  // namespace
