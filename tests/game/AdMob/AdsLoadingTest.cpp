#include "game/AdMob/AdsLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/testing/LogLines.h"
#include "engine/ui/Text.h"
#include "game/Firebase/FirebaseManager.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using CorvaneAssets::AdMob::AdsLoading;

// The analytics events logged so far, without their sender.
Lines Events() {
  constexpr std::string_view prefix = "Logging Firebase event ";
  Lines events;
  for (const auto& line : ConsoleLines()) {
    if (!line.starts_with(prefix)) continue;
    const std::string rest = line.substr(prefix.size());
    events.push_back(rest.substr(0, rest.find(" by ")));
  }
  return events;
}

int Count(const Lines& lines, const std::string& name) {
  int count = 0;
  for (const auto& line : lines) count += line == name;
  return count;
}

// A notice panel with its text, as the scene's template builds it.
engine::GameObject& BuildNotice() {
  auto& notice = engine::GameObject::Create("Notice");
  engine::GameObject::Create("NoticeText", &notice.transform()).AddComponent<engine::Text>();
  return notice;
}

engine::GameObject& BuildNoticeWithHiddenText() {
  auto& notice = engine::GameObject::Create("HiddenNotice");
  auto& text = engine::GameObject::Create("NoticeText", &notice.transform());
  text.AddComponent<engine::Text>();
  text.SetActive(false);
  return notice;
}

engine::GameObject* FindNotice(const std::string& name = "Notice") {
  return engine::GameObject::Find(name);
}

// The panels as a scene lays them out: the loading and wait panels below the component's own
// object, which is hidden until one of them shows, and the no-internet panel beside it.
class Panels : public ::testing::Test {
 protected:
  Panels() {
    engine::GameObject::Create("Firebase").AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    auto& host = engine::GameObject::Create("AdsLoading");
    panels = &host.AddComponent<AdsLoading>();
    panels->_noRewardedDuration = 3.0f;
    panels->_noRewarded = &Hidden("NoRewarded", &host);
    panels->_wait = &Hidden("Wait", &host);
    panels->_noInternet = &Hidden("NoInternet", nullptr);
    panels->_noRewardedTemplate = engine::Template("Notice", BuildNotice);
    host.SetActive(false);
    step();
    engine::Debug::ClearLines();
  }

  static engine::GameObject& Hidden(const std::string& name, engine::GameObject* parent) {
    auto& panel = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    panel.SetActive(false);
    return panel;
  }
  void step(int frames = 1) { toolkit.stepper.Step(frames); }
  bool HostShown() const { return panels->gameObject().activeSelf(); }
  bool NoInternetShown() const { return panels->_noInternet->activeSelf(); }
  // The device has a network (or not); the probe's answer plays no part in these panels.
  static void SetDeviceNetwork(bool reachable) {
    engine::Application::SetInternetReachability(
        reachable ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                  : engine::NetworkReachability::NotReachable);
  }

  OnlineToolkit toolkit{0.05};
  engine::Ref<AdsLoading> panels;
};

TEST_F(Panels, TheLoadingPanelHidesItselfAfterItsDurationOfGameTime) {
  panels->DisplayLoading();
  EXPECT_TRUE(HostShown());
  EXPECT_TRUE(panels->_noRewarded->activeSelf());
  EXPECT_TRUE(panels->_isDisplayingLoading);
  toolkit.stepper.StepFor(1.0);
  panels->DisplayLoading();  // ignored: the timer is not restarted
  toolkit.stepper.StepFor(1.9);
  EXPECT_TRUE(panels->_isDisplayingLoading);
  toolkit.stepper.StepFor(0.2);
  EXPECT_FALSE(panels->_isDisplayingLoading);
  EXPECT_FALSE(HostShown());
  EXPECT_FALSE(panels->_noRewarded->activeSelf());
}

TEST_F(Panels, TheLoadingPanelStaysWhileGameTimeIsHeld) {
  engine::Time::SetTimeScale(0.0f);
  panels->DisplayLoading();
  toolkit.stepper.StepFor(10.0);
  EXPECT_TRUE(panels->_isDisplayingLoading);
  engine::Time::SetTimeScale(1.0f);
  toolkit.stepper.StepFor(3.2);
  EXPECT_FALSE(panels->_isDisplayingLoading);
}

TEST_F(Panels, TheWaitPanelStaysUntilHiddenAndHidingEitherPanelTakesTheirSharedObject) {
  panels->DisplayWait();
  toolkit.stepper.StepFor(30.0);
  EXPECT_TRUE(panels->_wait->activeSelf());
  EXPECT_TRUE(HostShown());
  panels->DisplayLoading();
  panels->HideWait();
  EXPECT_FALSE(HostShown()) << "the loading panel's parent went with the wait panel";
  EXPECT_TRUE(panels->_isDisplayingLoading);
  EXPECT_FALSE(panels->_isDisplayingWait);
  panels->DisplayWait();
  EXPECT_TRUE(HostShown());
}

TEST_F(Panels, WithANetworkTheNoticeShowsForAMomentAndNothingIsLogged) {
  SetDeviceNetwork(true);
  ConnectionDetector::Main->SetAvailableForTesting(false);  // no probe has succeeded
  panels->OnAdNotAvailable();
  panels->OnAdNotAvailable();
  step();
  engine::GameObject* notice = FindNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetComponentInChildren<engine::Text>()->text(), "Ads are loading..");
  const engine::Ref<engine::GameObject> first(notice);
  toolkit.stepper.StepFor(1.0);
  EXPECT_TRUE(first);
  toolkit.stepper.StepFor(0.4);
  EXPECT_FALSE(first) << "gone 1.25 s later";
  EXPECT_EQ(FindNotice(), nullptr) << "each call made its own copy, and both went";
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(NoInternetShown());
  EXPECT_FALSE(HostShown());
  EXPECT_FALSE(panels->_isDisplayingLoading);
}

