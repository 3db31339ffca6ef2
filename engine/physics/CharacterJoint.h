#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"

namespace engine {

// A ragdoll's shoulder or knee: a ball joint that twists about `axis` through the range of the
// two twist limits and swings up to swing1 about `swingAxis` and up to swing2 about the third
// axis (degrees; swings are kept below 85). Limits hold softly: a hard blow may overshoot them
// by a few degrees before the limb is brought back.
class CharacterJoint : public Joint {
 public:
  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vector3 axis);
  float lowTwistLimit() const { return lowTwist_; }
  float highTwistLimit() const { return highTwist_; }
  // low above high is refused with a warning.
  void SetTwistLimits(float low, float high);
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  void SetSwingLimits(float swing1, float swing2);

  JointSetup setup() const override;

 private:
  Vector3 swingAxis_ = Vector3::up();
  float lowTwist_ = -20.0f;
  float highTwist_ = 70.0f;
  float swing1_ = 40.0f;
  float swing2_ = 40.0f;
};

}  // namespace engine
