#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxRayCast.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayMemo.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kLongestRay = 100000.0f;

// Filters shared by the ray and overlap queries.
struct QueryFilter {
  int layerMask = Physics::AllLayers;
  bool triggers = true;
  const BodySlot* ignored = nullptr;

  bool Accepts(const ColliderSlot* slot) const {
    if (!slot || !slot->collider) return false;
    if (ignored && slot->body == ignored) return false;
    if (slot->trigger && !triggers) return false;
    return (layerMask >> PhysicsWorld::ValidLayer(slot->collider->gameObject().layer())) & 1;
  }
  // Before the shape is tested: an object of one collider is judged whole here, so a trigger or
  // a masked layer costs no ray test; a compound's children are judged by the hit.
  bool AcceptsObject(const PhysicsWorld& world, const btCollisionObject* o) const {
    if (ignored && PhysicsWorld::BodyOf(o) == ignored) return false;
    if (const ColliderSlot* lone = world.ColliderOf(o, -1)) return Accepts(lone);
    return true;
  }
};

struct RayHit {
  ColliderSlot* slot = nullptr;
  float fraction = 1.0f;
  btVector3 normal;
};

// The filter and the hit every ray query shares.
class RayFilter : public btCollisionWorld::RayResultCallback {
 public:
  RayFilter(const PhysicsWorld& world, QueryFilter filter) : world_(world), filter_(filter) {
    // Bullet's default convex ray test can miss a box's face by centimetres; GJK finds it to
    // within its 1 mm cast tolerance, and the wheels drive on what it answers.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.AcceptsObject(world_,
                                 static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

 protected:
  // False for a collider the query does not take.
  bool Take(const btCollisionWorld::LocalRayResult& r, bool normalInWorld, RayHit& hit) const {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* slot = world_.ColliderOf(r.m_collisionObject, child);
    if (!filter_.Accepts(slot)) return false;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = {slot, r.m_hitFraction, normal.normalized()};
    return true;
  }

 private:
  const PhysicsWorld& world_;
  QueryFilter filter_;
};

// Bullet's GJK ray test of a lone box, worked out here: false where BoxRayCast leaves it to
// Bullet.
bool CastAtBox(const btCollisionObject& object, const btVector3& from, const btVector3& to,
               btScalar closest, int flags, RayMemo::Answer& answer) {
  if (!(flags & btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest)) return false;
  const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
  const BoxRayCast cast(box.getHalfExtentsWithoutMargin(), box.getMargin(),
                        object.getWorldTransform());
  answer = {};
  switch (cast.Test(from, to, closest, answer.fraction, answer.normal)) {
    case BoxRayCast::Outcome::Hit:
      answer.hit = true;
      return true;
    case BoxRayCast::Outcome::Miss:
      return true;
    case BoxRayCast::Outcome::AskBullet:
      return false;
  }
  return false;
}

// The nearest hit, held in place: the wheels ask for one every fixed step. Bullet asks
// needsCollision just before it tests an object, so a lone box is answered there (from the memo
// or by BoxRayCast) and Bullet's test skipped; a box left to Bullet is remembered once the next
// object is asked about.
class ClosestRayCollector final : public RayFilter {
 public:
  ClosestRayCollector(const PhysicsWorld& world, QueryFilter filter, RayMemo& memo,
                      const btVector3& from, const btVector3& to)
      : RayFilter(world, filter), memo_(memo), from_(from), to_(to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Settle();
    if (!RayFilter::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!RayMemo::KeyFor(*object, from_, to_, m_closestHitFraction, m_flags, testedKey_))
      return true;
    RayMemo::Answer answer;
    if (const RayMemo::Answer* known = memo_.Find(testedKey_)) {
      answer = *known;
    } else if (CastAtBox(*object, from_, to_, m_closestHitFraction, m_flags, answer)) {
      memo_.Keep(testedKey_, answer);
    } else {
      tested_ = object;
      testedAnswer_ = {};
      return true;
    }
    if (answer.hit) {
      btCollisionWorld::LocalRayResult r(object, nullptr, answer.normal, answer.fraction);
      // The answer Bullet's own test would have given, through the same door.
      const_cast<ClosestRayCollector*>(this)->addSingleResult(r, true);
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (tested_ && r.m_collisionObject == tested_) {
      // A box answers once, in world space; anything else is not remembered.
      if (normalInWorld && !r.m_localShapeInfo && !testedAnswer_.hit)
        testedAnswer_ = {true, r.m_hitNormalLocal, r.m_hitFraction};
      else
        tested_ = nullptr;
    }
    RayHit hit;
    if (!Take(r, normalInWorld, hit)) return m_closestHitFraction;
    if (!found || hit.fraction < best.fraction) best = hit;
    found = true;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  // After the query: the last object tested is remembered too.
  void Settle() const {
    if (!tested_) return;
    memo_.Keep(testedKey_, testedAnswer_);
    tested_ = nullptr;
  }

  bool found = false;
  RayHit best;

 private:
  RayMemo& memo_;
  btVector3 from_;
  btVector3 to_;
  mutable const btCollisionObject* tested_ = nullptr;
  mutable RayMemo::Key testedKey_;
  mutable RayMemo::Answer testedAnswer_;
};

// Bullet's own walk for a ray over its dbvt broadphase (btCollisionWorld::rayTest with its
// btSingleRayCallback and btDbvt::rayTestInternal), step for step and in the same order, with
// no virtual call per node or object: the same sets, ray set-up and culling, then per object the
// stop once a hit at the ray's start is found, the collector's filter and Bullet's own test of
// what it leaves.
class ClosestRayWalk {
 public:
  ClosestRayWalk(ClosestRayCollector& collector, const btVector3& from, const btVector3& to)
      : collector_(collector), from_(from), to_(to) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      inverse_[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      signs_[i] = inverse_[i] < 0.0;
    }
    lambdaMax_ = dir.dot(to - from);
  }

  void Run(const btDbvtBroadphase& broadphase) {
    // Kept between rays: the walk allocates nothing once it has seen the deepest tree.
    static thread_local std::vector<const btDbvtNode*> stack(btDbvt::DOUBLE_STACKSIZE);
    for (const btDbvt& set : broadphase.m_sets) Walk(set.m_root, stack);
  }

 private:
  // Bullet grows the boxes by a zero extent first, which changes no bit, so they are read as
  // they are. Past a hit at the ray's start Bullet tests nothing more, so the walk ends there.
  void Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack) {
    if (!root) return;
    // Held here, as the stores below could otherwise be the vector's own for all the compiler
    // knows, and it would read its ends again at every node.
    const btDbvtNode** at = stack.data();
    size_t room = stack.size();
    size_t depth = 1;
    at[0] = root;
    do {
      const btDbvtNode* node = at[--depth];
      const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
      btScalar tmin = 1.f;
      if (!btRayAabb2(from_, inverse_, signs_, bounds, tmin, 0.f, lambdaMax_)) continue;
      if (node->isinternal()) {
        if (depth + 2 > room) {
          stack.resize(room * 2);
          at = stack.data();
          room = stack.size();
        }
        at[depth++] = node->childs[0];
        at[depth++] = node->childs[1];
        continue;
      }
      if (collector_.m_closestHitFraction == btScalar(0.f)) return;
      Test(static_cast<btCollisionObject*>(
          static_cast<const btDbvtProxy*>(node->data)->m_clientObject));
    } while (depth);
  }

