/*
 * Holds what the ad formats share. The response and paid history are read under the mutex and
 * handed out as copies, so callers keep no hold on guarded state.
 */
#include "sdk/ads/Ad.h"

#include "sdk/common/Journal.h"

namespace sdk::ads {
namespace {

std::atomic<uint64_t> nextSerial{1};

}  // namespace

Ad::Ad(AdFormat format, std::string adUnitId)
    : format_(format), adUnitId_(std::move(adUnitId)), serial_(nextSerial++) {}

std::shared_ptr<const ResponseInfo> Ad::responseInfo() const {
  std::lock_guard lock(mutex_);
  return responseInfo_;
}

void Ad::Destroy() {
  // The exchange lets just the first call through, so repeated calls leave one journal entry.
  if (destroyed_.exchange(true)) return;
  Journal::Record("ads", "Destroy", ToString(format_) + " " + adUnitId_);
}

std::vector<AdValue> Ad::PaidValues() const {
  std::lock_guard lock(mutex_);
  return paid_;
}

}  // namespace sdk::ads
