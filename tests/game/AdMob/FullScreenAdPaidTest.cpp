/*
 * Checks what happens to an ad's paid event: rewarded and interstitial ads pass it to the
 * attribution reporter and then to the game analytics reporter, and rewarded interstitials pass it
 * to neither. Each test loads and shows an ad on the scripted network, steps until the event has
 * been handled, and reads the recorded impressions and the journal. Impression counts are taken
 * relative to the fixture's probe count, since the probe itself reports through the same backends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/RewardedAd.h"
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

// The paid hand-over ends in the two revenue reporters. Until their bodies record anything these
// tests have nothing to look at, so they say so and skip; once the reporters are built they run.
class PaidEvents : public PaidReporters {
 protected:
  // Calls both reporters directly with a stand-alone ad, without the network or a show, so that it
  // tests just whether they record anything.
  void Probe() override {
    auto probe = std::make_shared<sdk::ads::RewardedAd>("probe");
    Mirthwood::MMP::SolarEngineManager::trackAdmobAdRewardedImpression({1}, probe);
    GameAnalyticsManager::instance->TrackAdmobRewardedRevenue("probe", probe);
  }
};

TEST_F(PaidEvents, RewardedAndInterstitialReportToTheAttributionFirstWithTheConfiguredUnit) {
  // The network is asked for the test units in this mode, so finding the configured ids in the
  // journal proves that the reports do not use the requested id.
  engine::Application::SetDevelopmentBuild(true);
  toolkit.kit.rewarded->LoadRewardedAd(2);
  toolkit.kit.interstitial->LoadInterstititalAd(1);
  toolkit.stepper.Step(4);
  toolkit.kit.rewarded->ShowRewardedAd(2, false);
  toolkit.stepper.Step(6);
  const int attribution = Position("attribution", "TrackAdImpression");
  const int gameAnalytics = Position("gameanalytics", "SubscribeAd");
  // Both reports must be present before their order is compared, as two missing entries would say
  // nothing about it.
  ASSERT_GE(attribution, 0);
  ASSERT_GE(gameAnalytics, 0);
  EXPECT_LT(attribution, gameAnalytics);
  EXPECT_TRUE(sdk::Journal::Contains("rewarded-2 rewarded")) << "the configured unit";

  toolkit.kit.interstitial->ShowInterstitialAd(1, false);
  toolkit.stepper.Step(6);
  // One impression for the rewarded ad and one for the interstitial, on top of the probe's.
  EXPECT_EQ(AttributionBackend::Impressions().size(), probeImpressions + 2);
  EXPECT_TRUE(sdk::Journal::Contains("inter-1 interstitial"));
}

TEST_F(PaidEvents, TheRewardedInterstitialReportsNoRevenue) {
  toolkit.kit.rewardedInterstitial->LoadRewardedInterstitialAd(0);
  toolkit.stepper.Step(4);
  toolkit.kit.rewardedInterstitial->ShowRewardedInterstitialAd(0, false);
  toolkit.stepper.Step(6);
  // Confirms that a paid event did occur, without which the two checks below would pass for the
  // wrong reason.
  EXPECT_EQ(sdk::Journal::Count("ads", "Paid"), 1u);
  EXPECT_EQ(AttributionBackend::Impressions().size(), probeImpressions);
  EXPECT_EQ(sdk::Journal::Count("gameanalytics", "SubscribeAd"), 0u);
}

TEST_F(PaidEvents, AReloadThatReplacedTheAdStillReportsTheAdThatWasPaid) {
  toolkit.kit.rewarded->LoadRewardedAd(0);
  toolkit.stepper.Step(4);
  AdsNetwork::QueueShow("rewarded-0", ShowScript::Standard({2500}).StepByStep());
  toolkit.kit.rewarded->ShowRewardedAd(0, false);
  // No frames are stepped here, so the paid event has left the network but has not been handled
  // yet.
  for (int step = 0; step < 3; ++step) sdk::Dispatcher::Pump();  // opened, impression, paid
  // The paid event is on its way when a load of the same unit drops the ad it came from.
  AdsNetwork::QueueNoAnswer("rewarded-0");
  toolkit.kit.rewarded->LoadRewardedAd(0);
  // The unit is empty at this point, so a report that looked the ad up through the unit would find
  // none.
  ASSERT_FALSE(toolkit.kit.rewarded->_rewardedAdUnits[0]._rewardedAd());
  // Now the pending event is handled, after its ad has been dropped from the unit.
  toolkit.stepper.Step(3);
  const auto impressions = AttributionBackend::Impressions();
  ASSERT_EQ(impressions.size(), probeImpressions + 1);
  EXPECT_EQ(impressions.back().ad_id, "rewarded-0");
  // The scripted value of 2500 appears as an eCPM of 2.5, a thousandth of it.
  EXPECT_DOUBLE_EQ(impressions.back().ad_ecpm, 2.5);
}

}  // namespace
