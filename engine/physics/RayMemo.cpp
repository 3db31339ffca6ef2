#include "engine/physics/RayMemo.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cstring>

namespace engine {

bool RayMemo::KeyFor(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                     btScalar closest, int flags, Key& key) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto& box = static_cast<const btBoxShape&>(*shape);
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  const btTransform& pose = object.getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  auto* v = key.values.data();
  for (int i = 0; i < 3; ++i) *v++ = half[i];
  *v++ = box.getMargin();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) *v++ = basis[r][c];
  for (int i = 0; i < 3; ++i) *v++ = pose.getOrigin()[i];
  for (int i = 0; i < 3; ++i) *v++ = from[i];
  for (int i = 0; i < 3; ++i) *v++ = to[i];
  *v = closest;
  key.flags = flags;
  // Four lanes, so that the multiplications overlap instead of waiting on each other.
  std::uint32_t lanes[4] = {2166136261u, 2166136261u, 2166136261u, 2166136261u};
  for (size_t i = 0; i < key.values.size(); ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &key.values[i], sizeof bits);
    lanes[i % 4] = (lanes[i % 4] ^ bits) * 16777619u;
  }
  key.hash = lanes[0] ^ (lanes[1] * 3u) ^ (lanes[2] * 5u) ^ (lanes[3] * 7u);
  return true;
}

const RayMemo::Answer* RayMemo::Find(const Key& key) const {
  for (size_t i = 0; i < used_; ++i)
    if (hashes_[i] == key.hash && entries_[i].key.flags == key.flags &&
        std::memcmp(entries_[i].key.values.data(), key.values.data(), sizeof key.values) == 0)
      return &entries_[i].answer;
  return nullptr;
}

void RayMemo::Keep(const Key& key, const Answer& answer) {
  hashes_[next_] = key.hash;
  entries_[next_] = {key, answer};
  next_ = (next_ + 1) % kEntries;
  if (used_ < kEntries) ++used_;
}

void RayMemo::Clear() {
  used_ = 0;
  next_ = 0;
}

}  // namespace engine
