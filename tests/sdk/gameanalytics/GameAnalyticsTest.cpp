/*
 * Checks that paid ad impressions reach the analytics backend once each, and that the keys in the
 * settings get there without appearing in the log. Ads come from a scripted network, and each test
 * subscribes its ad from the ad's own paid handler, so the subscription is made while an event is
 * being raised. The event under way must still be recorded.
 */
#include "sdk/gameanalytics/GameAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/gameanalytics/GameAnalyticsBackend.h"

namespace sdk::gameanalytics {
namespace {

using sdk::ads::AdsNetwork;
using sdk::ads::AdValue;
using sdk::ads::PrecisionType;
using sdk::ads::ShowScript;
using sdk::ads::ShowStep;

TEST(GameAnalytics, AnAdSubscribedFromItsPaidHandlerReportsEachImpressionOnce) {
  engine::testing::Stepper stepper;
  sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  GameAnalytics::Initialize();
  GameAnalytics::SubscribeMediationImpressions("other-mediation");
  AdsNetwork::QueueFill("inter-1", {"", "Source B"});
  std::shared_ptr<sdk::ads::InterstitialAd> ad;
  sdk::ads::InterstitialAd::Load("inter-1", {}, [&](auto loaded, auto) { ad = loaded; });
  stepper.Step(2);
  // The ad is dereferenced below, so a failed load has to end the test here.
  ASSERT_NE(ad, nullptr);
  // A show with two paid impressions; the game subscribes the ad again at every paid event.
  AdsNetwork::QueueShow(
      "inter-1", {{ShowStep::Opened(), ShowStep::Paid({1200, "USD", PrecisionType::Precise}),
                   ShowStep::Paid({800, "USD", PrecisionType::Estimated}), ShowStep::Closed()}});
  // Runs at both paid events, so the same ad is subscribed twice. Two records and one subscribed
  // ad show that the first event was caught and the second was not doubled. Capturing ad by
  // reference also keeps the listener from owning the ad that owns it.
  ad->onPaid.AddListener(
      [&](const AdValue&) { GameAnalytics::SubscribeAd("configured-unit", ad); });
  ad->Show();
  stepper.Step(4);

  auto records = GameAnalyticsBackend::Records();
  ASSERT_EQ(records.size(), 2u);
  // The record carries the unit named at subscription, not "inter-1", under which the ad was
  // loaded.
  EXPECT_EQ(records[0].adUnitId, "configured-unit");
  EXPECT_EQ(records[0].adSourceName, "Source B");
  EXPECT_EQ(records[0].value.valueMicros, 1200);
  // Micros are millionths of the currency unit: 1200 / 1,000,000 = 0.0012.
  EXPECT_DOUBLE_EQ(records[0].revenue, 0.0012);
  EXPECT_EQ(records[1].value.valueMicros, 800);
  EXPECT_EQ(GameAnalyticsBackend::SubscribedAds(), 1u);
  EXPECT_EQ(GameAnalyticsBackend::MediationSubscriptions(),
            (std::vector<std::string>{"other-mediation"}));
  // No keys were loaded in this test, yet initialisation goes through.
  EXPECT_FALSE(GameAnalyticsBackend::keysSet());
  EXPECT_EQ(GameAnalyticsBackend::initializeCalls(), 1);
  EXPECT_TRUE(GameAnalytics::initialized());
}

TEST(GameAnalytics, BannersReportTooAndKeysAreReadFromTheSettingsButNeverLogged) {
  engine::testing::Stepper stepper;
  engine::Settings::LoadFromText(
      R"({"sdkKeys": {"gameAnalyticsGameKey": "GK-123456", "gameAnalyticsSecretKey": "SK-abcdef"}})",
      "test");
  GameAnalytics::Initialize();
  EXPECT_TRUE(GameAnalyticsBackend::keysSet());
  auto view = sdk::ads::BannerView::Create("banner-1", sdk::ads::AdSize::Banner(),
                                           sdk::ads::AdPosition::Bottom);
  view->onPaid.AddListener([&](const AdValue&) { GameAnalytics::SubscribeAd("banner-1", view); });
  // A banner needs no separate show call: the paid event follows from the load within the four
  // frames stepped.
  view->LoadAd({});
  stepper.Step(4);
  auto records = GameAnalyticsBackend::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].format, sdk::ads::AdFormat::Banner);
  // No value was scripted for this banner, so the network's typical one for the format is
  // expected.
  EXPECT_EQ(records[0].value, AdsNetwork::TypicalValue(sdk::ads::AdFormat::Banner));
  EXPECT_FALSE(engine::Debug::Contains("GK-123456"));
  EXPECT_FALSE(engine::Debug::Contains("SK-abcdef"));
  // Settings left in place would carry the keys into later tests, and the one above expects
  // keysSet() to be false.
  engine::Settings::Reset();
}

}  // namespace
}  // namespace sdk::gameanalytics