  void Test(btCollisionObject* object) {
    if (!collector_.ClosestRayCollector::needsCollision(object->getBroadphaseHandle())) return;
    // Made here: most rays meet only boxes, which the collector answers itself.
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from_);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to_);
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                    object->getWorldTransform(), collector_);
  }

  ClosestRayCollector& collector_;
  btVector3 from_;
  btVector3 to_;
  btVector3 inverse_;
  unsigned int signs_[3];
  btScalar lambdaMax_;
};

// Every collider along the ray, once each at its nearest point.
class AllRayCollector : public RayFilter {
 public:
  using RayFilter::RayFilter;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    RayHit hit;
    if (!Take(r, normalInWorld, hit)) return m_closestHitFraction;
    auto same =
        std::find_if(hits.begin(), hits.end(), [&](const RayHit& h) { return h.slot == hit.slot; });
    if (same == hits.end())
      hits.push_back(hit);
    else if (hit.fraction < same->fraction)
      *same = hit;
    return m_closestHitFraction;
  }

  std::vector<RayHit> hits;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const PhysicsWorld& world, const btCollisionObject& probe, QueryFilter filter)
      : world_(world), probe_(probe), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.AcceptsObject(world_,
                                 static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0.0f) return 0;
    const bool first = w0->getCollisionObject() == &probe_;
    ColliderSlot* slot = first ? world_.ColliderOf(w1->getCollisionObject(), i1)
                               : world_.ColliderOf(w0->getCollisionObject(), i0);
    if (filter_.Accepts(slot) && std::find(found.begin(), found.end(), slot) == found.end())
      found.push_back(slot);
    return 0;
  }

  std::vector<ColliderSlot*> found;

 private:
  const PhysicsWorld& world_;
  const btCollisionObject& probe_;
  QueryFilter filter_;
};

