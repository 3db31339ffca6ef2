#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Mirthwood::Essentials::TagSystem {
class TagComponent;
}  // namespace Mirthwood::Essentials::TagSystem

class GameManager;

// What the player's vehicle does with the tagged objects of a level: failure triggers,
// pedestrians and water end the run (water only costs a life in the challenge mode), win
// triggers win, and the rest drive the crossings, the fork lift, the fires, the camera, props
// and checkpoints.
class PlayerTrigger : public engine::Behaviour {
 public:
  // A terminal contact happened (failure trigger, fork-lift drop, pedestrian).
  bool hit = false;
  bool forkLiftPick = false;
  // The water entered last; off from the fall until the respawn is done.
  engine::Ref<engine::Collider> getCollider;
  engine::Vector3 defaultStartPos;
  engine::Quaternion defaultStartRot;
  engine::Ref<::GameManager> GameManager;
  // Challenge-mode falls already respawned: 0, 1 or 2.
  int32_t timeLevel_FailCounter = 0;
  // The fire-truck ending has been scheduled.
  bool controlLoop = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnParticleCollision(engine::GameObject& other) override;

  // Back at the last checkpoint (else the recorded start) with the controls on again.
  void AgainEnableControl();
  // Records the current pose as the challenge-mode start; the main mode does not respawn.
  void AssignPos();
  // Throws a prop away from the vehicle, once.
  void ApplyForce(Mirthwood::Essentials::TagSystem::TagComponent& tagComponent);
  void ApplyForce(engine::Rigidbody& rigidbody, engine::Vector3 direction);

 private:
  void WaterFall(engine::Collider& water);
  void WinTrigger(engine::GameObject& trigger);
  void ZebraCrossing(engine::GameObject& trigger);
  void ForkLiftPick(engine::GameObject& load);
  void ForkLiftDrop();
  void LowerFork();
  void CheckPoint(engine::GameObject& checkpoint);
  void PedestrianHit(engine::GameObject& pedestrian);
  void FireHit(engine::GameObject& fire);
  void FireFightEnd();
  void PlaceAtRespawn();
  void ControlsBack();
  ::GameManager* Game();
  engine::Rigidbody* Body() const;

  // One fall at a time: a second water contact before the respawn is done (another collider of
  // the vehicle or of the water in the same step) costs no further life.
  bool falling_ = false;
  // The win trigger acts once, however many of the vehicle's colliders enter it.
  bool winTriggered_ = false;
};
