#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace Mirthwood::Essentials::Audio {

// A trigger sphere that tells the scene when the player's car comes in and goes out.
class PlayerDetector : public engine::Behaviour {
 public:
  static inline const char* const kPlayerTag = "Player";

  engine::Event<> OnPlayerEnter;
  engine::Event<> OnPlayerExit;
  engine::Ref<engine::SphereCollider> m_SphereCollider;
  float Range = 0.0f;

  float DetectionRange() const { return Range; }
  void SetDetectionRange(float range) { Range = range; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Mirthwood::Essentials::Audio