bool HitsTriggers(QueryTriggerInteraction triggers, bool globalDefault) {
  return triggers == QueryTriggerInteraction::Collide ||
         (triggers == QueryTriggerInteraction::UseGlobal && globalDefault);
}

// A handle already on its target is left alone: a caller that keeps its hit from one step to
// the next (a wheel on the same ground) pays no reference counting.
template <class T>
void Aim(Ref<T>& ref, T* target) {
  if (!target)
    ref.reset();
  else if (ref.get() != target)
    ref = Ref<T>(target);
}

void MakeHit(const RayHit& h, Vector3 origin, Vector3 dir, float length, RaycastHit& hit) {
  Collider& c = *h.slot->collider;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(h.normal);
  Aim(hit.collider, &c);
  Rigidbody* body = h.slot->body ? h.slot->body->rigidbody : nullptr;
  Aim(hit.rigidbody, body);
  Aim(hit.transform, body ? &body->transform() : &c.transform());
}

QueryFilter RayFilterFor(int layerMask, QueryTriggerInteraction triggers, const BodySlot* ignored) {
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.triggers = HitsTriggers(triggers, PhysicsWorld::Settings().queriesHitTriggers);
  filter.ignored = ignored;
  return filter;
}

}  // namespace

std::vector<RaycastHit> PhysicsQueries::RaycastAll(PhysicsWorld& world, Vector3 origin,
                                                   Vector3 direction, float maxDistance,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return out;
  const float length = std::min(maxDistance, kLongestRay);
  AllRayCollector collector(world, RayFilterFor(layerMask, triggers, nullptr));
  world.dynamics().rayTest(ToBt(origin), ToBt(origin + dir * length), collector);
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const RayHit& a, const RayHit& b) {
                     if (a.fraction != b.fraction) return a.fraction < b.fraction;
                     return a.slot->id < b.slot->id;
                   });
  out.resize(collector.hits.size());
  for (size_t i = 0; i < out.size(); ++i) MakeHit(collector.hits[i], origin, dir, length, out[i]);
  return out;
}

bool PhysicsQueries::Raycast(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                             const BodySlot* ignored, RaycastHit& hit) {
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  ClosestRayCollector collector(world, RayFilterFor(layerMask, triggers, ignored), world.rayMemo(),
                                from, to);
  btDiscreteDynamicsWorld& dynamics = world.dynamics();
  const btBroadphaseInterface* broadphase = dynamics.getBroadphase();
  // Only Bullet's own dbvt broadphase is walked here; any other keeps its own ray test.
  if (broadphase && typeid(*broadphase) == typeid(btDbvtBroadphase))
    ClosestRayWalk(collector, from, to).Run(static_cast<const btDbvtBroadphase&>(*broadphase));
  else
    dynamics.rayTest(from, to, collector);
  collector.Settle();
  if (!collector.found) return false;
  MakeHit(collector.best, origin, dir, length, hit);
  return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(PhysicsWorld& world, Vector3 position,
                                                     float radius, int layerMask,
                                                     QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.triggers = HitsTriggers(triggers, PhysicsWorld::Settings().queriesHitTriggers);
  OverlapCollector collector(world, probe, filter);
  world.dynamics().contactTest(&probe, collector);
  std::sort(collector.found.begin(), collector.found.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
  for (ColliderSlot* s : collector.found) out.push_back(s->collider);
  return out;
}

}  // namespace engine
