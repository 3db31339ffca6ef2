#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/scenarios/OnlineAds.h"

namespace {

using gameplaytest::Logged;
using gameplaytest::LoggedEvents;
using onlineads::InOrder;

// The remote defaults: every panel switch and the cut-scene switch on, "LevelWinAdExclude" and
// "LevelFailAdExclude" 2, "RestartBTN_AdOnLevel" 3, the cool-down on. The phone is online and
// the toolkit's first loads are in, so the facade shows the stand-in's interstitial, which
// opens and closes by itself.
class AdPlacementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameplaytest::ResetGameState();
    Session::InterstitialTimerAdShouldShow = true;
  }
  void TearDown() override { Session::InterstitialTimerAdShouldShow = true; }

  GameManager& Start() {
    game = gameplaytest::StartGamePlay(stepper);
    if (!game) ADD_FAILURE() << "the level never became ready";
    if (!onlineads::GoOnline(stepper)) ADD_FAILURE() << "the first ads never loaded";
    return *game;
  }

  // Long enough for the overlay wait, the show and the close.
  void LetTheAdRun() { stepper.StepFor(4.0); }

  engine::testing::Stepper stepper{0.05};
  GameManager* game = nullptr;
};

struct BackCase {
  const char* name;
  void (GameManager::*press)();
  bool coolDownOver;
};

void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.name << (c.coolDownOver ? ", outside the cool-down" : ", in the cool-down");
}

class PanelBackTest : public AdPlacementsTest, public ::testing::WithParamInterface<BackCase> {};

// A back button shows an interstitial of unit 0 only outside the cool-down; the button itself
// logs nothing, and the ad's close starts the cool-down.
TEST_P(PanelBackTest, ShowsAnInterstitialOnlyOutsideTheCoolDown) {
  const BackCase& c = GetParam();
  GameManager& started = Start();
  ASSERT_TRUE(game);
  Session::InterstitialTimerAdShouldShow = c.coolDownOver;
  engine::Debug::ClearLines();
  (started.*c.press)();
  if (!c.coolDownOver) {
    LetTheAdRun();
    EXPECT_TRUE(LoggedEvents().empty());
    EXPECT_EQ(onlineads::InterstitialShows(), 0);
    return;
  }
  EXPECT_EQ(LoggedEvents(),
            (std::vector<std::string>{"interstitial_call", "online_interstitial_call"}));
  LetTheAdRun();
  EXPECT_EQ(onlineads::InterstitialShows(), 1);
  EXPECT_EQ(LoggedEvents(),
            (std::vector<std::string>{"interstitial_call", "online_interstitial_call",
                                      "main_interstitial", "main_interstitial_showed",
                                      "main_interstitial_close"}))
      << "no open event of the button's own";
  EXPECT_FALSE(Session::InterstitialTimerAdShouldShow) << "the close starts the cool-down";
  EXPECT_TRUE(Refrence::Instance) << "the scene stays";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelBackTest,
                         ::testing::Values(BackCase{"store", &GameManager::StoreBackAd, true},
                                           BackCase{"store", &GameManager::StoreBackAd, false},
                                           BackCase{"setting", &GameManager::SettingBackAd, true},
                                           BackCase{"setting", &GameManager::SettingBackAd, false},
                                           BackCase{"interior", &GameManager::InteriorBackAd, true},
                                           BackCase{"interior", &GameManager::InteriorBackAd,
                                                    false}),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                           return std::string(info.param.name) +
                                  (info.param.coolDownOver ? "_Free" : "_CoolingDown");
                         });

struct EndCase {
  const char* name;
  bool challenge;
  void (GameManager::*press)();
  const char* showEvent;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class EndPanelAdTest : public AdPlacementsTest, public ::testing::WithParamInterface<EndCase> {};

// The level-end interstitial opens over the reloaded scene: its open callback logs the show
// event of the level that asked, its close callback reaches the session; neither needs the old
// scene.
TEST_P(EndPanelAdTest, TheAdsCallbacksRunOverTheReloadedScene) {
  const EndCase& c = GetParam();
  SaveStaticData::isTimeTrials = c.challenge;
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 4);
  engine::PlayerPrefs::SetInt(PrefsManager::TIMER_LEVEL, 4);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  const engine::Ref<Refrence> asked = Refrence::Instance;
  engine::Debug::ClearLines();
  (started.*c.press)();
  EXPECT_FALSE(Logged(c.showEvent));
  stepper.Step();
  ASSERT_FALSE(asked) << "the scene that asked is gone";

