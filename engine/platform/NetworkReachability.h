#pragma once

namespace engine {

// What network the device reports, without any probe.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

}  // namespace engine
