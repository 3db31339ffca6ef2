#pragma once

#include <string>

#include "sdk/analytics/TaskStatus.h"

namespace sdk::analytics {

// The answer to an app-instance identifier request; the id is empty unless it completed.
struct InstanceIdResult {
  TaskStatus task = TaskStatus::Completed;
  std::string id;
};

}  // namespace sdk::analytics
