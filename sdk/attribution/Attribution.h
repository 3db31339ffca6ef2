#pragma once

#include <string>

#include "sdk/attribution/AdImpression.h"
#include "sdk/attribution/InitSettings.h"

namespace sdk::attribution {

// The attribution (mobile measurement) SDK as the game calls it. The app key is a setting (the
// settings' sdkKeys map, under kAppKeySetting), never a literal, and the SDK never writes it to
// the console or the journal.
class Attribution {
 public:
  static constexpr const char* kAppKeySetting = "attributionAppKey";
  static constexpr int kSuccess = 0;
  static constexpr int kMissingAppKey = 101;

  // The key from the settings, for whoever sets up the SDK's caller; empty when none is set.
  static std::string AppKeyFromSettings();

  static void PreInitialize(const std::string& appKey);
  // An empty key fails the initialisation with kMissingAppKey. The results come in later frames
  // (a worker thread in the default face): first onInitCompleted, then, on success, onAttribution.
  static void Initialize(const std::string& appKey, const InitSettings& settings,
                         const RemoteConfigSettings& remoteConfig);
  static bool initialized();
  // Accepted at any time; records before the initialisation are kept all the same.
  static void TrackAdImpression(const AdImpression& impression);
};

}  // namespace sdk::attribution
