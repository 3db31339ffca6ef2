#include "engine/physics/ContactReporter.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The objects that hear about one side of a pair: the collider's and its body's. Plain
// pointers, each tested before use: nothing a callback destroys is freed before the frame ends,
// and handles would cost two atomic counts apiece on every pair of every step.
struct Receivers {
  GameObject* objects[2];
};

Receivers ReceiversOf(Collider& collider) {
  Receivers out{{&collider.gameObject(), nullptr}};
  if (Rigidbody* body = collider.attachedRigidbody())
    if (&body->gameObject() != &collider.gameObject()) out.objects[1] = &body->gameObject();
  return out;
}

void Describe(Collision& c, Collider& other, const ContactPoint* points, size_t count, bool flip,
              Vector3 relativeVelocity) {
  c.collider = Ref<Collider>(&other);
  Rigidbody* body = other.attachedRigidbody();
  c.rigidbody = Ref<Rigidbody>(body);
  GameObject& go = body ? body->gameObject() : other.gameObject();
  c.gameObject = Ref<GameObject>(&go);
  c.transform = Ref<Transform>(&go.transform());
  c.contacts.assign(points, points + count);
  if (flip)
    for (auto& p : c.contacts) p.normal = -p.normal;
  c.relativeVelocity = relativeVelocity;
}

}  // namespace

void ContactReporter::Collect(PhysicsWorld& world, Step& out) {
  std::vector<Touch>& touches = touches_;
  touches.clear();
  btCollisionDispatcher& dispatcher = world.dispatcher();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > 0.0f) continue;
      ColliderSlot* s0 = world.ColliderOf(m->getBody0(), pt.m_index0);
      ColliderSlot* s1 = world.ColliderOf(m->getBody1(), pt.m_index1);
      if (!s0 || !s1 || s0 == s1 || (!s0->body && !s1->body)) continue;
      if (Physics::GetIgnoreLayerCollision(s0->layer, s1->layer)) continue;
      const bool swap = s1->id < s0->id;
      // The manifold's normal points from body 1 towards body 0.
      const Vector3 normal = FromBt(pt.m_normalWorldOnB);
      ContactPoint cp;
      cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      cp.normal = swap ? -normal : normal;
      cp.separation = pt.getDistance();
      ColliderSlot* a = swap ? s1 : s0;
      ColliderSlot* b = swap ? s0 : s1;
      touches.push_back({a, b, a->id, b->id, cp, touches.size()});
    }
  }
  // The touches of one pair keep their order; a stable sort would allocate its buffer.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.order < y.order;
  });
  out.pairs.clear();
  out.points.clear();
  // A pair going on from the last step takes over that step's handles, sparing their counts:
  // the diff reports a kept pair from this step's list and never reads the last one's again.
  std::vector<Pair>& last = previous_.pairs;
  size_t k = 0;
  for (const Touch& t : touches) {
    out.points.push_back(t.point);
    if (!out.pairs.empty() && out.pairs.back().idA == t.idA && out.pairs.back().idB == t.idB) {
      ++out.pairs.back().pointCount;
      continue;
    }
    Pair pair;
    pair.idA = t.idA;
    pair.idB = t.idB;
    while (k < last.size() &&
           (last[k].idA < t.idA || (last[k].idA == t.idA && last[k].idB < t.idB)))
      ++k;
    if (k < last.size() && last[k].idA == t.idA && last[k].idB == t.idB &&
        last[k].a.get() == t.a->collider && last[k].b.get() == t.b->collider) {
      pair.a = std::move(last[k].a);
      pair.b = std::move(last[k].b);
    } else {
      pair.a = Ref<Collider>(t.a->collider);
      pair.b = Ref<Collider>(t.b->collider);
    }
    pair.registrationA = t.a->collider->registration_;
    pair.registrationB = t.b->collider->registration_;
    if (t.a->body) pair.velocityA = t.a->body->velocityBeforeStep;
    if (t.b->body) pair.velocityB = t.b->body->velocityBeforeStep;
    pair.firstPoint = out.points.size() - 1;
    pair.pointCount = 1;
    out.pairs.push_back(std::move(pair));
  }
}

