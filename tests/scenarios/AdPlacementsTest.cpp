#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::Logged;
using gameplaytest::LoggedEvents;
using Mirthwood::Monetization::AdsManager;

// The remote defaults: every panel switch and the cut-scene switch on, "LevelWinAdExclude" and
// "LevelFailAdExclude" 2, "RestartBTN_AdOnLevel" 3. The facade shows no ad by itself, so the
// tests answer its last request by hand, as an ad opening and closing would.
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
    return *game;
  }

  static AdsManager& Ads() { return *AdsManager::Instance; }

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

// A back button asks for an interstitial only outside the cool-down; it logs nothing either way.
TEST_P(PanelBackTest, AsksForAnInterstitialOnlyOutsideTheCoolDown) {
  const BackCase& c = GetParam();
  GameManager& started = Start();
  ASSERT_TRUE(game);
  Session::InterstitialTimerAdShouldShow = c.coolDownOver;
  const int before = Ads().interstitialRequests();
  engine::Debug::ClearLines();
  (started.*c.press)();
  EXPECT_TRUE(LoggedEvents().empty());
  ASSERT_EQ(Ads().interstitialRequests(), before + (c.coolDownOver ? 1 : 0));
  if (!c.coolDownOver) return;
  const auto& request = Ads().lastInterstitial();
  EXPECT_EQ(request.adIndex, 0);
  EXPECT_TRUE(request.reload);
  EXPECT_FALSE(request.onAdOpen);
  EXPECT_TRUE(request.onAdClose) << "the close starts the cool-down";
  EXPECT_FALSE(request.onViewFail);
  request.onAdClose();
  stepper.Step();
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
  const int before = Ads().interstitialRequests();
  (started.*c.press)();
  ASSERT_EQ(Ads().interstitialRequests(), before + 1);
  const AdsManager::InterstitialRequest request = Ads().lastInterstitial();
  EXPECT_EQ(request.adIndex, 0);
  EXPECT_TRUE(request.reload);
  ASSERT_TRUE(request.onAdOpen && request.onAdClose);
  EXPECT_FALSE(Logged(c.showEvent));

  const engine::Ref<Refrence> asked = Refrence::Instance;
  stepper.Step();
  ASSERT_FALSE(asked) << "the scene that asked is gone";
  engine::Debug::ClearLines();
  request.onAdOpen();
  request.onAdClose();
  EXPECT_EQ(LoggedEvents(), std::vector<std::string>{c.showEvent});
  ASSERT_TRUE(stepper.StepUntil(
      [] {
        return gameplaytest::CurrentGameManager() &&
               gameplaytest::CurrentGameManager()->sceneLoaded;
      },
      5.0));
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

// The skip of the level-5 cut-scene shows the gameplay camera again and asks for an
// interstitial with no callbacks: no events, no cool-down.
TEST_F(AdPlacementsTest, TheCutSceneSkipShowsTheCameraAndAsksForAPlainInterstitial) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 5);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  auto& camera = Refrence::Instance->CameraHandle->virtualCamera->gameObject();
  camera.SetActive(false);
  Session::InterstitialTimerAdShouldShow = false;
  const int before = Ads().interstitialRequests();
  engine::Debug::ClearLines();

  started.SkipLevel_5_CutScene();
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_TRUE(engine::Debug::Contains("no fork-lift activity to skip"))
      << "the shipped level 5 has no cut-scene to jump over";
  EXPECT_TRUE(LoggedEvents().empty());
  ASSERT_EQ(Ads().interstitialRequests(), before + 1) << "the cool-down does not hold it";
  const auto& request = Ads().lastInterstitial();
  EXPECT_EQ(request.adIndex, 0);
  EXPECT_TRUE(request.reload);
  EXPECT_FALSE(request.onAdOpen);
  EXPECT_FALSE(request.onAdClose);
  EXPECT_FALSE(request.onViewFail);
  stepper.StepFor(3.5);
  EXPECT_TRUE(Refrence::Instance);
}

}  // namespace
