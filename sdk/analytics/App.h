#pragma once

#include <string>

namespace sdk::analytics {

// The SDK's default app: who the events are reported for.
struct App {
  std::string name;
  std::string applicationId;
};

}  // namespace sdk::analytics
