/*
 * Keeps what the network answered for an ad and turns it into text: the network's own text when
 * present, else a JSON summary.
 */
#include "sdk/ads/ResponseInfo.h"

#include <nlohmann/json.hpp>

namespace sdk::ads {

ResponseInfo::ResponseInfo(std::string responseId, std::optional<AdapterResponseInfo> loadedAdapter,
                           std::string text)
    : responseId_(std::move(responseId)),
      loadedAdapter_(std::move(loadedAdapter)),
      text_(std::move(text)) {}

std::string ResponseInfo::ToString() const {
  if (!text_.empty()) return text_;
  // Without an adapter, id "r1" gives {"responseId":"r1"}.
  nlohmann::json summary = {{"responseId", responseId_}};
  if (loadedAdapter_) {
    summary["adapter"] = loadedAdapter_->adapterClassName;
    summary["adSourceName"] = loadedAdapter_->adSourceName;
    summary["latencyMillis"] = loadedAdapter_->latencyMillis;
  }
  return summary.dump();
}

}  // namespace sdk::ads
