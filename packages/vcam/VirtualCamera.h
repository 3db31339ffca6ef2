#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vcam {

class Composer;
class FollowOffset;

// A camera pose and lens that a Brain can show on a real camera. In the camera phase of every
// frame, a virtual camera with a follow or look-at target is placed by its body (FollowOffset)
// and aim (Composer), which overrides any write to its transform that frame; one with neither
// target keeps its transform. The live one is the active one with the highest priority, a tie
// going to the one enabled last.
class VirtualCamera : public engine::Behaviour {
 public:
  struct Lens {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
  };

  int priority = 10;
  engine::Ref<engine::Transform> follow;
  engine::Ref<engine::Transform> lookAt;
  Lens lens;

  VirtualCamera();

  // The body and aim on this object, or null.
  FollowOffset* followOffset() const;
  Composer* composer() const;

  // Counts up at every enabling; the latest wins a tie of priorities.
  uint64_t activationOrder() const { return activationOrder_; }
  bool isLive() const { return Live() == this; }
  // The next solve jumps straight to the target instead of damping towards it.
  void ResetDamping() { hasPrevious_ = false; }

  void OnEnable() override;

  // The live virtual camera, or null when none is active.
  static VirtualCamera* Live();
  // Every virtual camera alive, in creation order; valid for the current call only.
  static const std::vector<VirtualCamera*>& All();

 private:
  // Places this camera for the frame; deltaTime drives the damping.
  void Solve(float deltaTime);
  // Solves every active camera, in creation order, and returns the live one.
  static VirtualCamera* SolveAll(float deltaTime);
  // The active cameras in creation order, kept while the hierarchy and activations hold.
  static const std::vector<engine::Ref<VirtualCamera>>& Active();

  // The damping share of the last damping and frame time asked.
  struct ApproachMemo {
    float operator()(float damping, float deltaTime);
    bool valid = false;
    uint32_t keyDamping = 0;
    uint32_t keyDeltaTime = 0;
    float share = 0.0f;
  };
  ApproachMemo follows_[3];
  ApproachMemo aims_;

  friend class Brain;

  uint64_t activationOrder_ = 0;
  bool hasPrevious_ = false;
  engine::Vector3 previousPosition_;
  engine::Quaternion previousRotation_;
  engine::Ref<engine::Transform> solvedFollow_;
  engine::Ref<engine::Transform> solvedLookAt_;
  // The stages on this object, looked up again only when the hierarchy changed.
  void FindStages() const;
  mutable engine::Ref<FollowOffset> followOffset_;
  mutable engine::Ref<Composer> composer_;
  mutable uint64_t stagesHierarchy_ = 0;
};

}  // namespace vcam
