/*
 * Turns a dependency status into a fixed text, with a fallback so that any input gives one.
 */
#include "sdk/analytics/DependencyStatus.h"

namespace sdk::analytics {

std::string ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Missing:
      return "Missing";
    case DependencyStatus::Disabled:
      return "Disabled";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case DependencyStatus::Invalid:
      return "Invalid";
  }
  // Reached only by a number cast into the enum that matches no enumerator.
  return "Unknown";
}

}  // namespace sdk::analytics
