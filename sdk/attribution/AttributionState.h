#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/attribution/AdImpression.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/attribution/InitSettings.h"
#include "sdk/common/Script.h"

namespace sdk::attribution {

// Everything the attribution stand-in holds; guarded by `mutex`.
struct AttributionState {
  static constexpr const char* kOrganicData = "{\"channel\":\"organic\"}";

  // Installs the stand-ins and this state's reset step on first use.
  static AttributionState& Get();
  void Clear();

  Script<int> initResult{0};
  Script<AttributionResult> attribution{AttributionResult{0, kOrganicData}};

  std::mutex mutex;
  std::string appKey;
  bool preInitialized = false;
  bool initialized = false;
  bool logEnabled = false;
  int initializeCalls = 0;
  std::optional<InitSettings> settings;
  std::optional<RemoteConfigSettings> remoteConfig;
  std::vector<AdImpression> impressions;
};

}  // namespace sdk::attribution
