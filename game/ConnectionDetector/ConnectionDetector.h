#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CorvaneAssets::Networking {

// The persistent connectivity detector. The probe loop comes later; until then the device
// counts as offline, so every online/offline split takes the offline branch.
class ConnectionDetector : public engine::Behaviour {
 public:
  static inline engine::Ref<ConnectionDetector> Main;

  bool Available() const;
  // Test seam until the probe loop lands: what Available() answers.
  void SetAvailableForTesting(bool available);

  void Awake() override;

 private:
  bool _available = false;
};

}  // namespace CorvaneAssets::Networking
