/*
 * Plays the gameplay scene before a connection is there and checks what the player can see and
 * touch and what the game logs. The fixture starts a chosen main level; a test then either meets
 * the level's own popup or invokes an event on the ad manager to bring up the toolkit's panels.
 * Taps go in as simulated input at an object's centre, and results are read back by object name,
 * by raycast and from the event log. Counts are running totals, so one expected late in a test
 * includes what earlier steps logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AdMob/AdManager.h"
#include "game/Cross_btn.h"
#include "game/Scripts/GameManager.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using CorvaneAssets::AdMob::AdManager;
using Names = std::vector<std::string>;

// The events logged so far, without the sender some of them name.
Names Events() {
  Names events;
  // Without " by " in the event, find gives npos and substr keeps the whole string; "x_click by y"
  // comes out as "x_click".
  for (auto event : gameplaytest::LoggedEvents())
    events.push_back(event.substr(0, event.find(" by ")));
  return events;
}

int Count(const std::string& event) {
  const Names events = Events();
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool Shown(const std::string& name) {
  return gameplaytest::Find(name) != nullptr;
}

// A name without a rect gives a default point instead of failing, so callers check that the object
// is shown first when that matters, as Tap does.
engine::Vector2 CentreOf(const std::string& name) {
  engine::RectTransform* rect = gameplaytest::RectNamed(name);
  return rect ? rect->screenRect().center() : engine::Vector2{};
}

// What a finger on the object's centre would touch first.
std::string TouchedAt(const std::string& name) {
  engine::GameObject* hit = engine::EventSystem::Raycast(CentreOf(name));
  return hit ? hit->name() : "";
}

class GamePlayOffline : public ::testing::Test {
 protected:
  // The level is stored after the reset and before the scene starts, so the scene comes up with it
  // in place. A failed ASSERT leaves only this helper, not the test that called it.
  void Start(int classicLevel) {
    gameplaytest::ResetGameState();
    engine::PlayerPrefs::SetInt("ClassicLevel", classicLevel);
    game = gameplaytest::StartGamePlay(stepper);
    ASSERT_TRUE(game);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(Shown(name)) << name;
    engine::InputSimulator::Tap(0, CentreOf(name));
    stepper.Step(2);
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
  GameManager* game = nullptr;
};

TEST_F(GamePlayOffline, MainLevelFourAsksForAConnectionAndTheWatchLetsThePlayerOnOnceOnline) {
  Start(4);
  ASSERT_TRUE(Shown("NoInternetPopup"));
  EXPECT_EQ(Count("level_4_no_internet_visit"), 1);
  EXPECT_EQ(TouchedAt("TarnwickBTN"), "NoInternetPopup") << "the popup covers the menu";
  EXPECT_EQ(TouchedAt("SteeringWheel"), "NoInternetPopup") << "and the wheel";

  Tap("InternetRetryBTN");
  EXPECT_EQ(Count("level_4_internet_retry_click"), 1);
  EXPECT_TRUE(Shown("ConnectingPanel"));
  // The connecting panel gets just over 3 s to go by itself; the 10 s after it show that retrying
  // alone never lifts the popup.
  stepper.StepFor(3.1);
  EXPECT_FALSE(Shown("ConnectingPanel"));
  stepper.StepFor(10.0);
  EXPECT_TRUE(Shown("NoInternetPopup")) << "nothing but a connection takes it away";

  admob_test::SetOnline(true);
  ASSERT_TRUE(stepper.StepUntil([] { return !Shown("NoInternetPopup"); }, 1.1));
  EXPECT_EQ(TouchedAt("TarnwickBTN"), "TarnwickBTN");
}

TEST_F(GamePlayOffline, MainLevelThreeAsksForNothing) {
  Start(3);
  stepper.StepFor(1.0);
  EXPECT_FALSE(Shown("NoInternetPopup"));
  EXPECT_EQ(Count("level_3_no_internet_visit"), 0);
}

// The toolkit's panels answer the ad manager's events, as the scene wires them.
TEST_F(GamePlayOffline, TheToolkitsNoInternetPanelOffersTheSettingsAndGoesWithTheNetwork) {
  Start(1);
  ASSERT_TRUE(AdManager::Main);
  AdManager::Main->_onAdNotAvailable.Invoke();
  ASSERT_TRUE(Shown("NoInternet"));
  EXPECT_EQ(Count("no_internet_visit"), 1);
  Tap("WifiBTN");
  Tap("DataBTN");
  EXPECT_EQ(Count("wifi_click"), 1);
  EXPECT_EQ(Count("data_click"), 1);
  const auto& started = engine::AndroidBridge::startedActivities();
  // The size is asserted first because the two entries are indexed below, in the order the buttons
  // were tapped.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].intent.action, "android.settings.WIFI_SETTINGS");
  EXPECT_EQ(started[1].intent.action, "android.settings.DATA_ROAMING_SETTINGS");
  Tap("NoInternetCloseBTN");
  EXPECT_TRUE(Shown("NoInternet")) << "its close button waits before it can be pressed";
  // Six frames have passed since the two settings taps began; stepping the whole delay on top puts
  // the second close tap past the wait.
  stepper.StepFor(Cross_btn::kDelay);
  Tap("NoInternetCloseBTN");
  EXPECT_FALSE(Shown("NoInternet"));

  // Only the device's network counts here, not the probe.
  engine::Application::SetInternetReachability(
      engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  stepper.Step(2);
  EXPECT_EQ(Count("internet_connected"), 1) << "the closed panel's wait went on";

  // With a network now reachable, the event that opened the panel before brings a short notice
  // instead, so the visit count is still 1 at the end.
  AdManager::Main->_onAdNotAvailable.Invoke();
  stepper.Step();
  engine::GameObject* notice = gameplaytest::Find("AdsLoadingNotice");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->GetComponentInChildren<engine::Text>()->text(), "Ads are loading..");
  stepper.StepFor(1.3);
  EXPECT_FALSE(gameplaytest::Find("AdsLoadingNotice"));
  EXPECT_EQ(Count("no_internet_visit"), 1);
}

TEST_F(GamePlayOffline, AnInstantAdHoldsTheWaitPanelUntilItIsOver) {
  Start(1);
  ASSERT_TRUE(AdManager::Main);
  AdManager::Main->_onInstantAdLoading.Invoke();
  EXPECT_TRUE(Shown("Wait"));
  EXPECT_EQ(TouchedAt("SteeringWheel"), "Wait");
  stepper.StepFor(5.0);
  EXPECT_TRUE(Shown("Wait"));
  AdManager::Main->_onInstantAdFinished.Invoke();
  EXPECT_FALSE(Shown("Wait"));
  EXPECT_FALSE(Shown("AdsLoading"));
}

// The manager outlives the scene: after a reload only the new scene's panels answer it.
TEST_F(GamePlayOffline, AfterAReloadTheManagersEventsReachTheNewPanelsOnly) {
  Start(1);
  AdManager::Main->_onAdNotAvailable.Invoke();
  ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper));
  EXPECT_FALSE(Shown("NoInternet"));
  // One visit comes from each scene, which makes 2; an old panel still listening would answer this
  // second event as well and make it 3.
  AdManager::Main->_onAdNotAvailable.Invoke();
  EXPECT_TRUE(Shown("NoInternet"));
  EXPECT_EQ(Count("no_internet_visit"), 2);
  admob_test::SetOnline(true);
  stepper.Step(2);
  EXPECT_EQ(Count("internet_connected"), 1) << "the old scene's wait ended with it";
}

}  // namespace