// A collider that was disabled and enabled again has a slot once more but a different registration
// count, so the old pair still fails here.
bool ContactReporter::Live(const Pair& pair) {
  Collider* a = pair.a.get();
  Collider* b = pair.b.get();
  return a && b && a->slot_ && b->slot_ && a->registration_ == pair.registrationA &&
         b->registration_ == pair.registrationB;
}

void ContactReporter::Report(PhysicsWorld& world) {
  Collect(world, current_);
  std::swap(old_, previous_);
  reporting_ = true;
  forgotten_.clear();
  const std::vector<Pair>& old = old_.pairs;
  const std::vector<Pair>& current = current_.pairs;
  auto key = [](const Pair& p) { return std::make_pair(p.idA, p.idB); };
  size_t i = 0;
  size_t j = 0;
  while (i < old.size() || j < current.size()) {
    if (j == current.size() || (i < old.size() && key(old[i]) < key(current[j]))) {
      Deliver(old[i++], old_, Phase::Exit);
    } else if (i == old.size() || key(current[j]) < key(old[i])) {
      Deliver(current[j++], current_, Phase::Enter);
    } else {
      Deliver(current[j++], current_, Phase::Stay);
      ++i;
    }
  }
  reporting_ = false;
  std::swap(previous_, current_);
  for (uint64_t id : forgotten_) Forget(id);
}

void ContactReporter::Forget(uint64_t colliderId) {
  if (reporting_) {
    forgotten_.push_back(colliderId);
    return;
  }
  std::erase_if(previous_.pairs,
                [&](const Pair& p) { return p.idA == colliderId || p.idB == colliderId; });
}

void ContactReporter::Deliver(const Pair& pair, const Step& step, Phase phase) {
  if (!Live(pair)) return;
  Collider& a = *pair.a;
  Collider& b = *pair.b;
  const bool trigger = a.isTrigger() || b.isTrigger();
  const ContactPoint* points = step.points.data() + pair.firstPoint;
  // Filled in place, so a warm step allocates no contact list per pair.
  Collision& toA = toA_;
  Collision& toB = toB_;
  if (!trigger) {
    Describe(toA, b, points, pair.pointCount, false, pair.velocityA - pair.velocityB);
    Describe(toB, a, points, pair.pointCount, true, pair.velocityB - pair.velocityA);
  }
  // The pair's own handles: nothing edits the step's lists while a report delivers.
  struct Side {
    Receivers receivers;
    const Ref<Collider>* other;
    const Collision* collision;
  };
  const Side sides[2] = {{ReceiversOf(a), &pair.b, &toA}, {ReceiversOf(b), &pair.a, &toB}};
  for (const Side& side : sides) {
    for (GameObject* go : side.receivers.objects) {
      if (!go || go->destroyed()) continue;
      // Those of this moment that hear contacts: one a callback adds waits, one it destroys is
      // skipped.
      std::vector<Component*>& components = receivers_;
      components.clear();
      for (size_t k = 0; k < go->componentCount(); ++k) {
        Component* c = go->GetComponentAt(k);
        if (c && c->HearsContacts()) components.push_back(c);
      }
      for (Component* c : components) {
        if (!Live(pair)) return;
        if (c->destroyed() || !c->awoken() || !c->isActiveAndEnabled()) continue;
        Collider& other = **side.other;
        if (trigger) {
          if (phase == Phase::Enter) c->OnTriggerEnter(other);
          if (phase == Phase::Stay) c->OnTriggerStay(other);
          if (phase == Phase::Exit) c->OnTriggerExit(other);
        } else {
          if (phase == Phase::Enter) c->OnCollisionEnter(*side.collision);
          if (phase == Phase::Stay) c->OnCollisionStay(*side.collision);
          if (phase == Phase::Exit) c->OnCollisionExit(*side.collision);
        }
      }
    }
  }
}

}  // namespace engine
