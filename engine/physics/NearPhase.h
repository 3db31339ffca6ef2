#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// The world's near phase: Bullet's own for every pair, but for one that no callback can hear.
//
// A pair whose contacts push nothing (a trigger, or two sides without a dynamic body) matters
// only to the contact reports, and those reach only components that hear contacts. While no such
// component sits on the objects a report would reach (each collider's and its body's), working
// out the pair's contacts is wasted, so it is passed by and its manifold emptied: nobody is told
// of a contact that no one heard begin, and one that someone starts to hear begins afresh, with
// an enter. The pair's algorithm and manifold stay as Bullet made them (a pair is only passed by
// once Bullet has met it, and never one holding a compound, whose algorithm makes and drops
// manifolds as it goes), so the manifolds keep their order and the solver sees the same step.
void NearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
               const btDispatcherInfo& info);

}  // namespace engine
