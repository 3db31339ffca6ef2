#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/gameanalytics/GameAnalyticsBackend.h"
#include "tests/game/AdMob/PaidReportersFixture.h"

namespace {

using namespace admob_test;
using sdk::ads::AdsNetwork;
using sdk::ads::ShowScript;
using sdk::attribution::AttributionBackend;
using sdk::gameanalytics::GameAnalyticsBackend;

// App-open and banner paid events end in both revenue reporters, the attribution first; native
// ads report none. Skipped while the reporters record nothing.
class AppOpenAndBannerPaid : public PaidReporters {
 protected:
  void Probe() override {
    auto probe = std::make_shared<sdk::ads::AppOpenAd>("probe");
    Mirthwood::MMP::SolarEngineManager::trackAdmobAdAppOpenImpression({1}, probe);
    GameAnalyticsManager::instance->TrackAdmobAppOpenRevenue("probe", probe);
  }
};

TEST_F(AppOpenAndBannerPaid, AnAppOpenAdReportsTheConfiguredUnitToTheAttributionFirst) {
  engine::Application::SetDevelopmentBuild(true);
  toolkit.kit.appOpen->LoadAppOpenAd(1, false);
  toolkit.stepper.Step(3);
  ASSERT_EQ(RequestedUnits(), (Lines{AppOpenedAd::TEST_AD_ID}));
  AdsNetwork::QueueShow(AppOpenedAd::TEST_AD_ID, ShowScript::Standard({2500}));
  toolkit.kit.appOpen->ShowAppOpenAd(1);
  toolkit.stepper.Step(6);
  const int attribution = Position("attribution", "TrackAdImpression");
  const int gameAnalytics = Position("gameanalytics", "SubscribeAd");
  ASSERT_GE(attribution, 0);
  ASSERT_GE(gameAnalytics, 0);
  EXPECT_LT(attribution, gameAnalytics);
  EXPECT_TRUE(sdk::Journal::Contains("appopen-1")) << "the configured unit, not the test unit";
  ASSERT_EQ(AttributionBackend::Impressions().size(), probeImpressions + 1);
  EXPECT_DOUBLE_EQ(AttributionBackend::Impressions().back().ad_ecpm, 2.5);
}

TEST_F(AppOpenAndBannerPaid, ABannerSeenForTheFirstTimeReportsItsViewWithTheConfiguredUnit) {
  engine::Application::SetDevelopmentBuild(true);
  toolkit.kit.banner->LoadBannerAd(2);
  toolkit.stepper.Step(3);
  AdsNetwork::QueueShow(BannerAd::TEST_AD_ID, ShowScript::Seen({4000}));
  toolkit.kit.banner->ToggleBannerAd(2, true);
  toolkit.stepper.Step(4);
  const int attribution = Position("attribution", "TrackAdImpression");
  const int gameAnalytics = Position("gameanalytics", "SubscribeAd");
  ASSERT_GE(attribution, 0);
  ASSERT_GE(gameAnalytics, 0);
  EXPECT_LT(attribution, gameAnalytics);
  EXPECT_TRUE(sdk::Journal::Contains("banner-2"));
  ASSERT_EQ(AttributionBackend::Impressions().size(), probeImpressions + 1);
  EXPECT_DOUBLE_EQ(AttributionBackend::Impressions().back().ad_ecpm, 4.0);
}

TEST_F(AppOpenAndBannerPaid, ANativeAdsPaidEventReachesNoReporter) {
  toolkit.kit.native->LoadNativeAd(0, 0);
  toolkit.stepper.Step(3);
  toolkit.kit.native->ShowNativeAd(0, 0);
  toolkit.stepper.Step(4);
  EXPECT_EQ(CountLine("Native ad paid an impression."), 1);
  EXPECT_EQ(AttributionBackend::Impressions().size(), probeImpressions);
  EXPECT_EQ(sdk::Journal::Count("gameanalytics", "SubscribeAd"), 0u);
}

}  // namespace