TEST_F(Panels, ANoticeWithoutAShownTextIsLeftUnwrittenWithAWarning) {
  SetDeviceNetwork(true);
  panels->_noRewardedTemplate = engine::Template("HiddenNotice", BuildNoticeWithHiddenText);
  panels->OnAdNotAvailable();
  EXPECT_EQ(engine::testing::WarningCount("has no shown text"), 1);
  toolkit.stepper.StepFor(1.5);
  EXPECT_EQ(FindNotice("HiddenNotice"), nullptr) << "the copy still goes";
  panels->_noRewardedTemplate = {};
  panels->OnAdNotAvailable();
  step();
}

TEST_F(Panels, OfflineTheNoInternetPanelWaitsForTheNetworkAndOutlivesTheOtherPanels) {
  SetDeviceNetwork(false);
  panels->DisplayWait();
  panels->OnAdNotAvailable();
  EXPECT_TRUE(NoInternetShown());
  EXPECT_EQ(Events(), (Lines{"no_internet_visit"}));
  EXPECT_FALSE(FindNotice());
  // The wait panel goes, then a loading panel comes and goes: none of it ends the wait.
  panels->HideWait();
  panels->DisplayLoading();
  toolkit.stepper.StepFor(4.0);
  panels->HideLoading();
  panels->NotInternetClose();
  EXPECT_FALSE(NoInternetShown());
  toolkit.stepper.StepFor(2.0);
  EXPECT_TRUE(panels->noInternetRoutine.running());

  panels->OnAdNotAvailable();  // shown again, with a fresh wait
  EXPECT_TRUE(NoInternetShown());
  SetDeviceNetwork(true);
  step(2);
  EXPECT_EQ(Events(), (Lines{"no_internet_visit", "no_internet_visit", "internet_connected"}))
      << "the earlier wait was replaced, so only one connection is logged";
  EXPECT_FALSE(NoInternetShown());
  EXPECT_FALSE(panels->noInternetRoutine.running());
}

TEST_F(Panels, AClosedNoInternetPanelStillLogsTheConnection) {
  SetDeviceNetwork(false);
  panels->OnAdNotAvailable();
  panels->NotInternetClose();
  step(5);
  SetDeviceNetwork(true);
  step(2);
  EXPECT_EQ(Count(Events(), "internet_connected"), 1);
  EXPECT_FALSE(NoInternetShown());
}

TEST_F(Panels, TheWaitEndsWithThePanelsScene) {
  SetDeviceNetwork(false);
  panels->OnAdNotAvailable();
  const engine::RoutineHandle wait = panels->noInternetRoutine;
  engine::Destroy(panels->gameObject());
  engine::Destroy(panels->_noInternet.get());
  step();
  EXPECT_FALSE(wait.running());
  SetDeviceNetwork(true);
  step(3);
  EXPECT_EQ(Count(Events(), "internet_connected"), 0);
}

// Panels whose object was never shown never woke, so nothing tells them they go: the wait
// sees it by itself.
TEST_F(Panels, TheWaitAlsoEndsWithPanelsThatNeverWoke) {
  auto& host = engine::GameObject::Create("NeverShown");
  host.SetActive(false);
  auto& asleep = host.AddComponent<AdsLoading>();
  asleep._noInternet = &Hidden("OtherNoInternet", nullptr);
  SetDeviceNetwork(false);
  asleep.OnAdNotAvailable();
  const engine::RoutineHandle wait = asleep.noInternetRoutine;
  ASSERT_TRUE(wait.running());
  engine::Destroy(host);
  step(2);
  EXPECT_FALSE(wait.running());
  SetDeviceNetwork(true);
  step(2);
  EXPECT_EQ(Count(Events(), "internet_connected"), 0);
}

struct ShortcutCase {
  bool isWifi;
  const char* event;
  const char* action;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
  *os << (c.isWifi ? "WiFi" : "Data");
}

class Shortcuts : public Panels, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcuts, OpenTheirSettingsScreenAfterLoggingTheirClick) {
  panels->OpenWifiSettingsScreen(GetParam().isWifi);
  EXPECT_EQ(Events(), (Lines{GetParam().event}));
  const auto& started = engine::AndroidBridge::startedActivities();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].intent.action, GetParam().action);
  EXPECT_TRUE(started[0].ok);
  EXPECT_EQ(engine::testing::WarningCount(), 0);
}

TEST_P(Shortcuts, AFailedIntentIsCaughtAndTheClickStaysLogged) {
  engine::AndroidBridge::SetStartActivityFailure("SecurityException: denied");
  panels->OpenWifiSettingsScreen(GetParam().isWifi);
  EXPECT_EQ(Events(), (Lines{GetParam().event}));
  EXPECT_EQ(engine::testing::WarningCount("Wifie Exception: SecurityException: denied"), 1);
}

TEST_P(Shortcuts, OffAndroidOnlyWarn) {
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  panels->OpenWifiSettingsScreen(GetParam().isWifi);
  EXPECT_EQ(engine::testing::WarningCount("Wi-Fi settings can only be opened on Android devices."),
            1);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(engine::AndroidBridge::startedActivities().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothScreens, Shortcuts,
    ::testing::Values(ShortcutCase{true, "wifi_click", "android.settings.WIFI_SETTINGS"},
                      ShortcutCase{false, "data_click", "android.settings.DATA_ROAMING_SETTINGS"}),
    [](const auto& info) { return std::string(info.param.isWifi ? "WiFi" : "Data"); });

}  // namespace
