/*
 * Moves particles after each physics simulation. Enabling a system installs the shared step hook
 * and enters the system in a map that the hook walks; disabling takes it out and drops its
 * particles. A step emits first, then ages, moves and ray-tests the particles, packing the
 * survivors in place. Struck objects are gathered on the way and reported only once the particle
 * list is settled, since the callbacks can change the system.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Live systems by creation order, so every run steps them alike.
std::map<uint64_t, ParticleSystem*>& Live() {
  static std::map<uint64_t, ParticleSystem*> live;
  return live;
}

// The systems of the step under way. Kept between steps, so stepping allocates nothing once
// it has seen the most systems alive at once.
std::vector<Ref<ParticleSystem>>& Stepping() {
  static std::vector<Ref<ParticleSystem>> stepping;
  return stepping;
}

// Steps from a copied list of references, because collision callbacks inside Simulate can enable
// or disable systems and so change the map. Each reference is tested again just before its turn.
void StepAll() {
  std::vector<Ref<ParticleSystem>>& systems = Stepping();
  systems.clear();
  for (auto& [id, s] : Live()) systems.emplace_back(s);
  const float dt = Time::fixedDeltaTime();
  // A system neither playing, emitting nor holding particles has nothing to step.
  for (auto& s : systems)
    if (s && (s->isPlaying() || s->isEmitting() || s->particleCount() > 0) &&
        s->isActiveAndEnabled())
      s->Simulate(dt);
  systems.clear();
}

void Install() {
  static bool resetInstalled = false;
  if (!resetInstalled) {
    resetInstalled = true;
    FrameHooks::AddResetHandler("engine.particles", [] {
      Live().clear();
      Stepping().clear();
    });
  }
  Physics::AddStepHook(Physics::StepStage::AfterSimulation, "engine.particles", StepAll);
}

}  // namespace

void ParticleSystem::OnEnable() {
  Install();
  Live()[GetInstanceID()] = this;
  if (playOnAwake) Play();
}

// Stop comes before Clear: Clear ends the playing state only once emission is off.
void ParticleSystem::OnDisable() {
  Live().erase(GetInstanceID());
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

// Particles beyond maxParticles are dropped, not queued; a zero or negative count emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  const Transform& t = transform();
  const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Uniform over the cap of the cone on the unit sphere.
  const float cosTheta = 1.0f - Random::value() * (1.0f - std::cos(cone));
  // Rounding can push the difference slightly below zero, and the square root would then give NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
  const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  Particle p;
  p.position = t.position();
  // The cone is built about +z, the forward axis, so the rotation alone aims it.
  p.velocity = t.rotation() * local * startSpeed;
  p.lifetime = startLifetime;
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is turned away too.
  if (!(dt > 0.0f)) return;
  if (emitting_) {
    time_ += dt;
    emitDebt_ += std::max(rateOverTime, 0.0f) * dt;
    const int due = static_cast<int>(emitDebt_);
    // The fraction carries over: at 10 per second and a dt of 0.25 the debt is 2.5, so 2 go out
    // and 0.5 stays, and the next step emits 3.
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (time_ >= duration) {
      // Looping keeps the overshoot: with a duration of 5, a time of 5.25 becomes 0.25. A zero
      // duration ends emission after this step and keeps fmod from dividing by zero.
      if (looping && duration > 0.0f)
        time_ = std::fmod(time_, duration);
      else
        emitting_ = false;
    }
  }
  const Vector3 pull = Physics::gravity() * gravityModifier * dt;
  const Rigidbody* carrier = collision.enabled && !particles_.empty() ? Carrier() : nullptr;
  const QueryTriggerInteraction triggers = collision.collidesWithTriggers
                                               ? QueryTriggerInteraction::Collide
                                               : QueryTriggerInteraction::Ignore;
  std::vector<Ref<GameObject>>& hits = hits_;
  hits.clear();
  size_t kept = 0;
  // Survivors are written back at kept, which never exceeds i, so no unread particle is
  // overwritten. Particles emitted above take part with the full dt.
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    // Age is checked before motion, so an expiring particle neither moves nor hits anything in its
    // last step.
    if (p.age >= p.lifetime) continue;
    p.velocity += pull;
    const Vector3 travel = p.velocity * dt;
    if (collision.enabled) {
      RaycastHit hit;
      if (Physics::RaycastIgnoringBody(p.position, travel, hit, travel.magnitude(),
                                       collision.collidesWith, triggers, carrier) &&
          hit.collider) {
        Ref<GameObject> struck(&hit.collider->gameObject());
        // Several particles striking one object leave a single entry, in order of first hit.
        if (std::find(hits.begin(), hits.end(), struck) == hits.end()) hits.push_back(struck);
        continue;
      }
    }
    p.position += travel;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  if (!emitting_ && particles_.empty()) playing_ = false;
  Announce();
}

// The cached body is reused while the world's hierarchy version stays the same.
Rigidbody* ParticleSystem::Carrier() {
  const uint64_t hierarchy = World::Get().hierarchyVersion();
  if (carrierHierarchy_ != hierarchy) {
    carrier_ = Ref<Rigidbody>(GetComponentInParent<Rigidbody>());
    carrierHierarchy_ = hierarchy;
  }
  return carrier_.get();
}

void ParticleSystem::Send(GameObject& to, const Ref<GameObject>& about) {
  // The receivers are held first: a callback may add or remove components on the way.
  receivers_.clear();
  for (size_t i = 0; i < to.componentCount(); ++i) receivers_.emplace_back(to.GetComponentAt(i));
  for (auto& c : receivers_) {
    // Checked before every callback, as an earlier one may have ended the object being reported.
    if (!about) break;
    if (c && c->awoken() && c->isActiveAndEnabled()) c->OnParticleCollision(*about);
  }
  receivers_.clear();
}

void ParticleSystem::Announce() {
  if (hits_.empty()) return;
  // A callback may end this system; the hits are taken out of it first.
  std::vector<Ref<GameObject>> hits;
  hits.swap(hits_);
  Ref<GameObject> self(&gameObject());
  Ref<GameObject> carrier;
  // A body on the system's own object is left out, or that object would be told twice.
  if (Rigidbody* body = Carrier())
    if (&body->gameObject() != &gameObject()) carrier = Ref<GameObject>(&body->gameObject());
  for (const Ref<GameObject>& struck : hits) {
    if (self) Send(*self, struck);
    if (carrier) Send(*carrier, struck);
    if (struck) Send(*struck, self);
  }
  // The buffer goes back for the next step, unless a callback stepped this system meanwhile.
  if (hits_.empty()) {
    // Swapping the emptied vector back keeps its capacity.
    hits.clear();
    hits_.swap(hits);
  }
}

}  // namespace engine
