#pragma once

#include <string>

#include "sdk/analytics/TaskStatus.h"

namespace sdk::analytics {

// What the dependency check found on the device; only Available means the SDK can be used.
enum class DependencyStatus { Available, Missing, Disabled, UpdateRequired, Invalid };

// "Available", "Missing", "Disabled", "UpdateRequired", "Invalid".
std::string ToString(DependencyStatus status);

// The end of a dependency check: a check that did not complete carries no meaningful status.
struct DependencyResult {
  TaskStatus task = TaskStatus::Completed;
  DependencyStatus status = DependencyStatus::Available;
};

}  // namespace sdk::analytics
