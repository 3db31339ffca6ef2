#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/App.h"
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/InstanceIdResult.h"
#include "sdk/analytics/Parameter.h"

namespace sdk::analytics {

// The analytics SDK as the game calls it. Completions come off the main thread in the default
// face (a worker thread) and when the scripts say so in the scripted face; never inside the call.
// Every call may be made from any thread once the stand-ins are installed (first call on main).
class Analytics {
 public:
  static constexpr const char* kScreenViewEvent = "screen_view";
  static constexpr const char* kScreenNameParameter = "screen_name";

  // Checks (and would fix) what the SDK needs on the device.
  static void CheckDependencies(std::function<void(const DependencyResult&)> done);
  static std::shared_ptr<const App> DefaultApp();
  // On by default; events logged while it is off are dropped.
  static void SetCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  static void RequestAppInstanceId(std::function<void(const InstanceIdResult&)> done);

  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
};

}  // namespace sdk::analytics
