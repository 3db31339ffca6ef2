#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "sdk/ads/AdsNetwork.h"
#include "tests/game/Monetization/AdsManagerTestSupport.h"

namespace {

using ads_test::Events;
using ads_test::Facade;
using ads_test::Logged;
using ads_test::Shows;
using sdk::ads::AdError;
using sdk::ads::AdsNetwork;
using sdk::ads::ShowScript;

using FirebaseType = ads_test::FirebaseManager::DefaultValue::ValueType;

struct InterstitialCase {
  const char* name;
  bool allAds;
  // Sets the phone and the toolkit up once the facade stands.
  void (*arrange)(Facade&);
  Events events;
  // The caller's callbacks that ran, in order.
  admob_test::Lines callbacks;
  int shows;
};

void PrintTo(const InterstitialCase& c, std::ostream* os) {
  *os << c.name;
}

void LoadInterstitial(Facade& f) {
  f.kit.manager->LoadInterstitialAd(0);
  ASSERT_TRUE(
      f.stepper.StepUntil([&f] { return f.kit.manager->IsInterstitialAvailable(-1); }, 2.0));
}

class InterstitialRequest : public ::testing::TestWithParam<InterstitialCase> {};

// One request per case, in the event order the placements report: the switch, the two call
// events, the device's network, then the main slot, else the fallback slot, and the slot's show.
TEST_P(InterstitialRequest, ReportsAndShowsByTheSlots) {
  const InterstitialCase& c = GetParam();
  using Type = FirebaseType;
  Facade f({{{"AllAds", c.allAds ? "true" : "false", Type::Bool}}, 0.0f, -1});
  ASSERT_TRUE(f.initialized && f.remoteIn);
  c.arrange(f);
  engine::Debug::ClearLines();

  f.facade->ShowInterstitial(0, true, f.log.Callback("open"), f.log.Callback("close"),
                             f.log.Callback("fail"));
  EXPECT_TRUE(f.log.entries.empty()) << "no callback inside the request";
  f.stepper.StepFor(3.0);
  EXPECT_EQ(Logged(), c.events);
  EXPECT_EQ(f.log.Names(), c.callbacks);
  EXPECT_EQ(Shows("Interstitial"), c.shows);
  EXPECT_FALSE(f.overlay->activeSelf()) << "the overlay is down again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRequest,
    ::testing::Values(
        InterstitialCase{"AllAdsOff", false, LoadInterstitial, {}, {}, 0},
        InterstitialCase{
            "ProbeOffline",
            true,
            [](Facade& f) {
              LoadInterstitial(f);
              CorvaneAssets::Networking::ConnectionDetector::Main->SetAvailableForTesting(false);
            },
            {"interstitial_call", "offline_interstitial_call", "main_interstitial"},
            {},
            0},
        InterstitialCase{"NoDeviceNetwork",
                         true,
                         [](Facade& f) {
                           LoadInterstitial(f);
                           admob_test::SetOnline(false);
                         },
                         {"interstitial_call", "offline_interstitial_call"},
                         {},
                         0},
        InterstitialCase{"MainReady",
                         true,
                         LoadInterstitial,
                         {"interstitial_call", "online_interstitial_call", "main_interstitial",
                          "main_interstitial_showed", "main_interstitial_close"},
                         {"open", "close"},
                         1},
        InterstitialCase{"MainNotReadyFallbackReady",
                         true,
                         [](Facade& f) {
                           LoadInterstitial(f);
                           f.facade->Interstitial_Type.Main_Ad = ads_test::kNoNetwork;
                         },
                         {"interstitial_call", "online_interstitial_call",
                          "main_interstitial_not_available", "fallback_interstitial",
                          "fallback_interstitial_showed", "fallback_interstitial_close"},
                         {"open", "close"},
                         1},
        InterstitialCase{"NeitherReady",
                         true,
                         [](Facade&) {},
                         {"interstitial_call", "online_interstitial_call",
                          "main_interstitial_not_available", "fallback_interstitial_not_available"},
                         {},
                         0},
        InterstitialCase{"MainFailsThenTheFallbackRetry",
                         true,
                         [](Facade& f) {
                           AdsNetwork::QueueShow("inter-0",
                                                 ShowScript::FailToShow(AdError::NotReady()));
                           LoadInterstitial(f);
                         },
                         // The retry finds the failed unit not ready: only the toolkit's warning.
                         {"interstitial_call", "online_interstitial_call", "main_interstitial",
                          "viewfail_fallback", "main_interstitial_failed"},
                         {"fail"},
                         2}),
    [](const ::testing::TestParamInfo<InterstitialCase>& info) { return info.param.name; });

// The overlay goes up with the request, the show follows `adLoadingWait` seconds of real time
// later, and the overlay comes down 2 s after that, also with game time stopped.
TEST(InterstitialOverlay, StaysUpForTheWaitAndTwoSecondsOfRealTime) {
  Facade f({Facade::AdsOn(), 1.5f, -1});
  ASSERT_TRUE(f.LoadBoth());
  engine::Time::SetTimeScale(0.0f);
  engine::Debug::ClearLines();
  f.facade->ShowInterstitial(0, true);
  EXPECT_TRUE(f.overlay->activeSelf());
  f.stepper.StepFor(1.4);
  EXPECT_EQ(Shows("Interstitial"), 0);
  EXPECT_TRUE(f.overlay->activeSelf());
  f.stepper.StepFor(0.2);
  EXPECT_EQ(Shows("Interstitial"), 1);
  f.stepper.StepFor(1.8);
  EXPECT_TRUE(f.overlay->activeSelf());
  f.stepper.StepFor(0.2);
  EXPECT_FALSE(f.overlay->activeSelf());
  engine::Time::SetTimeScale(1.0f);
}

// Only the newest pending show runs: a second request stops the first one's overlay routine.
TEST(InterstitialOverlay, ASecondRequestReplacesThePendingShow) {
  Facade f({Facade::AdsOn(), 1.0f, -1});
  ASSERT_TRUE(f.LoadBoth());
  f.facade->ShowInterstitial(0, true, f.log.Callback("first"));
  f.stepper.StepFor(0.5);
  f.facade->ShowInterstitial(0, true, f.log.Callback("second"));
  f.stepper.StepFor(0.9);
  EXPECT_EQ(Shows("Interstitial"), 0);
  f.stepper.StepFor(0.2);
  EXPECT_EQ(Shows("Interstitial"), 1);
  f.stepper.StepFor(3.0);
  EXPECT_EQ(Shows("Interstitial"), 1);
  EXPECT_EQ(f.log.Names(), admob_test::Lines{"second"});
}

// The game asks for unit 0, but availability is judged on the unit the toolkit used last: with
// unit 1 loaded last and unit 0 empty, the facade goes ahead and the toolkit finds unit 0 not
// ready.
TEST(InterstitialAvailability, IsJudgedOnTheUnitUsedLastWhileTheShowNamesUnitZero) {
  Facade f;
  f.kit.manager->LoadInterstitialAd(1);
  ASSERT_TRUE(f.stepper.StepUntil([&f] { return f.kit.manager->IsInterstitialAvailable(1); }, 2.0));
  EXPECT_FALSE(f.kit.manager->IsInterstitialAvailable(0));
  EXPECT_TRUE(f.facade->IsInterstitialAvailable(f.facade->Interstitial_Type.Main_Ad));
  engine::Debug::ClearLines();
  f.facade->ShowInterstitial(0, true, f.log.Callback("open"));
  f.stepper.StepFor(3.0);
  EXPECT_EQ(Logged(),
            (Events{"interstitial_call", "online_interstitial_call", "main_interstitial"}));
  EXPECT_TRUE(admob_test::HasLineStartingWith("Admob - Showing Interstitial ad at index : 0 "));
  EXPECT_EQ(admob_test::CountLine("Admob - Interstitial Ad Not Ready"), 1);
  EXPECT_TRUE(f.log.entries.empty());
}

// Without the toolkit or the analytics manager no ad can show: a warning, never a step on
// nothing.
TEST(MissingServices, MakeTheAdACannotShowWithAWarning) {
  Facade f;
  ASSERT_TRUE(f.LoadBoth());
  engine::DestroyImmediate(&f.kit.manager->gameObject());
  engine::Debug::ClearLines();
  f.facade->ShowInterstitial(0, true, f.log.Callback("open"));
  f.facade->ShowRewarded(-1, true, f.log.Callback("success"));
  f.stepper.StepFor(3.0);
  EXPECT_TRUE(engine::Debug::Contains("no AdManager, the ad cannot show"));
  EXPECT_EQ(Shows("Interstitial") + Shows("Rewarded"), 0);
  EXPECT_TRUE(f.log.entries.empty());
  EXPECT_FALSE(f.facade->CanShowAppOpen());

  engine::DestroyImmediate(&ads_test::FirebaseManager::Main->gameObject());
  engine::Debug::ClearLines();
  f.facade->ShowInterstitial(0, true);
  EXPECT_TRUE(engine::Debug::Contains("no FirebaseManager"));
}

}  // namespace
