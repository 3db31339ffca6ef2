#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/attribution/AdImpression.h"
#include "sdk/attribution/InitSettings.h"
#include "sdk/common/Script.h"

namespace sdk::attribution {

struct AttributionResult {
  int code = 0;
  std::string data;
};

// The tests' side of the attribution stand-in. Scripted face: the initialisation succeeds in the
// next frame, the attribution data follows a frame later. Default face: both on a worker thread.
class AttributionBackend {
 public:
  static Script<int>& InitResult();
  static Script<AttributionResult>& AttributionData();

  // Every record handed over, in order.
  static std::vector<AdImpression> Impressions();
  static bool preInitialized();
  static int initializeCalls();
  // The settings of the last initialisation.
  static std::optional<InitSettings> LastSettings();
  static std::optional<RemoteConfigSettings> LastRemoteConfig();
  // Whether a key was given, and whether it is this one, without handing the key out.
  static bool HasAppKey();
  static bool AppKeyMatches(const std::string& key);
};

}  // namespace sdk::attribution
