#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {

class Rigidbody;
struct ColliderSlot;

// A shape that collides, or a trigger volume that only reports overlaps. It belongs to the
// nearest enabled Rigidbody on its object or above it; without one it is static and follows its
// transform. It takes part while it is enabled and its object is active.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Switching keeps any overlap in progress: it goes on as a stay of the new kind.
  void SetIsTrigger(bool trigger);

  // The body this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;

  // The world-space axis-aligned box of the shape, from the transform and the shape's own size
  // (no collision margin); empty (zero size at the origin) while the collider is disabled or
  // its object hidden.
  Bounds bounds() const;

  // The shape in the object's own space.
  virtual ColliderGeometry geometry() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Shape setters call this so the simulation picks the change up.
  void GeometryChanged();

 private:
  friend class ContactReporter;
  friend class PhysicsWorld;
  ColliderSlot* slot_ = nullptr;
  // Counts the times the collider entered the simulation; tells a pair of an earlier stay.
  uint64_t registration_ = 0;
  bool isTrigger_ = false;
};

}  // namespace engine
