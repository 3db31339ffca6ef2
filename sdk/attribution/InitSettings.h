#pragma once

#include <functional>
#include <map>
#include <string>

namespace sdk::attribution {

// How the attribution SDK starts. Its two result callbacks may run on any thread (a worker
// thread in the default face).
struct InitSettings {
  bool debugMode = false;
  // The SDK's own console lines (never with the app key).
  bool logEnabled = false;
  bool gdprArea = false;
  bool adPersonalization = false;
  bool adUserData = false;
  bool report2G = false;
  bool coppa = false;
  bool kidsApp = false;
  double trackingAuthorizationWaitSeconds = 0.0;
  // The attribution result: 0 and the attribution data, or an error code.
  std::function<void(int code, const std::string& data)> onAttribution;
  // The end of the initialisation: 0 on success, else an error code.
  std::function<void(int code)> onInitCompleted;
};

// The attribution SDK's own remote configuration.
struct RemoteConfigSettings {
  bool enabled = false;
  int mergeType = 0;
  std::string customId;
  std::map<std::string, std::string> customEventProperties;
  std::map<std::string, std::string> customUserProperties;
};

}  // namespace sdk::attribution
