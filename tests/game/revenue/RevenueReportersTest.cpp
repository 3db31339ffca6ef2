/*
 * Checks how paid ad impressions and the start of two measurement SDKs reach their backends, which
 * here record what they receive. Ads are loaded and shown from queued fills and scripts, their
 * values go through the reporting managers, and the tests read the resulting records, call counts
 * and log lines. Fills and show scripts have to be queued before the load or show that uses them,
 * and the stepper has to run before results are read. Start delays run on game time: one second
 * for attribution, two for game analytics. The later tests join both reporters in one paid
 * handler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/common/Journal.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/GameAnalyticsBackend.h"

namespace {

using Mirthwood::MMP::SolarEngineManager;
using sdk::ads::AdValue;
using sdk::attribution::AdImpression;
using sdk::attribution::AttributionBackend;
using sdk::gameanalytics::GameAnalyticsBackend;

// The network name given to each queued fill, which the impression record must bring back as its
// ad platform.
constexpr const char* kSource = "Source B";

// Reads the revenue property out of a record. A missing property or one of another type gives -1,
// which stays distinct from the 0.0 that a free impression really carries.
double Custom(const AdImpression& impression) {
  const auto it = impression.customProperties.find("custom_ad_impression");
  if (it == impression.customProperties.end()) return -1.0;
  const double* value = std::get_if<double>(&it->second);
  return value ? *value : -1.0;
}

// Works for each ad class whose static Load takes a unit, a request and a callback. The fill is
// queued first so that the load has something to receive. The callback writes to a local by
// reference, so it has to arrive within the two steps; if no ad comes, the result is null.
template <class Ad>
std::shared_ptr<Ad> LoadFullScreen(engine::testing::Stepper& stepper, const std::string& unit) {
  sdk::ads::AdsNetwork::QueueFill(unit, {"", kSource});
  std::shared_ptr<Ad> loaded;
  Ad::Load(unit, {}, [&loaded](std::shared_ptr<Ad> ad, auto) { loaded = ad; });
  stepper.Step(2);
  return loaded;
}

// Differs from the full-screen loader in that the view exists before its ad: the view is returned
// whether or not the fill arrived, so it is never a sign of a successful load.
std::shared_ptr<sdk::ads::BannerView> LoadBanner(engine::testing::Stepper& stepper,
                                                 const std::string& unit) {
  sdk::ads::AdsNetwork::QueueFill(unit, {"", kSource});
  auto view =
      sdk::ads::BannerView::Create(unit, sdk::ads::AdSize::Banner(), sdk::ads::AdPosition::Bottom);
  view->LoadAd({});
  stepper.Step(2);
  return view;
}

// One format's report: it loads an ad of its format for `unit` and hands it to its report.
struct FormatCase {
  const char* name;
  // Takes the stepper because the ad has to be loaded inside the call, and each call loads a fresh
  // ad for the unit.
  std::function<void(engine::testing::Stepper&, const std::string& unit, const AdValue&)> report;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row ties an ad class to the report for its format. A new format needs only a new row, and
// its name must be unique and made of letters, digits or underscores, because it also becomes the
// suffix of the test name.
const FormatCase kFormats[] = {
    {"appOpen",
     [](auto& stepper, const std::string& unit, const AdValue& value) {
       SolarEngineManager::trackAdmobAdAppOpenImpression(
           value, LoadFullScreen<sdk::ads::AppOpenAd>(stepper, unit));
     }},
    {"banner",
     [](auto& stepper, const std::string& unit, const AdValue& value) {
       SolarEngineManager::trackAdmobAdBannerImpression(value, LoadBanner(stepper, unit));
     }},
    {"interstitial",
     [](auto& stepper, const std::string& unit, const AdValue& value) {
       SolarEngineManager::trackAdmobAdInterstitialImpression(
           value, LoadFullScreen<sdk::ads::InterstitialAd>(stepper, unit));
     }},
    {"rewarded",
     [](auto& stepper, const std::string& unit, const AdValue& value) {
       SolarEngineManager::trackAdmobAdRewardedImpression(
           value, LoadFullScreen<sdk::ads::RewardedAd>(stepper, unit));
     }},
    {"rewardedInterstitial",
     [](auto& stepper, const std::string& unit, const AdValue& value) {
       SolarEngineManager::trackAdmobAdRewardedInterImpression(
           value, LoadFullScreen<sdk::ads::RewardedInterstitialAd>(stepper, unit));
     }},
};

class FormatReportTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  engine::testing::Stepper stepper;
};

// The record names the unit the ad object reports and the network that filled it; the currency
// is always the one the attribution service expects, and a zero value is still sent.
TEST_P(FormatReportTest, OnePaidImpressionGivesOneRecordWithTheServicesFields) {
  const std::string unit = std::string("unit-") + GetParam().name;
  GetParam().report(stepper, unit, {2500, "EUR", sdk::ads::PrecisionType::Precise});
  GetParam().report(stepper, unit, {0, "USD", sdk::ads::PrecisionType::Estimated});

  const auto records = AttributionBackend::Impressions();
  ASSERT_EQ(records.size(), 2u);
  const AdImpression& paid = records[0];
  EXPECT_EQ(paid.ad_platform, kSource);
  EXPECT_EQ(paid.mediation_platform, "admob");
  EXPECT_EQ(paid.ad_appid, "");
  EXPECT_EQ(paid.ad_id, unit);
  EXPECT_EQ(paid.ad_type, 0);
  // The value is in millionths: 2500 / 1,000,000 = 0.0025 for this one impression, which the
  // custom property holds, and 0.0025 * 1000 = 2.5 is the rate per thousand impressions.
  EXPECT_DOUBLE_EQ(paid.ad_ecpm, 2.5);
  EXPECT_EQ(paid.currency_type, "USD");
  EXPECT_TRUE(paid.is_rendered);
  EXPECT_EQ(paid.customProperties.size(), 1u);
  EXPECT_DOUBLE_EQ(Custom(paid), 0.0025);
  EXPECT_EQ(paid.checkId, "");

  const AdImpression& free = records[1];
  EXPECT_EQ(free.ad_ecpm, 0.0);
  // Exactly zero, not the -1 of the helper: the property is present even when the impression
  // earned nothing.
  EXPECT_EQ(Custom(free), 0.0);
  EXPECT_EQ(free.ad_id, unit);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatReportTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SolarEngineReports, AnAdWithoutAResponseNamesNoPlatformAndAMissingAdSendsNothing) {
  engine::testing::Stepper stepper;
  // Constructed directly and never loaded, so it knows its unit but has no response to name a
  // network. The record is still sent, with an empty platform.
  auto unloaded = std::make_shared<sdk::ads::InterstitialAd>("unit-unloaded");
  SolarEngineManager::trackAdmobAdInterstitialImpression({1000, "USD"}, unloaded);
  // With no ad at all there is no unit to report, so this call leaves a log line instead of a
  // record; the single record below belongs to the call before it.
  SolarEngineManager::trackAdmobAdRewardedImpression({1000, "USD"}, nullptr);

  const auto records = AttributionBackend::Impressions();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ad_platform, "");
  EXPECT_EQ(records[0].ad_id, "unit-unloaded");
  EXPECT_TRUE(engine::Debug::Contains("without its ad"));
}

TEST(SolarEngineReports, ARevenueReportedByHandIsNotRendered) {
  engine::testing::Stepper stepper;
  // This amount is in whole currency units, not millionths, so only the step to a thousand
  // impressions remains: 0.004 * 1000 = 4.0.
  SolarEngineManager::trackAdImpression("Some Network", 0.004);

  const auto records = AttributionBackend::Impressions();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ad_platform, "Some Network");
  EXPECT_EQ(records[0].mediation_platform, "");
  EXPECT_EQ(records[0].ad_id, "");
  EXPECT_DOUBLE_EQ(records[0].ad_ecpm, 4.0);
  EXPECT_EQ(records[0].currency_type, "USD");
  EXPECT_FALSE(records[0].is_rendered);
  EXPECT_DOUBLE_EQ(Custom(records[0]), 0.004);
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: reporting an ad impression"));
}

// The development flag is the one input that varies; the debug mode and the logging of the SDK are
// both expected to follow it, and the other settings stay the same for both builds.
struct BuildCase {
  const char* name;
  bool development;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

class SolarEngineStartTest : public ::testing::TestWithParam<BuildCase> {
 protected:
  engine::testing::Stepper stepper;
};

TEST_P(SolarEngineStartTest, TheSdkStartsAfterOneSecondOfGameTimeWithTheBuildsDebugFlags) {
  constexpr const char* kKey = "AK-test-5f1e";
  // Set before the manager exists, so that the flag is in place whenever the manager reads it.
  engine::Application::SetDevelopmentBuild(GetParam().development);
  auto& manager = engine::GameObject::Create("Attribution").AddComponent<SolarEngineManager>();
  // Assigned after the component is added but before the first step, so the key is there by the
  // time the delayed start uses it.
  manager.appKey = kKey;

  stepper.Step();
  // The first step lets the wait begin; then three seconds pass with game time frozen. A wait that
  // ran on unscaled time would have ended here.
  engine::Time::SetTimeScale(0.0f);
  stepper.StepFor(3.0);
  EXPECT_EQ(AttributionBackend::initializeCalls(), 0) << "frozen game time holds the wait";
  engine::Time::SetTimeScale(1.0f);
  // 0.9 s keeps the total just under the one-second wait, and the next 0.2 s takes it past, so the
  // start is pinned between the two checks.
  stepper.StepFor(0.9);
  EXPECT_EQ(AttributionBackend::initializeCalls(), 0);
  stepper.StepFor(0.2);
  ASSERT_EQ(AttributionBackend::initializeCalls(), 1);
  EXPECT_TRUE(AttributionBackend::preInitialized());
  EXPECT_TRUE(AttributionBackend::AppKeyMatches(kKey));

  // The pointer-like result is dereferenced without a check because the ASSERT above has already
  // shown that a start took place and left its settings.
  const auto settings = *AttributionBackend::LastSettings();
  EXPECT_EQ(settings.debugMode, GetParam().development);
  EXPECT_EQ(settings.logEnabled, GetParam().development);
  EXPECT_FALSE(settings.gdprArea || settings.adPersonalization || settings.adUserData ||
               settings.report2G || settings.coppa || settings.kidsApp);
  EXPECT_EQ(settings.trackingAuthorizationWaitSeconds, 0.0);
  const auto remote = *AttributionBackend::LastRemoteConfig();
  EXPECT_TRUE(remote.enabled);
  EXPECT_EQ(remote.mergeType, 0);
  EXPECT_TRUE(remote.customId.empty() && remote.customEventProperties.empty() &&
              remote.customUserProperties.empty());

  // The results come back through handlers after the start, so a few more frames are run before
  // their log lines are looked for.
  stepper.Step(3);
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: initializing the SDK"));
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: initialization completed with code 0"));
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: attribution data received"));
  EXPECT_FALSE(engine::Debug::Contains(kKey)) << "the key is a secret";
}

INSTANTIATE_TEST_SUITE_P(Builds, SolarEngineStartTest,
                         ::testing::Values(BuildCase{"release", false},
                                           BuildCase{"development", true}),
                         [](const ::testing::TestParamInfo<BuildCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SolarEngineStart, TheResultHandlersLogAFailedStartAndAFailedAttribution) {
  engine::testing::Stepper stepper;
  // Queued before the manager is created, so that the coming start completes with this code
  // instead of 0. The 1.2 s that follow cover the one-second wait and leave some frames for the
  // handler.
  AttributionBackend::InitResult().Push(42);
  engine::GameObject::Create("Attribution").AddComponent<SolarEngineManager>().appKey = "key";
  stepper.StepFor(1.2);
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: initialization completed with code 42"));

  // Clears the first start's lines, so that what is found next can only come from the second
  // manager.
  engine::Debug::ClearLines();
  AttributionBackend::AttributionData().Push({7, ""});
  engine::GameObject::Create("Again").AddComponent<SolarEngineManager>().appKey = "key";
  stepper.StepFor(1.2);
  EXPECT_TRUE(engine::Debug::Contains("SolarEngine: attribution failed with code 7"));
  // The count runs on across both managers: unlike the game-analytics manager, a second copy of
  // this one starts the SDK again.
  EXPECT_EQ(AttributionBackend::initializeCalls(), 2) << "one start per manager";
}

class GameAnalyticsManagerTest : public ::testing::Test {
 protected:
  GameAnalyticsManager& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<GameAnalyticsManager>();
  }

  engine::testing::Stepper stepper;
};

TEST_F(GameAnalyticsManagerTest, TheFirstCopyStartsTheSdkOnceAfterTwoSeconds) {
  GameAnalyticsManager& first = Make("GameAnalytics");
  // Checked before any step: the first copy is already the shared instance once it has been added.
  EXPECT_EQ(GameAnalyticsManager::instance.get(), &first);
  // 1.9 s is just short of the two-second wait and 2.1 s in total just past it, so both an early
  // start and a missing one would fail.
  stepper.StepFor(1.9);
  EXPECT_EQ(GameAnalyticsBackend::initializeCalls(), 0);
  stepper.StepFor(0.2);
  EXPECT_EQ(GameAnalyticsBackend::initializeCalls(), 1);
  EXPECT_EQ(GameAnalyticsBackend::MediationSubscriptions(),
            std::vector<std::string>{GameAnalyticsManager::kOtherMediationPlatform});
}

// A later copy, say in a scene that is loaded again and again, neither starts the SDK again nor
// stays: it takes only itself away, and its object's other components live on.
TEST_F(GameAnalyticsManagerTest, ALaterCopyRemovesItselfAndStartsNothing) {
  GameAnalyticsManager& first = Make("GameAnalytics");
  auto& later = engine::GameObject::Create("SceneObject");
  // A neighbour on the same object tells removing the component from destroying the object: in the
  // second case it would be gone too.
  auto& neighbour = later.AddComponent<SolarEngineManager>();
  // These references turn false once their component is destroyed, so the test can ask about the
  // copy after its removal, which a plain C++ reference would not allow.
  const engine::Ref<GameAnalyticsManager> copy(&later.AddComponent<GameAnalyticsManager>());
  const engine::Ref<SolarEngineManager> kept(&neighbour);
  // Well over twice the two-second delay, so a second start by the later copy would have shown in
  // the count.
  stepper.StepFor(5.0);

  EXPECT_FALSE(copy);
  EXPECT_TRUE(kept);
  EXPECT_EQ(GameAnalyticsManager::instance.get(), &first);
  EXPECT_EQ(GameAnalyticsBackend::initializeCalls(), 1);
  EXPECT_EQ(GameAnalyticsBackend::MediationSubscriptions().size(), 1u);
}

// What an ad unit's paid handler does: the attribution report, then the game-analytics
// reporter when there is one.
void OnPaid(const AdValue& value, const std::shared_ptr<sdk::ads::InterstitialAd>& ad,
            const std::string& configuredUnit) {
  SolarEngineManager::trackAdmobAdInterstitialImpression(value, ad);
  // The attribution report above does not depend on this check, so it goes out even when no
  // game-analytics manager exists. The configured unit is passed beside the ad because the records
  // are filed under it, not under the unit the ad was loaded with.
  if (GameAnalyticsManager::instance)
    GameAnalyticsManager::instance->TrackAdmobInterstitialRevenue(configuredUnit, ad);
}

// A weak handle: the ad keeps its listeners, and a listener holding the ad would keep it for ever.
void ListenForPaid(const std::shared_ptr<sdk::ads::InterstitialAd>& ad) {
  ad->onPaid.AddListener([weak = std::weak_ptr(ad)](const AdValue& value) {
    // Locking keeps the ad alive while both reports run; if the ad is already gone, the event is
    // dropped.
    if (auto paid = weak.lock()) OnPaid(value, paid, "configured-unit");
  });
}

TEST_F(GameAnalyticsManagerTest, EachAdIsSubscribedOnceHoweverOftenItIsPaid) {
  sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  Make("GameAnalytics");
  // Passes the two-second delay, so the game-analytics SDK is running before the first paid event.
  stepper.StepFor(2.1);
  auto ad = LoadFullScreen<sdk::ads::InterstitialAd>(stepper, "test-unit");
  ASSERT_TRUE(ad);
  using sdk::ads::ShowStep;
  // One showing that pays three times, so that the same ad object comes to the reporter
  // repeatedly. Real shows are replaced by this script, which must be queued before Show.
  sdk::ads::AdsNetwork::QueueShow(
      "test-unit",
      {{ShowStep::Opened(), ShowStep::Paid({1200, "USD"}), ShowStep::Paid({800, "USD"}),
        ShowStep::Paid({500, "USD"}), ShowStep::Closed()}});
  // Attached before the show, since the paid events are raised during it.
  ListenForPaid(ad);
  ad->Show();
  stepper.Step(4);

  // The first paid event is what makes the subscription, yet it is counted as well: payments of
  // 1200, 800 and 500 give one subscription and three records, with 500 last.
  EXPECT_EQ(sdk::Journal::Count("gameanalytics", "SubscribeAd"), 1u);
  const auto records = GameAnalyticsBackend::Records();
  ASSERT_EQ(records.size(), 3u) << "each impression once";
  for (const auto& record : records) EXPECT_EQ(record.adUnitId, "configured-unit");
  EXPECT_EQ(records[2].value.valueMicros, 500);
  EXPECT_EQ(AttributionBackend::Impressions().size(), 3u);

  // Another ad of the same unit is a subscription of its own.
  auto next = LoadFullScreen<sdk::ads::InterstitialAd>(stepper, "test-unit");
  // Called twice for the new ad without showing it. The total goes from 1 to 2, not to 3 and not
  // staying at 1, so subscriptions are told apart by ad object and not by unit name.
  GameAnalyticsManager::instance->TrackAdmobInterstitialRevenue("configured-unit", next);
  GameAnalyticsManager::instance->TrackAdmobInterstitialRevenue("configured-unit", next);
  EXPECT_EQ(sdk::Journal::Count("gameanalytics", "SubscribeAd"), 2u);
}

TEST_F(GameAnalyticsManagerTest, WithoutAReporterPaidEventsStillReachTheAttributionService) {
  sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  auto ad = LoadFullScreen<sdk::ads::InterstitialAd>(stepper, "test-unit");
  ASSERT_TRUE(ad);
  // No manager is created in this test, so the handler finds no instance. The 1500 millionths make
  // 0.0015 for the impression and 1.5 per thousand, which is the rate expected below.
  sdk::ads::AdsNetwork::QueueShow("test-unit", sdk::ads::ShowScript::Standard({1500, "USD"}));
  ListenForPaid(ad);
  ad->Show();
  stepper.Step(4);

  EXPECT_FALSE(GameAnalyticsManager::instance);
  ASSERT_EQ(AttributionBackend::Impressions().size(), 1u);
  EXPECT_DOUBLE_EQ(AttributionBackend::Impressions()[0].ad_ecpm, 1.5);
  EXPECT_EQ(sdk::Journal::Count("gameanalytics", "SubscribeAd"), 0u);
}

}  // namespace
