#pragma once

#include <optional>
#include <string>

#include "sdk/ads/AdError.h"

namespace sdk::ads {

// What the network serves for one request that fills.
struct Fill {
  // The response text of the loaded ad; empty gives a summary of the response.
  std::string responseText;
  // The ad source of the adapter that served it; empty means no adapter reported the load.
  std::string adSourceName = "Stand-in Network";
  // False: the ad carries no response information at all.
  bool responseInfo = true;
};

// How one ad request ends: a fill or an error.
struct LoadOutcome {
  std::optional<Fill> fill;
  std::optional<AdError> error;

  static LoadOutcome Filled(Fill fill = {}) { return {std::move(fill), std::nullopt}; }
  static LoadOutcome Failed(AdError error) { return {std::nullopt, std::move(error)}; }
};

}  // namespace sdk::ads
