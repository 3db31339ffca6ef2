/*
 * Answers Bullet's broad phase when it asks whether two proxies may pair, from their objects' body
 * slots and layers alone.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool LayersIgnored(int a, int b) {
  return (PhysicsWorld::Settings().ignored[PhysicsWorld::ValidLayer(a)] >>
          PhysicsWorld::ValidLayer(b)) &
         1u;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const BodySlot* b0 = PhysicsWorld::BodyOf(o0);
  const BodySlot* b1 = PhysicsWorld::BodyOf(o1);
  // A body against a bodiless object passes, since a slot never equals null.
  if ((!b0 && !b1) || b0 == b1) return false;
  return !LayersIgnored(PhysicsWorld::LayerOf(o0), PhysicsWorld::LayerOf(o1));
}

}  // namespace engine
