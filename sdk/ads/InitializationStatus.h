#pragma once

#include <string>
#include <vector>

namespace sdk::ads {

enum class AdapterState { NotReady, Ready };

// One mediation adapter as the SDK's initialisation found it.
struct AdapterStatus {
  std::string name;
  AdapterState state = AdapterState::Ready;
  std::string description;
  int latencyMillis = 0;
};

// What the SDK's initialisation reports: every mediation adapter, in the SDK's order.
struct InitializationStatus {
  std::vector<AdapterStatus> adapters;

  // The stand-in's own adapters, all ready.
  static InitializationStatus AllReady();
};

}  // namespace sdk::ads
