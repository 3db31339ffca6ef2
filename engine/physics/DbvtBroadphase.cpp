#include "engine/physics/DbvtBroadphase.h"

namespace engine {
namespace {

// Bullet's minimum for its own walk stack; ours only grows past it.
constexpr size_t kMinStack = btDbvt::DOUBLE_STACKSIZE;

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
  CollideLeaf(m_sets[FIXED_SET].m_root, proxy->leaf);
  CollideLeaf(m_sets[DYNAMIC_SET].m_root, proxy->leaf);
}

bool DbvtBroadphase::MoveToDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb) {
  m_sets[FIXED_SET].remove(proxy->leaf);
  proxy->leaf = m_sets[DYNAMIC_SET].insert(aabb, proxy);
  return true;
}

bool DbvtBroadphase::UpdateDynamic(btDbvtProxy* proxy, btDbvtVolume& aabb,
                                   const btVector3& aabbMin) {
  ++m_updates_call;
  if (!Intersect(proxy->leaf->volume, aabb)) {
    // Teleported: the leaf is reinserted where the new bounds are.
    m_sets[DYNAMIC_SET].update(proxy->leaf, aabb);
    ++m_updates_done;
    return true;
  }
  const btVector3 delta = aabbMin - proxy->m_aabbMin;
  btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
  if (delta[0] < 0) velocity[0] = -velocity[0];
  if (delta[1] < 0) velocity[1] = -velocity[1];
  if (delta[2] < 0) velocity[2] = -velocity[2];
  if (!m_sets[DYNAMIC_SET].update(proxy->leaf, aabb, velocity, gDbvtMargin)) return false;
  ++m_updates_done;
  return true;
}

// Bullet's collideTTpersistentStack(root, leaf) with the pair policy inlined. The second node of
// every pair it stacks stays the leaf, which has no children, so its walk comes down to this one:
// the leaf itself is passed by, an overlapping inner node stacks its children 0 then 1, and an
// overlapping other leaf makes a pair. Only the pair cache is called during the walk and it never
// touches the trees, so the leaf's bounds are read once.
void DbvtBroadphase::CollideLeaf(const btDbvtNode* root, const btDbvtNode* leaf) {
  if (!root) return;
  const btDbvtVolume volume = leaf->volume;
  auto* const proxy = static_cast<btBroadphaseProxy*>(leaf->data);
  btOverlappingPairCache* const cache = m_paircache;
  if (stack_.size() < kMinStack) stack_.resize(kMinStack);
  const btDbvtNode** stack = stack_.data();
  size_t depth = 0;
  stack[depth++] = root;
  do {
    const btDbvtNode* node = stack[--depth];
    if (node == leaf || !Intersect(node->volume, volume)) continue;
    if (node->isleaf()) {
      cache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), proxy);
      ++m_newpairs;
      continue;
    }
    if (depth + 2 > stack_.size()) {
      stack_.resize(stack_.size() * 2);
      stack = stack_.data();
    }
    stack[depth++] = node->childs[0];
    stack[depth++] = node->childs[1];
  } while (depth);
}

}  // namespace engine
