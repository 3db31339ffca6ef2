/*
 * Registers the first detector that wakes as Main and reports no connection.
 */
#include "game/ConnectionDetector/ConnectionDetector.h"

namespace CorvaneAssets::Networking {

bool ConnectionDetector::Available() const {
  return false;
}

void ConnectionDetector::Awake() {
  if (!Main) Main = this;
}

}  // namespace CorvaneAssets::Networking
