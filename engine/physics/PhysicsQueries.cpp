#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxRayCast.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DbvtBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayMemo.h"
#include "engine/physics/RayQuad.h"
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

// A ray as Bullet's dbvt walk sets it up (btSingleRayCallback): the inverse of its direction,
// the signs of that, and its length along the direction.
struct RayAim {
  RayAim(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      signs[i] = inverse[i] < 0.0;
    }
    lambdaMax = dir.dot(to - from);
  }

  btVector3 inverse;
  unsigned int signs[3];
  btScalar lambdaMax;
};

btCollisionObject* LeafObject(const btDbvtNode& leaf) {
  return static_cast<btCollisionObject*>(
      static_cast<const btDbvtProxy*>(leaf.data)->m_clientObject);
}

// Per object reached: the collector's filter, then Bullet's own test of what it leaves.
void TestObject(ClosestRayCollector& collector, const btVector3& from, const btVector3& to,
                btCollisionObject* object) {
  if (!collector.ClosestRayCollector::needsCollision(object->getBroadphaseHandle())) return;
  // Made here: most rays meet only boxes, which the collector answers itself.
  btTransform fromPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  btTransform toPose;
  toPose.setIdentity();
  toPose.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                  object->getWorldTransform(), collector);
}

// Bullet's own walk for a ray over its dbvt broadphase (btCollisionWorld::rayTest with its
// btSingleRayCallback and btDbvt::rayTestInternal), step for step and in the same order, with
// no virtual call per node or object: the same sets, ray set-up and culling, then per object the
// stop once a hit at the ray's start is found, the collector's filter and Bullet's own test of
// what it leaves.
class ClosestRayWalk {
 public:
  ClosestRayWalk(ClosestRayCollector& collector, const btVector3& from, const btVector3& to)
      : collector_(collector), from_(from), to_(to), aim_(from, to) {}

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
      if (!btRayAabb2(from_, aim_.inverse, aim_.signs, bounds, tmin, 0.f, aim_.lambdaMax)) continue;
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
      TestObject(collector_, from_, to_, LeafObject(*node));
    } while (depth);
  }

  ClosestRayCollector& collector_;
  btVector3 from_;
  btVector3 to_;
  RayAim aim_;
};

// Up to four closest-hit rays walked over the dbvt's trees together (a car's wheels cast
// nearly the same ray): each node is tested once for all the rays still going down its branch.
// A ray meets its leaves in the order, and with the state, of its own ClosestRayWalk: the walk
// is the same depth-first one, a ray only leaves out the branches its own walk leaves out, and
// it keeps its own collector and its own stop at a hit at its start. The rays share only the
// memo, which holds exact answers, so what it holds when changes no answer.
class ClosestRayQuadWalk {
 public:
  void Add(ClosestRayCollector& collector, const btVector3& from, const btVector3& to) {
    const RayAim aim(from, to);
    quad_.Set(count_, from, aim.inverse, aim.signs, aim.lambdaMax);
    lanes_[count_++] = {&collector, from, to};
  }

  void Run(const btDbvtBroadphase& broadphase) {
    // Kept between steps, as ClosestRayWalk's.
    static thread_local std::vector<Entry> stack(btDbvt::DOUBLE_STACKSIZE);
    for (const btDbvt& set : broadphase.m_sets) Walk(set.m_root, stack);
  }

 private:
  struct Entry {
    const btDbvtNode* node;
    unsigned int lanes;  // the rays whose walks reach the node
  };
  struct Lane {
    ClosestRayCollector* collector;
    btVector3 from;
    btVector3 to;
  };

  void Walk(const btDbvtNode* root, std::vector<Entry>& stack) {
    if (!root) return;
    Entry* at = stack.data();
    size_t room = stack.size();
    size_t depth = 1;
    // The rays whose walks go on in this tree.
    unsigned int live = (1u << count_) - 1u;
    at[0] = {root, live};
    do {
      const Entry entry = at[--depth];
      const unsigned int going = entry.lanes & live;
      if (!going) continue;
      const btDbvtNode* node = entry.node;
      const unsigned int met = quad_.Test(node->volume.Mins(), node->volume.Maxs()) & going;
      if (!met) continue;
      if (node->isinternal()) {
        if (depth + 2 > room) {
          stack.resize(room * 2);
          at = stack.data();
          room = stack.size();
        }
        at[depth++] = {node->childs[0], met};
        at[depth++] = {node->childs[1], met};
        continue;
      }
      btCollisionObject* object = LeafObject(*node);
      for (unsigned int m = met; m; m &= m - 1u) {
        const int i = std::countr_zero(m);
        Lane& lane = lanes_[static_cast<size_t>(i)];
        if (lane.collector->m_closestHitFraction == btScalar(0.f)) {
          live &= ~(1u << i);
          continue;
        }
        TestObject(*lane.collector, lane.from, lane.to, object);
      }
    } while (depth && live);
  }

