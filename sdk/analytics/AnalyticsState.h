#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/FetchInfo.h"
#include "sdk/analytics/InstanceIdResult.h"
#include "sdk/analytics/SentEvent.h"
#include "sdk/analytics/TaskStatus.h"
#include "sdk/common/Script.h"

namespace sdk::analytics {

// Everything the analytics stand-in holds, shared by its SDK face and its backend. Values are
// guarded by `mutex`; the scripts guard themselves.
struct AnalyticsState {
  // Installs the stand-ins and this state's reset step on first use.
  static AnalyticsState& Get();
  void Clear();

  Script<DependencyResult> dependencyCheck{DependencyResult{}};
  Script<InstanceIdResult> instanceId{
      InstanceIdResult{TaskStatus::Completed, "scripted-app-instance"}};
  Script<TaskStatus> setDefaults{TaskStatus::Completed};
  Script<FetchResult> fetch{FetchResult{}};
  Script<TaskStatus> activate{TaskStatus::Completed};

  mutable std::mutex mutex;
  bool collectionEnabled = true;
  std::vector<SentEvent> events;
  std::map<std::string, std::string> serverValues;
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  bool fetchedPending = false;
  FetchInfo info;
  std::optional<double> lastSuccessSeconds;
};

}  // namespace sdk::analytics
