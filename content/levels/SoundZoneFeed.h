#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Mirthwood::Essentials::Audio {
class SnapshotBlend;
}

namespace content {

// The levels' wiring of a sound zone: its detector's events switch the zone's sound on and
// off, and while the player's car is inside, the zone is blended by the car's position every
// frame.
class SoundZoneFeed : public engine::Behaviour {
 public:
  engine::Ref<Mirthwood::Essentials::Audio::SnapshotBlend> zone;

  void PlayerEntered();
  void PlayerLeft();
  void Update() override;

  bool playerInside() const { return inside_; }

 private:
  bool inside_ = false;
};

}  // namespace content