  RayQuad quad_;
  std::array<Lane, RayQuad::kLanes> lanes_{};
  int count_ = 0;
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

// Only Bullet's own dbvt broadphase is walked here; any other keeps its own ray test.
const btDbvtBroadphase* WalkedBroadphase(const btDiscreteDynamicsWorld& dynamics) {
  const btBroadphaseInterface* broadphase = dynamics.getBroadphase();
  if (broadphase && (typeid(*broadphase) == typeid(btDbvtBroadphase) ||
                     typeid(*broadphase) == typeid(DbvtBroadphase)))
    return static_cast<const btDbvtBroadphase*>(broadphase);
  return nullptr;
}

// A ray as the queries cast it: its unit direction and length, and its ends for Bullet.
struct RayEnds {
  Vector3 dir;
  float length = 0.0f;
  btVector3 from;
  btVector3 to;
};

// False for a ray that casts nothing: no direction, or no length.
bool Aim(Vector3 origin, Vector3 direction, float maxDistance, RayEnds& ray) {
  ray.dir = direction.normalized();
  if (ray.dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
  ray.length = std::min(maxDistance, kLongestRay);
  ray.from = ToBt(origin);
  ray.to = ToBt(origin + ray.dir * ray.length);
  return true;
}

// Raycast for the rays from `first` on, up to four of those that cast at all, walked together;
// returns the first ray left for the next call.
size_t CastQuad(PhysicsWorld& world, const btDbvtBroadphase& dbvt,
                std::span<Physics::RayQuery> rays, size_t first) {
  struct Cast {
    Physics::RayQuery* query;
    RayEnds ray;
  };
  std::array<std::optional<ClosestRayCollector>, RayQuad::kLanes> collectors;
  std::array<Cast, RayQuad::kLanes> casts;
  ClosestRayQuadWalk walk;
  int count = 0;
  size_t next = first;
  for (; next < rays.size() && count < RayQuad::kLanes; ++next) {
    Physics::RayQuery& r = rays[next];
    r.found = false;
    Cast& cast = casts[static_cast<size_t>(count)];
    if (!r.hit || !Aim(r.origin, r.direction, r.maxDistance, cast.ray)) continue;
    cast.query = &r;
    const BodySlot* ignored = r.ignored ? PhysicsWorld::SlotOf(*r.ignored) : nullptr;
    ClosestRayCollector& collector = collectors[static_cast<size_t>(count++)].emplace(
        world, RayFilterFor(r.layerMask, r.triggers, ignored), world.rayMemo(), cast.ray.from,
        cast.ray.to);
    walk.Add(collector, cast.ray.from, cast.ray.to);
  }
  if (count) walk.Run(dbvt);
  for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
    ClosestRayCollector& collector = *collectors[k];
    collector.Settle();
    if (!collector.found) continue;
    const Cast& cast = casts[k];
    MakeHit(collector.best, cast.query->origin, cast.ray.dir, cast.ray.length, *cast.query->hit);
    cast.query->found = true;
  }
  return next;
}

}  // namespace

std::vector<RaycastHit> PhysicsQueries::RaycastAll(PhysicsWorld& world, Vector3 origin,
                                                   Vector3 direction, float maxDistance,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  RayEnds ray;
  if (!Aim(origin, direction, maxDistance, ray)) return out;
  AllRayCollector collector(world, RayFilterFor(layerMask, triggers, nullptr));
  world.dynamics().rayTest(ray.from, ray.to, collector);
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const RayHit& a, const RayHit& b) {
                     if (a.fraction != b.fraction) return a.fraction < b.fraction;
                     return a.slot->id < b.slot->id;
                   });
  out.resize(collector.hits.size());
  for (size_t i = 0; i < out.size(); ++i)
    MakeHit(collector.hits[i], origin, ray.dir, ray.length, out[i]);
  return out;
}

bool PhysicsQueries::Raycast(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                             const BodySlot* ignored, RaycastHit& hit) {
  RayEnds ray;
  if (!Aim(origin, direction, maxDistance, ray)) return false;
  ClosestRayCollector collector(world, RayFilterFor(layerMask, triggers, ignored), world.rayMemo(),
                                ray.from, ray.to);
  btDiscreteDynamicsWorld& dynamics = world.dynamics();
  if (const btDbvtBroadphase* dbvt = WalkedBroadphase(dynamics))
    ClosestRayWalk(collector, ray.from, ray.to).Run(*dbvt);
  else
    dynamics.rayTest(ray.from, ray.to, collector);
  collector.Settle();
  if (!collector.found) return false;
  MakeHit(collector.best, origin, ray.dir, ray.length, hit);
  return true;
}

void PhysicsQueries::RaycastBatch(PhysicsWorld& world, std::span<Physics::RayQuery> rays) {
  const btDbvtBroadphase* dbvt = WalkedBroadphase(world.dynamics());
  if (!dbvt) {
    for (Physics::RayQuery& r : rays) {
      const BodySlot* ignored = r.ignored ? PhysicsWorld::SlotOf(*r.ignored) : nullptr;
      r.found = r.hit && Raycast(world, r.origin, r.direction, r.maxDistance, r.layerMask,
                                 r.triggers, ignored, *r.hit);
    }
    return;
  }
  for (size_t next = 0; next < rays.size();) next = CastQuad(world, *dbvt, rays, next);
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
