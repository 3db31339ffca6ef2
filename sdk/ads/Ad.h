#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/ResponseInfo.h"

namespace sdk::ads {

class AdsRuntime;

// What every ad object of the SDK has: its unit, its response, its paid history and the events
// that every format raises. Events are raised on the main thread once the game has asked for it
// (MobileAds::SetRaiseAdEventsOnMainThread), always in a later frame than the call behind them.
// Ads are shared objects: the SDK keeps them alive while an event of theirs is on its way.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  virtual ~Ad() = default;
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdFormat format() const { return format_; }
  // The unit this ad was requested for.
  const std::string& adUnitId() const { return adUnitId_; }
  // None before the ad has loaded, or when the network sent none.
  std::shared_ptr<const ResponseInfo> responseInfo() const;
  // Stops every event still to come; a destroyed ad never shows.
  void Destroy();
  bool destroyed() const { return destroyed_.load(); }
  // Every value this ad has been paid, oldest first.
  std::vector<AdValue> PaidValues() const;
  // Unique among the ads of one run.
  uint64_t serial() const { return serial_; }

  engine::Event<> onImpression;
  engine::Event<const AdValue&> onPaid;
  engine::Event<> onClicked;

 protected:
  Ad(AdFormat format, std::string adUnitId);

 private:
  friend class AdsRuntime;

  const AdFormat format_;
  const std::string adUnitId_;
  const uint64_t serial_;
  mutable std::mutex mutex_;
  std::shared_ptr<const ResponseInfo> responseInfo_;
  std::vector<AdValue> paid_;
  std::atomic<bool> destroyed_{false};
};

}  // namespace sdk::ads
