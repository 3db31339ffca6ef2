#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class HttpRequest;
}

namespace CorvaneAssets::Networking {

// The persistent connectivity detector: the device's own network report only says that some
// network is attached, so a real page is fetched to confirm it, again after every
// `_networkCheckDelay` seconds of game time.
class ConnectionDetector : public engine::Behaviour {
 public:
  // Seconds of game time between the end of one probe and the next.
  float _networkCheckDelay = 0.0f;

  static inline engine::Ref<ConnectionDetector> Main;

  float _currentTime = 0.0f;

  // The page fetched by each probe (a setting, given by the scene); read at every probe.
  std::string _probeUrl;
  // Seconds a probe may take before it counts as failed: a stalled request must not hold the
  // loop for good.
  float _probeTimeout = 10.0f;

  // The last probe succeeded and the device has not reported losing its network since.
  bool Available() const;
  // The device reports some network (carrier data or local), with no probe.
  bool InternetReachable() const;

  // Shared by every routine that waits on them; each holds only a weak handle to the detector.
  const engine::WaitUntil WaitForConnection;
  const engine::WaitWhile WaitForDisconnection;

  ConnectionDetector();

  // Tests of the detector's readers pin its answer: the probe loop stops, so no request goes
  // out, and the last probe counts as `available` (the device's own report still applies).
  void SetAvailableForTesting(bool available);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine ProbeLoop();
  engine::Routine Probe();
  engine::Routine CountToNextProbe();

  const engine::WaitUntil _waitForConnection;
  std::shared_ptr<engine::HttpRequest> _probeRequest;
  bool _available = false;
  bool _pinnedForTesting = false;
};

}  // namespace CorvaneAssets::Networking
