#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The exact ray test against a box is a pure function of the box's size, its pose, the ray and
// the nearest hit so far. A car standing still casts the same rays at the same ground step
// after step, so their answers are kept and given again, bit for bit.
class RayMemo {
 public:
  // Everything the test reads, compared bit for bit (so -0 and +0 stay apart): the box's half
  // extents and margin, its basis and origin, the ray's ends and the nearest hit so far.
  struct Key {
    // Left unset until KeyFor fills it: a key is made for every box a ray meets.
    std::array<btScalar, 23> values;
    int flags = 0;
    // Of the values' bits: most keys differ only late (in the ray), so it is compared first.
    std::uint32_t hash = 0;
  };
  struct Answer {
    bool hit = false;
    btVector3 normal{0, 0, 0};
    btScalar fraction = 1;
  };

  // False when the object is not a box of its own, whose test this cannot stand in for.
  static bool KeyFor(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                     btScalar closest, int flags, Key& key);

  const Answer* Find(const Key& key) const;
  void Keep(const Key& key, const Answer& answer);
  void Clear();

 private:
  // A few steps of a car's wheels.
  static constexpr size_t kEntries = 16;
  static_assert(kEntries < 32, "Find keeps a bit per entry");
  struct Entry {
    Key key;
    Answer answer;
  };
  // Apart from the entries, so a look-up reads one line of hashes until one matches.
  std::array<std::uint32_t, kEntries> hashes_{};
  std::array<Entry, kEntries> entries_{};
  size_t used_ = 0;
  size_t next_ = 0;
};

}  // namespace engine
