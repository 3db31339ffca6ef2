#include "game/revenue/SolarEngineManager.h"

namespace Mirthwood::MMP {

void SolarEngineManager::trackAdmobAdAppOpenImpression(
    const sdk::ads::AdValue&, const std::shared_ptr<sdk::ads::AppOpenAd>&) {}
void SolarEngineManager::trackAdmobAdBannerImpression(
    const sdk::ads::AdValue&, const std::shared_ptr<sdk::ads::BannerView>&) {}
void SolarEngineManager::trackAdmobAdInterstitialImpression(
    const sdk::ads::AdValue&, const std::shared_ptr<sdk::ads::InterstitialAd>&) {}
void SolarEngineManager::trackAdmobAdRewardedImpression(
    const sdk::ads::AdValue&, const std::shared_ptr<sdk::ads::RewardedAd>&) {}
void SolarEngineManager::trackAdmobAdRewardedInterImpression(
    const sdk::ads::AdValue&, const std::shared_ptr<sdk::ads::RewardedInterstitialAd>&) {}
void SolarEngineManager::trackAdImpression(const std::string&, double) {}

}  // namespace Mirthwood::MMP
