#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/particles/Particle.h"
#include "engine/physics/Physics.h"

namespace engine {

class GameObject;

// Emits particles from its object's position along its forward axis, within a cone, and moves
// them in world space once per fixed step (after the physics step, on game time). Directions
// come from engine::Random, so a seeded run repeats. With collision on, each particle's motion
// over the step is ray-tested against the colliders of the chosen layers (never those of the
// body the system rides on): a hit kills the particle and raises OnParticleCollision, once per
// hit object and step, on the system's object (with the object hit), on the object of the
// nearest body above the system (the vehicle carrying a water jet, with the object hit) and on
// the object hit (with the system's object). Each particle costs one ray query of the physics
// world's broadphase per step, and a step allocates nothing once its buffers have grown.
class ParticleSystem : public Behaviour {
 public:
  struct CollisionModule {
    bool enabled = false;
    int collidesWith = Physics::AllLayers;
    // Trigger colliders count as hits too (a fire's volume).
    bool collidesWithTriggers = false;
  };

  // Main settings.
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the system becomes enabled and active
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float gravityModifier = 0.0f;  // times Physics::gravity()
  int maxParticles = 1000;
  // Emission: particles per second while playing.
  float rateOverTime = 10.0f;
  // Shape: half-angle in degrees of the cone about the transform's forward axis.
  float coneAngle = 25.0f;
  CollisionModule collision;

  // Starts (or restarts) the emission cycle; particles already out stay.
  void Play();
  // Ends the emission; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits now, whether playing or not (up to maxParticles).
  void Emit(int count);
  // Emitting, or particles still alive after a stop.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the system by dt: emission, motion, collisions. The engine calls it each fixed step.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Spawn();
  void Announce();
  // The body this system rides on, looked up again only when the hierarchy changed.
  Rigidbody* Carrier();
  void Send(GameObject& to, const Ref<GameObject>& about);

  std::vector<Particle> particles_;
  // Scratch of each step, kept so that stepping allocates nothing once warmed up.
  std::vector<Ref<GameObject>> hits_;
  std::vector<Ref<Component>> receivers_;
  Ref<Rigidbody> carrier_;
  uint64_t carrierHierarchy_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the emission rate
};

}  // namespace engine
