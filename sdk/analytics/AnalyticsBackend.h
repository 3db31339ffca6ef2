#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/analytics/ConfigValue.h"
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/FetchInfo.h"
#include "sdk/analytics/InstanceIdResult.h"
#include "sdk/analytics/SentEvent.h"
#include "sdk/analytics/TaskStatus.h"
#include "sdk/common/Script.h"

namespace sdk::analytics {

// The tests' side of the analytics and remote-configuration stand-in: the scripts of its answers,
// the server's values and what it received. In the scripted face an unscripted call takes the
// script's standing reply (every standing reply succeeds in the next frame, on the main thread);
// in the default face only queued replies are taken, and otherwise it behaves by itself.
class AnalyticsBackend {
 public:
  static Script<DependencyResult>& DependencyCheck();
  // Standing: "scripted-app-instance".
  static Script<InstanceIdResult>& AppInstanceId();
  static Script<TaskStatus>& SetDefaults();
  // A successful fetch takes the server's values (SetServerValues; the local file in the default
  // face); any other answer leaves the fetched values as they were.
  static Script<FetchResult>& Fetch();
  // Faulted or Cancelled activates nothing and answers false.
  static Script<TaskStatus>& Activate();

  // What the server holds, for the scripted face.
  static void SetServerValues(const std::map<std::string, ConfigVariant>& values);

  // Every event the SDK accepted, in order (kept in both faces).
  static std::vector<SentEvent> Events();
  static std::vector<std::string> EventNames();
  // The installed defaults and the activated values, as text.
  static std::map<std::string, std::string> Defaults();
  static std::map<std::string, std::string> ActiveValues();

  // The default face's file names inside the data dir.
  static constexpr const char* kInstanceFileName = "analytics_instance.json";
};

}  // namespace sdk::analytics
