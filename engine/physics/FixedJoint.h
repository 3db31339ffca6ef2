#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds two bodies together as they stood.
class FixedJoint : public Joint {
 public:
  JointSetup setup() const override;
};

}  // namespace engine
