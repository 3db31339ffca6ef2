#pragma once

#include <string>

namespace sdk::ads {

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, RewardedInterstitial, Native };

// "app open", "banner", "interstitial", "rewarded", "rewarded interstitial", "native".
std::string ToString(AdFormat format);

}  // namespace sdk::ads
