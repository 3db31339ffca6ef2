#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/Reward.h"

namespace sdk::ads {

// An app-open ad, shown when the player comes back to the app.
class AppOpenAd final : public FullScreenAd {
 public:
  // Exactly one of the two is set: the loaded ad, or the error.
  using LoadCallback =
      std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

  explicit AppOpenAd(std::string adUnitId);

  // Requests an ad for the unit; the completion comes in a later frame (on the main thread once
  // ad events are raised there).
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
  void Show();
};

}  // namespace sdk::ads
