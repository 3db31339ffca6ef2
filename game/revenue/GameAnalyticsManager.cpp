#include "game/revenue/GameAnalyticsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Debug.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/gameanalytics/GameAnalytics.h"

void GameAnalyticsManager::Awake() {
  // One reporter per run: a later copy would start the SDK again and pile up at every scene
  // load. It takes only itself away, since its object may carry other components.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void GameAnalyticsManager::Start() {
  if (instance.get() != this) return;
  StartCoroutine(StartSdk());
}

engine::Routine GameAnalyticsManager::StartSdk() {
  co_await engine::WaitForSeconds(2.0f);
  sdk::gameanalytics::GameAnalytics::Initialize();
  sdk::gameanalytics::GameAnalytics::SubscribeMediationImpressions(kOtherMediationPlatform);
}

void GameAnalyticsManager::TrackAdmobAppOpenRevenue(
    const std::string& adUnitId, const std::shared_ptr<sdk::ads::AppOpenAd>& ad) {
  Subscribe(adUnitId, ad);
}

void GameAnalyticsManager::TrackAdmobBannerRevenue(
    const std::string& adUnitId, const std::shared_ptr<sdk::ads::BannerView>& ad) {
  Subscribe(adUnitId, ad);
}

void GameAnalyticsManager::TrackAdmobInterstitialRevenue(
    const std::string& adUnitId, const std::shared_ptr<sdk::ads::InterstitialAd>& ad) {
  Subscribe(adUnitId, ad);
}

void GameAnalyticsManager::TrackAdmobRewardedRevenue(
    const std::string& adUnitId, const std::shared_ptr<sdk::ads::RewardedAd>& ad) {
  Subscribe(adUnitId, ad);
}

void GameAnalyticsManager::Subscribe(const std::string& adUnitId,
                                     const std::shared_ptr<sdk::ads::Ad>& ad) {
  if (!ad) {
    engine::Debug::LogWarning("GameAnalytics: a paid event without its ad is not reported", this);
    return;
  }
  if (AlreadySubscribed(ad)) return;
  _subscribedAds.push_back(ad);
  sdk::gameanalytics::GameAnalytics::SubscribeAd(adUnitId, ad);
}

bool GameAnalyticsManager::AlreadySubscribed(const std::shared_ptr<sdk::ads::Ad>& ad) {
  // Ads that are gone can never pay again: forget them, so the list stays as short as the ads
  // alive.
  std::erase_if(_subscribedAds,
                [](const std::weak_ptr<sdk::ads::Ad>& seen) { return seen.expired(); });
  return std::any_of(_subscribedAds.begin(), _subscribedAds.end(),
                     [&ad](const std::weak_ptr<sdk::ads::Ad>& seen) {
                       return !seen.owner_before(ad) && !ad.owner_before(seen);
                     });
}
