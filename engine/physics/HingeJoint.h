#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace engine {

// Lets the connected body turn about `axis` through `anchor` only (a trailer's hitch, a door).
class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointLimits limits() const { return limits_; }
  // min above max is refused with a warning.
  void SetLimits(JointLimits limits);

  JointSetup setup() const override;

 private:
  bool useLimits_ = false;
  JointLimits limits_;
};

}  // namespace engine
