#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointSetup.h"

namespace engine {

class Rigidbody;
struct JointSlot;

// Ties the Rigidbody on its own object to a connected body, or to its place in the world when
// none is set. The tie is taken as the two bodies stand when it first holds (after a change of
// the connected body, at the next fixed step), so setting up poses before that is safe. It
// survives kinematic toggles of either body and holds while both bodies are in the simulation.
class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  // In the object's own space.
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor);
  // The joint's main axis in the object's own space (the hinge axis, the twist axis).
  Vector3 axis() const { return axis_; }
  void SetAxis(Vector3 axis);
  // Whether the two tied bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  // Whether the tie currently holds in the simulation.
  bool connected() const;

  virtual JointSetup setup() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Joint() = default;
  void SetupChanged();

 private:
  friend class PhysicsWorld;

  JointSlot* slot_ = nullptr;
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::right();
  bool enableCollision_ = false;
  // The joint frame in the connected body's frame (or the world's), taken when it first held.
  bool captured_ = false;
  Vector3 connectedAnchor_;
  Quaternion connectedRotation_;
};

}  // namespace engine
