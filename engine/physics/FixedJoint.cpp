/*
 * Describes the joint by its kind alone, leaving other settings at their defaults.
 */
#include "engine/physics/FixedJoint.h"

namespace engine {

JointSetup FixedJoint::setup() const {
  JointSetup s;
  s.kind = JointSetup::Kind::Fixed;
  return s;
}

}  // namespace engine
