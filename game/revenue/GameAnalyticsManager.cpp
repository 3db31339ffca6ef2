#include "game/revenue/GameAnalyticsManager.h"

void GameAnalyticsManager::TrackAdmobAppOpenRevenue(const std::string&,
                                                    const std::shared_ptr<sdk::ads::AppOpenAd>&) {}
void GameAnalyticsManager::TrackAdmobBannerRevenue(const std::string&,
                                                   const std::shared_ptr<sdk::ads::BannerView>&) {}
void GameAnalyticsManager::TrackAdmobInterstitialRevenue(
    const std::string&, const std::shared_ptr<sdk::ads::InterstitialAd>&) {}
void GameAnalyticsManager::TrackAdmobRewardedRevenue(const std::string&,
                                                     const std::shared_ptr<sdk::ads::RewardedAd>&) {
}
