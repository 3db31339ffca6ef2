#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Services.h"
#include "engine/platform/Settings.h"
#include "sdk/ads/TestUnits.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::TestUnits;

TEST(ServicesAdToolkit, TheManagerHoldsItsConsentAndControllersAndTheFirstLoadsWaitForTheNetwork) {
  engine::testing::Stepper stepper(0.05);
  SetOnline(false);  // no probe reaches the web
  content::BuildServices();
  SetOnline(false);
  ASSERT_TRUE(AdManager::Main);
  auto& object = AdManager::Main->gameObject();
  auto* inter = object.GetComponentInChildren<InterstitiallAd>();
  auto* rewarded = object.GetComponentInChildren<RewardeddAd>();
  auto* rinter = object.GetComponentInChildren<InterstitialRewardedAd>();
  ASSERT_TRUE(object.GetComponentInChildren<AdMobInitialization>());
  ASSERT_TRUE(inter && rewarded && rinter);
  EXPECT_GE(inter->_interstitialAdUnits.size(), 2u);
  EXPECT_GE(rinter->_rewardedInterstitialAdUnits.size(), 2u);
  ASSERT_EQ(rewarded->_rewardedAdUnits.size(), 3u);
  EXPECT_TRUE(rewarded->_rewardedAdUnits[1].ExcludeFromAutoplay());
  EXPECT_EQ(inter->_interstitialAdUnits[0].AdUnitID(), TestUnits::kInterstitial);

  stepper.StepFor(20.0);
  EXPECT_TRUE(RequestedUnits().empty()) << "offline: consent and the SDK wait";

  SetOnline(true);
  std::vector<float> times;
  std::size_t seen = 0;
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        for (; seen < RequestedUnits().size(); ++seen) times.push_back(engine::Time::time());
        return seen >= 2;
      },
      10.0));
  EXPECT_EQ(RequestedUnits(), (Lines{TestUnits::kInterstitial, TestUnits::kRewarded}));
  EXPECT_NEAR(times[1] - times[0], 3.0f, 0.1f);
  EXPECT_EQ(CountLine("Admob - Loading Interstitial Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kInterstitial)),
            1);
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kRewarded)),
            1);
  stepper.StepFor(30.0);
  EXPECT_EQ(RequestedUnits().size(), 2u) << "the list runs once";
  EXPECT_TRUE(inter->IsAdAvailable(0));
  EXPECT_TRUE(rewarded->IsAdAvailable(-1));
}

TEST(ServicesAdToolkit, EveryUnitIdentifierIsASetting) {
  engine::testing::Stepper stepper;
  engine::Settings::LoadFromText(
      R"({"adUnits": {"interstitial": {"fallback": "my-inter"},
                      "rewarded": {"reserve": "my-reserve"},
                      "rewardedInterstitial": {"main": "my-rinter"}}})",
      "test");
  SetOnline(false);  // no probe reaches the web
  content::BuildServices();
  SetOnline(false);
  auto& object = AdManager::Main->gameObject();
  EXPECT_EQ(object.GetComponentInChildren<InterstitiallAd>()->_interstitialAdUnits[1].AdUnitID(),
            "my-inter");
  EXPECT_EQ(object.GetComponentInChildren<RewardeddAd>()->_rewardedAdUnits[1].AdUnitID(),
            "my-reserve");
  EXPECT_EQ(object.GetComponentInChildren<InterstitialRewardedAd>()
                ->_rewardedInterstitialAdUnits[0]
                .AdUnitID(),
            "my-rinter");
  EXPECT_EQ(object.GetComponentInChildren<RewardeddAd>()->_rewardedAdUnits[0].AdUnitID(),
            TestUnits::kRewarded);
}

}  // namespace
