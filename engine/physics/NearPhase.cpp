#include "engine/physics/NearPhase.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool Hears(const GameObject& go) {
  // Disabled ones and ones not yet awake count too: any of them may start to hear at once.
  for (size_t k = 0; k < go.componentCount(); ++k) {
    const Component* c = go.GetComponentAt(k);
    if (c && c->HearsContacts()) return true;
  }
  return false;
}

// Whether a report on the object's lone collider would reach a component that hears it; true
// when that cannot be told.
bool Heard(const PhysicsWorld& world, const btCollisionObject* object) {
  const ColliderSlot* slot = world.ColliderOf(object, -1);
  if (!slot || !slot->collider) return true;
  if (Hears(slot->collider->gameObject())) return true;
  const BodySlot* body = PhysicsWorld::BodyOf(object);
  return body && body->rigidbody && Hears(body->rigidbody->gameObject());
}

bool Unheard(const btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  if (!pair.m_algorithm) return false;
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound()) return false;
  if (dispatcher.needsResponse(a, b)) return false;
  const PhysicsWorld* world = PhysicsWorld::IfExists();
  return world && !Heard(*world, a) && !Heard(*world, b);
}

}  // namespace

void NearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
               const btDispatcherInfo& info) {
  if (!Unheard(pair, dispatcher)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // Kept between steps: the list allocates only the first time.
  static thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() == 0) {
    // Not made yet: Bullet makes it now, as it would have.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}

}  // namespace engine
