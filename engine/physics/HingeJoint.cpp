/*
 * Holds a hinge's limits and the switch that applies them, signalling each accepted change. The
 * two are independent, so limits can be set while switched off.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/platform/Debug.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
  useLimits_ = use;
  SetupChanged();
}

void HingeJoint::SetLimits(JointLimits limits) {
  // Equal limits are accepted; a refused pair leaves the old one in place.
  if (limits.min > limits.max) {
    Debug::LogWarning("Hinge limits with min above max ignored", this);
    return;
  }
  limits_ = limits;
  SetupChanged();
}

JointSetup HingeJoint::setup() const {
  JointSetup s;
  s.kind = JointSetup::Kind::Hinge;
  s.useLimits = useLimits_;
  s.min = limits_.min;
  s.max = limits_.max;
  return s;
}

}  // namespace engine
