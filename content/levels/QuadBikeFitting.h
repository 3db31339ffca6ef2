#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class QuardBikeActivity;

namespace engine {
class Transform;
}  // namespace engine

namespace content {

// The quad-bike level's wiring: the bike is created after the level, so in the frame it comes
// its handlebar and pedal markers are handed to the train ride, before the cockpit first
// turns the handlebar.
class QuadBikeFitting : public engine::Behaviour {
 public:
  engine::Ref<QuardBikeActivity> activity;

  void LateUpdate() override;

 private:
  void Fit(const engine::Transform& bike);
};

}  // namespace content
