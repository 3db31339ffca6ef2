/*
 * Turns the outcome of a finished call into fixed text, with "Unknown" for a value outside the
 * three enumerators.
 */
#include "sdk/analytics/TaskStatus.h"

namespace sdk::analytics {

std::string ToString(TaskStatus status) {
  switch (status) {
    case TaskStatus::Completed:
      return "Completed";
    case TaskStatus::Faulted:
      return "Faulted";
    case TaskStatus::Cancelled:
      return "Cancelled";
  }
  return "Unknown";
}

}  // namespace sdk::analytics
