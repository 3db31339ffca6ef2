#pragma once

#include <functional>
#include <map>
#include <string>

#include "sdk/analytics/ConfigValue.h"
#include "sdk/analytics/FetchInfo.h"
#include "sdk/analytics/TaskStatus.h"

namespace sdk::analytics {

// The remote configuration of the analytics SDK. Reads answer the activated server values, else
// the installed defaults, else the empty value. Completions come as the analytics completions do
// (a worker thread in the default face). Values may be read from any thread at any time.
class RemoteConfig {
 public:
  // The one instance; it lives for the whole run (a reset clears its values).
  static RemoteConfig& DefaultInstance();

  // Installs the defaults when the call completes.
  void SetDefaultsAsync(const std::map<std::string, ConfigVariant>& defaults,
                        std::function<void(TaskStatus)> done);
  // Fetches the server's values unless a successful fetch is younger than the cache age.
  // In the default face the server is the local file named by the settings' remoteConfigPath.
  // A missing file is a server with no values yet: the fetch completes with success and no
  // values, so activating changes nothing and the defaults stand (a first run is no failure).
  // Only a file that cannot serve (unreadable, malformed, not a regular file, too large) fails
  // the fetch, with one warning.
  void FetchAsync(double cacheAgeSeconds, std::function<void(TaskStatus)> done);
  FetchInfo info() const;
  // Makes the values of the last successful fetch current; answers whether anything new was.
  void ActivateAsync(std::function<void(bool)> done);

  ConfigValue GetValue(const std::string& key) const;

  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

 private:
  RemoteConfig() = default;
};

}  // namespace sdk::analytics
