#include "game/ConnectionDetector/ConnectionDetector.h"

namespace CorvaneAssets::Networking {

bool ConnectionDetector::Available() const {
  return _available;
}

void ConnectionDetector::SetAvailableForTesting(bool available) {
  _available = available;
}

void ConnectionDetector::Awake() {
  if (!Main) Main = this;
}

}  // namespace CorvaneAssets::Networking
