/*
 * Fronts the simulation with static calls: settings, layer rules and step hooks live in
 * PhysicsWorld::Settings(), so they can be read and changed before a world exists. The calls that
 * set or add something install the world's frame hooks first. Queries take the world through
 * IfExists and report nothing found when there is none, so asking does not create one. The
 * single-ray forms all funnel into RaycastIgnoringBody, which passes the ray to PhysicsQueries.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

// Callers index the ignore table and shift a 32-bit one by the layer, so anything outside 0 to 31
// has to stop here; a shift by 32 would be undefined.
bool ValidLayer(int layer) {
  if (layer >= 0 && layer < Physics::kLayerCount) return true;
  Debug::LogWarning("A layer must be between 0 and 31");
  return false;
}

}  // namespace

Vector3 Physics::gravity() {
  return PhysicsWorld::Settings().gravity;
}

void Physics::SetGravity(Vector3 gravity) {
  PhysicsWorld::InstallFrameHooks();
  PhysicsWorld::Settings().gravity = gravity;
}

bool Physics::queriesHitTriggers() {
  return PhysicsWorld::Settings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  PhysicsWorld::InstallFrameHooks();
  PhysicsWorld::Settings().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  PhysicsWorld::InstallFrameHooks();
  PhysicsSettings& s = PhysicsWorld::Settings();
  const uint32_t bit1 = 1u << layer1;
  const uint32_t bit2 = 1u << layer2;
  const uint32_t before = s.ignored[layer1];
  // The table is kept symmetric, a row per layer and a bit per other layer: ignoring 2 with 5 sets
  // bit 5 in row 2 and bit 2 in row 5. Readers look at one row only, so both must be written.
  s.ignored[layer1] = ignore ? s.ignored[layer1] | bit2 : s.ignored[layer1] & ~bit2;
  s.ignored[layer2] = ignore ? s.ignored[layer2] | bit1 : s.ignored[layer2] & ~bit1;
  // With both rows in step, one tells whether anything changed; repeating a setting leaves the
  // revision as it was.
  if (s.ignored[layer1] != before) ++s.layerRevision;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // A bad layer warns and reads as not ignored.
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return (PhysicsWorld::Settings().ignored[layer1] >> layer2) & 1u;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return RaycastIgnoringBody(origin, direction, hit, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::IfExists();
  if (!world) return {};
  return PhysicsQueries::RaycastAll(*world, origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  // The direction keeps its full length, and the distance between the points bounds the cast: from
  // (0,0,0) to (3,4,0) it reaches 5.
  return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, triggers);
}

bool Physics::RaycastIgnoringBody(Vector3 origin, Vector3 direction, RaycastHit& hit,
                                  float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers, const Rigidbody* ignored) {
  PhysicsWorld* world = PhysicsWorld::IfExists();
  if (!world) return false;
  const BodySlot* skip = ignored ? PhysicsWorld::SlotOf(*ignored) : nullptr;
  return PhysicsQueries::Raycast(*world, origin, direction, maxDistance, layerMask, triggers, skip,
                                 hit);
}

void Physics::RaycastBatch(std::span<RayQuery> rays) {
  PhysicsWorld* world = PhysicsWorld::IfExists();
  if (!world) {
    // Clears answers left from an earlier use of the same array; the hits stay untouched.
    for (RayQuery& r : rays) r.found = false;
    return;
  }
  PhysicsQueries::RaycastBatch(*world, rays);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::IfExists();
  if (!world) return {};
  return PhysicsQueries::OverlapSphere(*world, position, radius, layerMask, triggers);
}

bool Physics::RaycastFromScreen(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask,
                 QueryTriggerInteraction::UseGlobal);
}

GameObject* Physics::PointerTarget(const Ray& ray, int layerMask) {
  // A 3-D button is a trigger on a vehicle that the step has moved since: the finger must meet
  // the button where the player sees it.
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->PlaceOwnObjects();
  RaycastHit hit;
  // Masking drops the ignore-raycast layer even when the caller passes AllLayers.
  if (!RaycastFromScreen(ray, hit, Mathf::Infinity, DefaultRaycastLayers & layerMask) ||
      !hit.collider)
    return nullptr;
  return &hit.collider->gameObject();
}

void Physics::AddStepHook(StepStage stage, const std::string& key, std::function<void()> hook) {
  PhysicsWorld::InstallFrameHooks();
  auto& hooks = PhysicsWorld::Settings().hooks;
  // A known key has its stage and function replaced in place and keeps its position: after adding
  // A then B, adding A again still leaves it ahead of B.
  for (auto& h : hooks)
    if (h.key == key) {
      h.stage = stage;
      h.fn = std::move(hook);
      return;
    }
  hooks.push_back({stage, key, std::move(hook)});
}

void Physics::RemoveStepHook(const std::string& key) {
  // An unknown key removes nothing, and the remaining hooks keep their order.
  std::erase_if(PhysicsWorld::Settings().hooks,
                [&](const PhysicsSettings::Hook& h) { return h.key == key; });
}

}  // namespace engine
