#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsWorld;
struct BodySlot;

// The ray and overlap queries over the dynamics world, with the game's filters: the layer mask,
// triggers by policy, one body looked through. The rays use Bullet's GJK ray test.
class PhysicsQueries {
 public:
  // The nearest hit; allocates nothing.
  static bool Raycast(PhysicsWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers, const BodySlot* ignored,
                      RaycastHit& hit);
  // Raycast for each ray, with the answers of one call each in turn: up to four rays walk the
  // broadphase together. Allocates nothing.
  static void RaycastBatch(PhysicsWorld& world, std::span<Physics::RayQuery> rays);
  // Every collider hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers);
  // The colliders overlapping the sphere, by creation order.
  static std::vector<Collider*> OverlapSphere(PhysicsWorld& world, Vector3 position, float radius,
                                              int layerMask, QueryTriggerInteraction triggers);
};

}  // namespace engine
