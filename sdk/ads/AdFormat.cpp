/*
 * Gives each ad format its lower-case name, which Ad::Destroy writes into the journal.
 */
#include "sdk/ads/AdFormat.h"

namespace sdk::ads {

std::string ToString(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "app open";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded interstitial";
    case AdFormat::Native:
      return "native";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "unknown";
}

}  // namespace sdk::ads
