#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine {

// Bullet's dbvt broadphase with its bounds update done here, in the same steps and order as
// Bullet's own. Bullet finds the new pairs of a moved leaf through a virtual policy call per leaf
// pair, compiled outside our build; this walk adds them to the pair cache directly, on a stack
// kept between calls, and yields the pairs in the same order.
class DbvtBroadphase : public btDbvtBroadphase {
 public:
  using btDbvtBroadphase::btDbvtBroadphase;

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  // The two ways Bullet updates a leaf; each says whether the leaf needs its pairs found.
  bool MoveToDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb);
  bool UpdateDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb, const btVector3& aabbMin);
  void CollideLeaf(const btDbvtNode* root, const btDbvtNode* leaf);

  std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine
