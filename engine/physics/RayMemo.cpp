/*
 * Remembers recent ray tests against boxes in a small ring. KeyFor packs a test's inputs and their
 * hash into a key, Find looks the key up, and Keep stores an answer under it. Find relies on the
 * hash, so a key must come from a KeyFor that returned true.
 */
#include "engine/physics/RayMemo.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace engine {
namespace {

constexpr auto kMultipliers = [] {
  std::array<std::uint64_t, std::tuple_size_v<decltype(RayMemo::Key::values)>> m{};
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (auto& v : m) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // Odd, so multiplying by it modulo 2^64 loses nothing: two different bit patterns in one slot
    // give different products.
    v = x | 1u;
  }
  return m;
}();

}  // namespace

bool RayMemo::KeyFor(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                     btScalar closest, int flags, Key& key) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto& box = static_cast<const btBoxShape&>(*shape);
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  const btTransform& pose = object.getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  // Fills all 23 slots: 3 half extents, 1 margin, 9 basis, 3 origin, 3 + 3 ray ends, 1 closest.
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
  // A sum of products, each value by its own odd number: no product waits on another.
  std::uint64_t sum = 0;
  for (size_t i = 0; i < key.values.size(); ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &key.values[i], sizeof bits);
    sum += bits * kMultipliers[i];
  }
  key.hash = static_cast<std::uint32_t>(sum >> 32) ^ static_cast<std::uint32_t>(sum);
  return true;
}

const RayMemo::Answer* RayMemo::Find(const Key& key) const {
  // Every hash at once, without a branch each; then only the entries whose hash matches.
  std::uint32_t matches = 0;
  for (size_t i = 0; i < kEntries; ++i)
    matches |= static_cast<std::uint32_t>(hashes_[i] == key.hash) << i;
  // Slots not filled since the last Clear may hold old hashes; with used_ at 3 the mask is 0b111
  // and drops them.
  matches &= (1u << used_) - 1u;
  for (; matches; matches &= matches - 1) {
    const Entry& e = entries_[static_cast<size_t>(std::countr_zero(matches))];
    if (e.key.flags == key.flags &&
        std::memcmp(e.key.values.data(), key.values.data(), sizeof key.values) == 0)
      return &e.answer;
  }
  return nullptr;
}

void RayMemo::Keep(const Key& key, const Answer& answer) {
  hashes_[next_] = key.hash;
  entries_[next_] = {key, answer};
  // Slot 0 follows slot 15, so a full ring overwrites its oldest entry, and a pointer from Find
  // may then show another answer.
  next_ = (next_ + 1) % kEntries;
  if (used_ < kEntries) ++used_;
}

void RayMemo::Clear() {
  used_ = 0;
  next_ = 0;
}

}  // namespace engine
