/*
 * Stores the twist and swing ranges of a ball joint and packs them into a setup description.
 * Values are checked or capped on the way in, so the description is a plain copy; each accepted
 * change is signalled after it is stored.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

constexpr float kMaxSwing = 85.0f;

}  // namespace

void CharacterJoint::SetSwingAxis(Vector3 axis) {
  swingAxis_ = axis;
  SetupChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
  if (low > high) {
    Debug::LogWarning("Twist limits with low above high ignored", this);
    return;
  }
  lowTwist_ = low;
  highTwist_ = high;
  SetupChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  // The sign is dropped before the cap: -30 becomes 30 and -100 becomes 85.
  swing1_ = std::min(std::fabs(swing1), kMaxSwing);
  swing2_ = std::min(std::fabs(swing2), kMaxSwing);
  SetupChanged();
}

JointSetup CharacterJoint::setup() const {
  JointSetup s;
  s.kind = JointSetup::Kind::Character;
  s.useLimits = true;
  s.swingAxis = swingAxis_;
  s.lowTwist = lowTwist_;
  s.highTwist = highTwist_;
  s.swing1 = swing1_;
  s.swing2 = swing2_;
  return s;
}

}  // namespace engine