  LetTheAdRun();
  EXPECT_TRUE(InOrder(LoggedEvents(),
                      {"interstitial_call", "online_interstitial_call", "main_interstitial",
                       c.showEvent, "main_interstitial_showed", "main_interstitial_close"}));
  EXPECT_EQ(onlineads::Count(LoggedEvents(), c.showEvent), 1);
  EXPECT_FALSE(Session::InterstitialTimerAdShouldShow) << "the close starts the cool-down";
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 5.0));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EndPanelAdTest,
    ::testing::Values(EndCase{"next", false, &GameManager::NexTLevel, "level_3_win_int_show"},
                      EndCase{"challenge_next", true, &GameManager::NexTLevel,
                              "c_level_3_win_int_show"},
                      EndCase{"retry", false, &GameManager::TryAgain, "level_4_fail_int_show"},
                      EndCase{"challenge_no_thanks", true, &GameManager::TryAgain_ChallengeMode,
                              "c_level_4_fail_int_show"},
                      EndCase{"restart", false, &GameManager::Restart, "level_4_restart_int_show"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The skip of the level-5 cut-scene shows the gameplay camera again and shows an interstitial
// with no callbacks: no events of its own, no cool-down, and the cool-down does not hold it.
TEST_F(AdPlacementsTest, TheCutSceneSkipShowsTheCameraAndAPlainInterstitial) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 5);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  auto& camera = Refrence::Instance->CameraHandle->virtualCamera->gameObject();
  camera.SetActive(false);
  Session::InterstitialTimerAdShouldShow = false;
  engine::Debug::ClearLines();

  started.SkipLevel_5_CutScene();
  EXPECT_TRUE(camera.activeSelf());
  ASSERT_TRUE(ForkLiftActivity::Instance) << "the shipped level 5 has its cut-scene";
  EXPECT_DOUBLE_EQ(ForkLiftActivity::Instance->truck->result().percent, 1.0);
  EXPECT_DOUBLE_EQ(ForkLiftActivity::Instance->workerSpline->result().percent, 1.0);
  EXPECT_FALSE(engine::Debug::Contains("no fork-lift activity to skip"));
  LetTheAdRun();
  EXPECT_EQ(onlineads::InterstitialShows(), 1) << "the cool-down does not hold it";
  EXPECT_EQ(LoggedEvents(),
            (std::vector<std::string>{"interstitial_call", "online_interstitial_call",
                                      "main_interstitial", "main_interstitial_showed",
                                      "main_interstitial_close"}));
  ASSERT_TRUE(Session::Instance);
  EXPECT_FALSE(Session::Instance->InterstialAdRoutine.running()) << "no cool-down started";
  EXPECT_TRUE(Refrence::Instance);
}

// A player wins a level and presses Next: the next level loads while the overlay is up, the
// interstitial opens over it and closes, and the cool-down starts.
TEST_F(AdPlacementsTest, NextAfterAWinShowsAnInterstitialOverTheNextLevel) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 3);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  started.win();
  ASSERT_TRUE(stepper.StepUntil(
      [] {
        engine::GameObject* next = gameplaytest::Find("NextBTN");
        return next && next->activeInHierarchy();
      },
      5.0));
  stepper.StepFor(4.0);
  engine::Debug::ClearLines();
  auto& next = static_cast<engine::RectTransform&>(gameplaytest::Find("NextBTN")->transform());
  engine::InputSimulator::Tap(0, next.screenRect().center());
  ASSERT_TRUE(stepper.StepUntil([] { return Logged("interstitial_call"); }, 1.0));
  const auto& overlay = Mirthwood::Monetization::AdsManager::Instance->adLoading;
  EXPECT_TRUE(overlay && overlay->activeSelf()) << "the overlay covers the wait";

  ASSERT_TRUE(stepper.StepUntil([] { return Logged("main_interstitial_close"); }, 5.0));
  EXPECT_TRUE(InOrder(LoggedEvents(),
                      {"level_3_continue_click", "level_3_win_int_call", "interstitial_call",
                       "online_interstitial_call", "main_interstitial", "level_3_win_int_show",
                       "main_interstitial_showed", "main_interstitial_close"}));
  EXPECT_FALSE(Session::InterstitialTimerAdShouldShow);
  GameManager* current = gameplaytest::CurrentGameManager();
  ASSERT_TRUE(current && current != &started);
  EXPECT_TRUE(current->sceneLoaded);
  EXPECT_EQ(current->LevelNo, 4);
  EXPECT_EQ(SaveStaticData::storeSceneName, "lvl4");
  stepper.StepFor(2.5);
  EXPECT_FALSE(overlay->activeSelf());
}

// The close of a panel-exit interstitial starts the cool-down: the next panel exit shows
// nothing until the remote 30 s of game time are over.
TEST_F(AdPlacementsTest, TheCoolDownHoldsPanelExitInterstitialsBackUntilItEnds) {
  GameManager& started = Start();
  ASSERT_TRUE(game);
  started.StoreBackAd();
  LetTheAdRun();
  ASSERT_EQ(onlineads::InterstitialShows(), 1);
  ASSERT_FALSE(Session::InterstitialTimerAdShouldShow);
  started.SettingBackAd();
  LetTheAdRun();
  EXPECT_EQ(onlineads::InterstitialShows(), 1) << "held back";
  stepper.StepFor(30.0);
  EXPECT_TRUE(Session::InterstitialTimerAdShouldShow);
  started.InteriorBackAd();
  LetTheAdRun();
  EXPECT_EQ(onlineads::InterstitialShows(), 2);
}

}  // namespace
