#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale in a hierarchy. Children keep their order, inactive ones included.
// Euler angles are degrees in the engine order (z, then x, then y), read back in [0, 360).
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  // World scale, ignoring the skew a rotated parent with uneven scale would give.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays; a destroyed parent or one inside this
  // transform's own subtree is refused with a warning.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null (with a warning) for an index past the end.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "a/b/c" through the children.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up());
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angle);

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const;
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Counts writes to this transform's own pose; the physics layer uses it to spot teleports.
  uint64_t changeCount() const { return changeCount_; }
  bool hasChanged = false;

  // A write stamps the transform and its whole subtree with the current move epoch, so a reader
  // that noted the epoch can tell that nothing on the way to the root moved since, without the
  // walk. The physics step opens a new epoch before it looks.
  uint64_t movedEpoch() const { return movedEpoch_; }
  static uint64_t moveEpoch() { return epoch_; }
  static uint64_t OpenMoveEpoch() { return ++epoch_; }

  // Marks this transform and every one above it, for good: a write to any marked transform
  // counts in watchedWrites, so one who marked a few can tell at a glance that none was written.
  void WatchChain();
  static uint64_t watchedWrites() { return watchedWrites_; }

 protected:
  // Notes a change of the pose, the parent or anything else a value kept below is made from.
  void Written() {
    writtenAt_ = ++writeSerial_;
    if (watched_) ++watchedWrites_;
  }
  // True when nothing on the way to the root was written since `at` (0: never).
  bool CurrentSince(uint64_t at) const {
    if (at == 0) return false;
    for (const Transform* t = this; t; t = t->parent_)
      if (t->writtenAt_ > at) return false;
    return true;
  }
  // The same for the chain above this transform alone.
  bool ParentsCurrentSince(uint64_t at) const {
    return at != 0 && (!parent_ || parent_->CurrentSince(at));
  }
  // The stamp to keep with a value worked out now.
  static uint64_t writeSerial() { return writeSerial_; }

 private:
  friend class World;
  void Touch();
  // Stops at a transform already stamped: its subtree is stamped too.
  void MarkMoved();
  void RemoveChild(Transform* child);

  static inline uint64_t epoch_ = 1;
  static inline uint64_t writeSerial_ = 0;
  static inline uint64_t watchedWrites_ = 0;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t changeCount_ = 0;
  uint64_t movedEpoch_ = epoch_;
  // The world pose as last worked out, kept while nothing up the chain is written: the getters
  // are asked many times a frame and each walks the whole chain's arithmetic.
  uint64_t writtenAt_ = ++writeSerial_;
  bool watched_ = false;
  mutable uint64_t positionAt_ = 0;
  mutable uint64_t rotationAt_ = 0;
  mutable Vector3 position_;
  mutable Quaternion rotation_;
};

}  // namespace engine
