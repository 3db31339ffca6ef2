/*
 * Builds the services scene and checks how its ad controllers are set up and when they first ask
 * for ads. The first test stays offline to see that nothing is requested, then goes online and
 * times the four opening requests. The second loads settings before the build and reads the unit
 * identifiers back from the controllers, without stepping time. Both find the controllers below
 * the object of AdManager::Main, which exists only once BuildServices has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Services.h"
#include "engine/platform/Settings.h"
#include "game/AdMob/AppOpenedAd.h"
#include "game/AdMob/BannerAd.h"
#include "game/AdMob/Scripts/NativeAd.h"
#include "sdk/ads/TestUnits.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using CorvaneAssets::AdMob::AppOpenedAd;
using CorvaneAssets::AdMob::BannerAd;
using CorvaneAssets::AdMob::NativeAd;
using sdk::ads::TestUnits;

TEST(ServicesAdToolkit, TheManagerHoldsItsConsentAndControllersAndTheFirstLoadsWaitForTheNetwork) {
  // Steps of 0.05 s make the 0.1 s tolerances below worth two steps.
  engine::testing::Stepper stepper(0.05);
  SetOnline(false);  // no probe reaches the web
  content::BuildServices();
  // Set again after the build, so that the offline wait below does not depend on what building did
  // to the state.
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
  // An exact count here, and a check before each indexed access elsewhere, keeps a short list from
  // being read past its end.
  ASSERT_EQ(rewarded->_rewardedAdUnits.size(), 3u);
  EXPECT_TRUE(rewarded->_rewardedAdUnits[1].ExcludeFromAutoplay());
  EXPECT_EQ(inter->_interstitialAdUnits[0].AdUnitID(), TestUnits::kInterstitial);
  auto* banner = object.GetComponentInChildren<BannerAd>();
  auto* native = object.GetComponentInChildren<NativeAd>();
  auto* appOpen = object.GetComponentInChildren<AppOpenedAd>();
  ASSERT_TRUE(banner && native && appOpen);
  ASSERT_GE(banner->_bannerAdUnits.size(), 1u);
  EXPECT_EQ(banner->_bannerAdUnits[0].AdUnitID(), TestUnits::kBanner);
  EXPECT_FALSE(banner->_bannerAdUnits[0].ExcludeFromAutoplay());
  EXPECT_EQ(banner->_bannerAdUnits[0]._bannerType, BannerAd::BannerType::Adaptive);
  EXPECT_EQ(banner->_bannerAdUnits[0]._adPosition, sdk::ads::AdPosition::Bottom);
  ASSERT_EQ(native->_nativeAdUnits.size(), 1u);
  EXPECT_EQ(native->_nativeAdUnits[0].AdUnitID(), TestUnits::kNative);
  EXPECT_FALSE(native->_nativeAdOptions.empty()) << "LoadNativeAdAuto uses options 0";
  EXPECT_EQ(native->_nativeAdTemplates.size(), 2u);
  ASSERT_GE(appOpen->_appOpenAdUnits.size(), 1u);
  EXPECT_EQ(appOpen->_appOpenAdUnits[0].AdUnitID(), TestUnits::kAppOpen);

  // Far longer than the whole opening sequence takes once online, so an empty list shows waiting
  // rather than slowness.
  stepper.StepFor(20.0);
  EXPECT_TRUE(RequestedUnits().empty()) << "offline: consent and the SDK wait";

  SetOnline(true);
  std::vector<float> times;
  // Kept outside the lambda, because the lambda runs again and again and must stamp each request
  // only once.
  std::size_t seen = 0;
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        // Gives the current time to each request that is new since the last call, so times[i]
        // belongs to entry i of RequestedUnits. Requests made between two calls would share one
        // time.
        for (; seen < RequestedUnits().size(); ++seen) times.push_back(engine::Time::time());
        return seen >= 4;
      },
      10.0));
  // Order and content must match in full, so a native or rewarded interstitial request among these
  // would fail, although both controllers are present.
  EXPECT_EQ(RequestedUnits(), (Lines{TestUnits::kInterstitial, TestUnits::kRewarded,
                                     TestUnits::kBanner, TestUnits::kAppOpen}));
  // Counted from the first request, the others come at about 3, 4 and 5 seconds, which fits inside
  // the 10 allowed above.
  EXPECT_NEAR(times[1] - times[0], 3.0f, 0.1f);
  EXPECT_NEAR(times[2] - times[1], 1.0f, 0.1f);
  EXPECT_NEAR(times[3] - times[2], 1.0f, 0.1f);
  // One line for each format shows that unit 0 was loaded, and loaded only once; a retry or a
  // second starter would raise the count.
  EXPECT_EQ(CountLine("Admob - Loading Interstitial Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kInterstitial)),
            1);
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kRewarded)),
            1);
  EXPECT_EQ(CountLine("Admob - Loading Banner Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kBanner)),
            1);
  EXPECT_EQ(CountLine("Admob - Loading App Open Ad at Index : 0 with ID : " +
                      std::string(TestUnits::kAppOpen)),
            1);
  stepper.StepFor(30.0);
  // Still four after 30 more seconds, so neither a repeat nor a late request for another unit has
  // been added.
  EXPECT_EQ(RequestedUnits().size(), 4u) << "the list runs once";
  EXPECT_TRUE(inter->IsAdAvailable(0));
  EXPECT_TRUE(rewarded->IsAdAvailable(-1));
  EXPECT_TRUE(banner->IsAdAvailable(0));
  EXPECT_TRUE(banner->_bannerAdUnits[0]._bannerView()->visible())
      << "loaded hidden, then shown by the session's refresh";
  EXPECT_TRUE(appOpen->IsAdAvailable(-1));
}

TEST(ServicesAdToolkit, EveryUnitIdentifierIsASetting) {
  engine::testing::Stepper stepper;
  // Must come before BuildServices, as the identifiers are compared straight after it. The text
  // leaves out some units on purpose to leave room for a default, such as the main rewarded one.
  engine::Settings::LoadFromText(
      R"({"adUnits": {"interstitial": {"fallback": "my-inter"},
                      "rewarded": {"reserve": "my-reserve"},
                      "rewardedInterstitial": {"main": "my-rinter"},
                      "banner": {"main": "my-banner"}, "native": {"main": "my-native"},
                      "appOpen": {"fallback": "my-app-open"}}})",
      "test");
  SetOnline(false);  // no probe reaches the web
  content::BuildServices();
  SetOnline(false);
  auto& object = AdManager::Main->gameObject();
  // The keys map to list positions: fallback and reserve are read at index 1, main at index 0.
  // Reordering a controller's units would therefore break these checks.
  EXPECT_EQ(object.GetComponentInChildren<InterstitiallAd>()->_interstitialAdUnits[1].AdUnitID(),
            "my-inter");
  EXPECT_EQ(object.GetComponentInChildren<RewardeddAd>()->_rewardedAdUnits[1].AdUnitID(),
            "my-reserve");
  EXPECT_EQ(object.GetComponentInChildren<InterstitialRewardedAd>()
                ->_rewardedInterstitialAdUnits[0]
                .AdUnitID(),
            "my-rinter");
  // Only reserve was set for rewarded, so unit 0 must keep its test identifier: setting one unit
  // leaves its neighbour alone.
  EXPECT_EQ(object.GetComponentInChildren<RewardeddAd>()->_rewardedAdUnits[0].AdUnitID(),
            TestUnits::kRewarded);
  EXPECT_EQ(object.GetComponentInChildren<BannerAd>()->_bannerAdUnits[0].AdUnitID(), "my-banner");
  EXPECT_EQ(object.GetComponentInChildren<NativeAd>()->_nativeAdUnits[0].AdUnitID(), "my-native");
  EXPECT_EQ(object.GetComponentInChildren<AppOpenedAd>()->_appOpenAdUnits[1].AdUnitID(),
            "my-app-open");
}

}  // namespace
