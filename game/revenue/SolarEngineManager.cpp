/*
 * Starts the attribution SDK one second after the component starts, and reports ad revenue to it.
 * The AdMob entry points hand their ad, whatever its format, to one shared function that turns
 * micros into an impression record; trackAdImpression fills a record from a plain revenue figure
 * instead. Both routes are static and end in Attribution::TrackAdImpression, so they use neither
 * the component nor its key.
 */
#include "game/revenue/SolarEngineManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"
#include "sdk/attribution/AdImpression.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/InitSettings.h"

namespace Mirthwood::MMP {
namespace {

using sdk::attribution::AdImpression;
using sdk::attribution::Attribution;

// The attribution service expects the revenue in US dollars, whatever the ad network says.
constexpr const char* kCurrency = "USD";
// Holds the revenue of the single impression, while ad_ecpm carries the same amount per thousand
// impressions.
constexpr const char* kCustomRevenueKey = "custom_ad_impression";

// The SDK may call these on any thread: they only log.
void OnInitCompleted(int code) {
  engine::Debug::Log("SolarEngine: initialization completed with code " + std::to_string(code));
}

void OnAttribution(int code, const std::string&) {
  // Zero is the success code. The text argument is unnamed because it is dropped: only its arrival
  // is logged.
  if (code != 0) {
    engine::Debug::Log("SolarEngine: attribution failed with code " + std::to_string(code));
    return;
  }
  engine::Debug::Log("SolarEngine: attribution data received");
}

sdk::attribution::InitSettings StartSettings() {
  const bool development = engine::Application::isDevelopmentBuild();
  sdk::attribution::InitSettings settings;
  settings.debugMode = development;
  settings.logEnabled = development;
  settings.gdprArea = false;
  settings.adPersonalization = false;
  settings.adUserData = false;
  settings.report2G = false;
  settings.coppa = false;
  settings.kidsApp = false;
  settings.trackingAuthorizationWaitSeconds = 0.0;
  settings.onAttribution = OnAttribution;
  settings.onInitCompleted = OnInitCompleted;
  return settings;
}

sdk::attribution::RemoteConfigSettings RemoteSettings() {
  sdk::attribution::RemoteConfigSettings remote;
  remote.enabled = true;
  remote.mergeType = 0;
  return remote;
}

// The network that filled the request, empty when the response names none.
std::string AdSourceOf(const sdk::ads::Ad& ad) {
  const auto info = ad.responseInfo();
  // The response is tested first because the second test dereferences it.
  if (!info || !info->loadedAdapter()) return "";
  return info->loadedAdapter()->adSourceName;
}

}  // namespace

void SolarEngineManager::Start() {
  StartCoroutine(StartSdk());
}

engine::Routine SolarEngineManager::StartSdk() {
  // The wait suspends only this coroutine. The key is read after it, so appKey must be set by
  // then.
  co_await engine::WaitForSeconds(1.0f);
  engine::Debug::Log("SolarEngine: initializing the SDK", this);
  Attribution::PreInitialize(appKey);
  Attribution::Initialize(appKey, StartSettings(), RemoteSettings());
}

void SolarEngineManager::TrackAdmobImpression(const sdk::ads::AdValue& adValue,
                                              const std::shared_ptr<sdk::ads::Ad>& ad) {
  if (!ad) {
    engine::Debug::LogWarning("SolarEngine: a paid event without its ad is not reported");
    return;
  }
  // AdMob gives the value of one impression in millionths of a currency unit. With valueMicros
  // 2500 the custom property becomes 0.0025, and ad_ecpm, the price of a thousand such
  // impressions, 2.5.
  const double micros = static_cast<double>(adValue.valueMicros);
  AdImpression impression;
  impression.ad_platform = AdSourceOf(*ad);
  impression.mediation_platform = "admob";
  impression.ad_id = ad->adUnitId();
  impression.ad_type = 0;
  impression.ad_ecpm = micros / 1000.0;
  impression.currency_type = kCurrency;
  impression.is_rendered = true;
  impression.customProperties[kCustomRevenueKey] = micros / 1000000.0;
  Attribution::TrackAdImpression(impression);
}

// The pointer converts to the base ad class in the call, which needs the complete ad type from the
// headers above. A null ad stays null and is turned away by the shared function; the other typed
// entry points work the same way.
void SolarEngineManager::trackAdmobAdAppOpenImpression(
    const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::AppOpenAd>& appOpenAd) {
  TrackAdmobImpression(adValue, appOpenAd);
}

void SolarEngineManager::trackAdmobAdBannerImpression(
    const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::BannerView>& bannerView) {
  TrackAdmobImpression(adValue, bannerView);
}

void SolarEngineManager::trackAdmobAdInterstitialImpression(
    const sdk::ads::AdValue& adValue,
    const std::shared_ptr<sdk::ads::InterstitialAd>& interstitialAd) {
  TrackAdmobImpression(adValue, interstitialAd);
}

void SolarEngineManager::trackAdmobAdRewardedImpression(
    const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::RewardedAd>& rewardedAd) {
  TrackAdmobImpression(adValue, rewardedAd);
}

void SolarEngineManager::trackAdmobAdRewardedInterImpression(
    const sdk::ads::AdValue& adValue,
    const std::shared_ptr<sdk::ads::RewardedInterstitialAd>& rewardedAdInter) {
  TrackAdmobImpression(adValue, rewardedAdInter);
}

// Takes whole currency units: 0.0025 gives ad_ecpm 2.5, as 2500 micros do above. With no ad object
// to read, the ad unit, type and mediation platform keep the record's defaults.
void SolarEngineManager::trackAdImpression(const std::string& adPlatform, double revenue) {
  engine::Debug::Log("SolarEngine: reporting an ad impression");
  AdImpression impression;
  impression.ad_platform = adPlatform;
  impression.ad_ecpm = revenue * 1000.0;
  impression.currency_type = kCurrency;
  impression.is_rendered = false;
  impression.customProperties[kCustomRevenueKey] = revenue;
  Attribution::TrackAdImpression(impression);
}

}  // namespace Mirthwood::MMP
