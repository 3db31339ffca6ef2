#include "engine/physics/DbvtBroadphase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Bullet's stage lists, unlinked and linked the way its broadphase does it.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

#if defined(__SSE2__)
// A leaf's bounds as the two rows the walk keeps in registers.
struct Bounds {
  __m128 min, max;
};

Bounds BoundsOf(const btDbvtVolume& volume) {
  return {_mm_loadu_ps(volume.Mins().m_floats), _mm_loadu_ps(volume.Maxs().m_floats)};
}

// Bullet's Intersect(a, b) as two compares of x, y and z at once. Both are ordered, false on a NaN
// as Bullet's are, and the fourth lane, which Bullet leaves unset, is not looked at.
bool Overlaps(const btDbvtVolume& a, const Bounds& b) {
  const __m128 below = _mm_cmple_ps(_mm_loadu_ps(a.Mins().m_floats), b.max);
  const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(a.Maxs().m_floats), b.min);
  return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
}
#else
// A leaf's bounds as six values the walk keeps in registers.
struct Bounds {
  btScalar minX, minY, minZ, maxX, maxY, maxZ;
};

Bounds BoundsOf(const btDbvtVolume& volume) {
  const btVector3& mi = volume.Mins();
  const btVector3& mx = volume.Maxs();
  return {mi.x(), mi.y(), mi.z(), mx.x(), mx.y(), mx.z()};
}

// Bullet's Intersect(a, b) with all six comparisons made: the same answer without a branch each.
bool Overlaps(const btDbvtVolume& a, const Bounds& b) {
  const btVector3& mi = a.Mins();
  const btVector3& mx = a.Maxs();
  return (mi.x() <= b.maxX) & (mx.x() >= b.minX) & (mi.y() <= b.maxY) & (mx.y() >= b.minY) &
         (mi.z() <= b.maxZ) & (mx.z() >= b.minZ);
}
#endif

}  // namespace

void DbvtBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  const bool docollide =
      proxy->stage == STAGECOUNT ? MoveToDynamic(proxy, aabb) : UpdateDynamic(proxy, aabb, aabbMin);
  ListRemove(proxy, m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  ListAppend(proxy, m_stageRoots[m_stageCurrent]);
  if (!docollide) return;
  m_needcleanup = true;
  if (m_deferedcollide) return;
  CollideLeaf(m_sets[FIXED_SET], proxy->leaf);
  CollideLeaf(m_sets[DYNAMIC_SET], proxy->leaf);
}

bool DbvtBroadphase::MoveToDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb) {
  m_sets[FIXED_SET].remove(proxy->leaf);
  proxy->leaf = m_sets[DYNAMIC_SET].insert(aabb, proxy);
  return true;
}

bool DbvtBroadphase::UpdateDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb,
                                   const btVector3& aabbMin) {
  ++m_updates_call;
  btDbvtNode* leaf = proxy->leaf;
  if (!Intersect(leaf->volume, aabb)) {
    // Teleported: the leaf is reinserted where the new bounds are.
    m_sets[DYNAMIC_SET].update(leaf, aabb);
    ++m_updates_done;
    return true;
  }
  // btDbvt::update(leaf, aabb, velocity, gDbvtMargin) step by step: most leaves' fattened bounds
  // still hold the new ones, and those are done before the call and the velocity.
  if (leaf->volume.Contain(aabb)) return false;
  const btVector3 delta = aabbMin - proxy->m_aabbMin;
  btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
  if (delta[0] < 0) velocity[0] = -velocity[0];
  if (delta[1] < 0) velocity[1] = -velocity[1];
  if (delta[2] < 0) velocity[2] = -velocity[2];
  aabb.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
  aabb.SignedExpand(velocity);
  m_sets[DYNAMIC_SET].update(leaf, aabb);
  ++m_updates_done;
  return true;
}

// Bullet's set.collideTTpersistentStack(set.m_root, leaf, policy) with the pair policy inlined,
// on the tree's own kept stack, sized and grown exactly as there so the heap sees the same calls.
// The second node of every pair it stacks stays the leaf, which has no children, so its walk
// comes down to this one: the leaf itself is passed by, an overlapping inner node stacks its
// children 0 then 1, and an overlapping other leaf makes a pair. Only the pair cache is called
// during the walk and it never touches the trees, so the leaf's bounds are read once.
void DbvtBroadphase::CollideLeaf(btDbvt& set, const btDbvtNode* leaf) {
  if (!set.m_root) return;
  const Bounds bounds = BoundsOf(leaf->volume);
  auto* const proxy = static_cast<btBroadphaseProxy*>(leaf->data);
  btOverlappingPairCache* const cache = m_paircache;
  btAlignedObjectArray<btDbvt::sStkNN>& stack = set.m_stkStack;
  stack.resize(btDbvt::DOUBLE_STACKSIZE);
  // Bullet's depth and treshold kept as places in the stack, so a step needs no index sums.
  btDbvt::sStkNN* base = &stack[0];
  btDbvt::sStkNN* treshold = base + (btDbvt::DOUBLE_STACKSIZE - 4);
  btDbvt::sStkNN* top = base;
  *top++ = btDbvt::sStkNN(set.m_root, leaf);
  do {
    const btDbvtNode* node = (--top)->a;
    if (top > treshold) {
      const auto depth = top - base;
      stack.resize(stack.size() * 2);
      base = &stack[0];
      top = base + depth;
      treshold = base + (stack.size() - 4);
    }
    if (!Overlaps(node->volume, bounds)) continue;
    if (node->isinternal()) {
      top[0] = btDbvt::sStkNN(node->childs[0], leaf);
      top[1] = btDbvt::sStkNN(node->childs[1], leaf);
      top += 2;
    } else if (node != leaf) {
      cache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), proxy);
      ++m_newpairs;
    }
  } while (top != base);
}

}  // namespace engine
