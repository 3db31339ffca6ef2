#include "game/ConnectionDetector/ConnectionDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/time/Time.h"

namespace CorvaneAssets::Networking {
namespace {

using Self = engine::Ref<ConnectionDetector>;

bool DeviceHasNetwork() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

// The conditions hold weak handles, so a routine still waiting when the detector goes away
// polls an empty handle rather than a freed one.
ConnectionDetector::ConnectionDetector()
    : WaitForConnection([self = Self(this)] { return self && self->Available(); }),
      WaitForDisconnection([self = Self(this)] { return self && self->Available(); }),
      _waitForConnection([self = Self(this)] { return self && self->InternetReachable(); }) {}

bool ConnectionDetector::Available() const {
  // A device that reports no network is offline, whatever the last probe said.
  return _available && DeviceHasNetwork();
}

bool ConnectionDetector::InternetReachable() const {
  return DeviceHasNetwork();
}

void ConnectionDetector::Awake() {
  if (Main && Main.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Main = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void ConnectionDetector::SetAvailableForTesting(bool available) {
  StopAllCoroutines();
  _pinnedForTesting = true;
  _available = available;
}

void ConnectionDetector::Start() {
  if (Main.get() != this || _pinnedForTesting) return;
  StartCoroutine(ProbeLoop());
}

engine::Routine ConnectionDetector::ProbeLoop() {
  for (;;) {
    // Without a network the last probe no longer counts, also when the count had just ended.
    if (!InternetReachable()) _available = false;
    co_await _waitForConnection;
    co_await Probe();
    co_await CountToNextProbe();
  }
}

engine::Routine ConnectionDetector::Probe() {
  _probeRequest = engine::HttpRequest::Get(_probeUrl);
  _probeRequest->SetTimeout(_probeTimeout);
  co_await _probeRequest->SendAndWait();
  if (_probeRequest->result() != engine::HttpResult::Success) {
    engine::Debug::LogWarning("Web Request Failed : " + _probeRequest->error(), this);
    _available = false;
    co_return;
  }
  _available = true;
}

engine::Routine ConnectionDetector::CountToNextProbe() {
  _currentTime = 0.0f;
  while (_currentTime < _networkCheckDelay) {
    _currentTime += engine::Time::deltaTime();
    co_await engine::NextFrame{};
    if (!InternetReachable()) {
      _available = false;
      co_return;
    }
  }
}

}  // namespace CorvaneAssets::Networking
