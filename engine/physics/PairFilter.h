#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// The game's pairing rule for the broad phase: at least one side has a body, never a body with
// itself, and the layer matrix agrees.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace engine
