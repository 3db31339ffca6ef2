#pragma once

#include <string>

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdValue.h"

namespace sdk::gameanalytics {

// One paid impression of a subscribed ad, as the game-analytics service reports it.
struct AdRevenueRecord {
  std::string adUnitId;  // as given at the subscription
  sdk::ads::AdFormat format = sdk::ads::AdFormat::Banner;
  std::string adSourceName;  // empty when the ad named no adapter
  sdk::ads::AdValue value;
  double revenue = 0.0;  // in currency units
  bool beforeInitialization = false;
};

}  // namespace sdk::gameanalytics
