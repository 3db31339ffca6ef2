#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Component;
class PhysicsWorld;
struct ColliderSlot;

// Turns each step's touching pairs into enter, stay and exit callbacks.
//
// After every step the dispatcher's manifolds are walked; each contact point at distance <= 0
// names one collider pair (a compound's child by the point's child index). Pairs are merged,
// one per collider pair, sorted by the colliders' creation order, and diffed with the previous
// step's: new pairs raise enter, kept ones stay, vanished ones exit, each in pair order. A pair
// reports when at least one side has a body (kinematic ones included); it is a trigger pair when
// either side is a trigger. Messages go to the components of both colliders' objects and of
// their bodies' objects (awoken and active-and-enabled ones only). A collider that is disabled,
// hidden or destroyed simply drops out: its pairs are forgotten without an exit, nothing more is
// raised for it in that step, and enabling it again while it still overlaps raises enter again.
// Switching isTrigger keeps the pair; it goes on as a stay of the new kind. A deferred Destroy
// takes effect at the end of the frame, so until then its collider still reports.
class ContactReporter {
 public:
  void Report(PhysicsWorld& world);
  void Forget(uint64_t colliderId);

 private:
  struct Pair {
    uint64_t idA = 0;  // idA < idB
    uint64_t idB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t registrationA = 0;
    uint64_t registrationB = 0;
    // Its points in the step's point list; normals pointing towards a.
    size_t firstPoint = 0;
    size_t pointCount = 0;
    Vector3 velocityA;
    Vector3 velocityB;
  };
  struct Touch {
    ColliderSlot* a;  // a->id < b->id
    ColliderSlot* b;
    uint64_t idA;  // the slots' ids, so the sort reads no slot
    uint64_t idB;
    ContactPoint point;
    size_t order;  // as the manifolds gave it, so the sort keeps a pair's points in order
  };
  // One step's pairs and the points they name.
  struct Step {
    std::vector<Pair> pairs;
    std::vector<ContactPoint> points;
  };
  enum class Phase { Enter, Stay, Exit };

  void Collect(PhysicsWorld& world, Step& out);
  static bool Live(const Pair& pair);
  void Deliver(const Pair& pair, const Step& step, Phase phase);

  // Every list keeps its room from step to step, so a step allocates nothing once warm.
  Step previous_;  // what the next step diffs with; Forget drops pairs from it
  Step current_;
  Step old_;
  // While a report delivers, current_ is walked and becomes previous_ only at its end: the
  // colliders forgotten meanwhile are dropped from it then.
  bool reporting_ = false;
  std::vector<uint64_t> forgotten_;
  std::vector<Touch> touches_;
  std::vector<Component*> receivers_;  // of one object, for one delivery only
  // What the collision callbacks of one pair hear; only Report delivers, so one pair at a time.
  Collision toA_;
  Collision toB_;
};

}  // namespace engine
