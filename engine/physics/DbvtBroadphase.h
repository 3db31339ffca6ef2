#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

// Bullet's dbvt broadphase with its bounds update done here, in the same steps and order as
// Bullet's own. Bullet finds the new pairs of a moved leaf through a virtual policy call per leaf
// pair, compiled outside our build; this walk adds them to the pair cache directly, in the same
// order.
class DbvtBroadphase : public btDbvtBroadphase {
 public:
  using btDbvtBroadphase::btDbvtBroadphase;

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  // The two ways Bullet updates a leaf; each says whether the leaf needs its pairs found.
  bool MoveToDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb);
  bool UpdateDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb, const btVector3& aabbMin);
  void CollideLeaf(btDbvt& set, const btDbvtNode* leaf);
};

}  // namespace engine
