#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sdk::ads {

// The mediation adapter that served an ad.
struct AdapterResponseInfo {
  std::string adapterClassName;
  std::string adSourceName;
  std::string adSourceId;
  int64_t latencyMillis = 0;
};

// What the network said about a loaded ad.
class ResponseInfo {
 public:
  ResponseInfo(std::string responseId, std::optional<AdapterResponseInfo> loadedAdapter,
               std::string text);

  const std::string& responseId() const { return responseId_; }
  // The adapter that loaded the ad; none when no adapter reported it.
  const std::optional<AdapterResponseInfo>& loadedAdapter() const { return loadedAdapter_; }
  // The response text the network gave, else a summary of the response.
  std::string ToString() const;

 private:
  std::string responseId_;
  std::optional<AdapterResponseInfo> loadedAdapter_;
  std::string text_;
};

}  // namespace sdk::ads
