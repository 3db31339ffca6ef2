#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/Parameter.h"

namespace sdk::analytics {

// An event as the analytics SDK accepted it.
struct SentEvent {
  std::string name;
  std::vector<Parameter> parameters;
  bool mainThread = true;  // logged from the main thread
};

}  // namespace sdk::analytics
