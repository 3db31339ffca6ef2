#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Mirthwood::Essentials::TagSystem {

// The tag toolkit's sample: the main camera keeps its starting offset from this object, the
// child mesh turns green, and a collision looks the other object's tag up.
class Demo : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Ref<engine::Transform> camera_;
  engine::Vector3 offset_;
};

}  // namespace Mirthwood::Essentials::TagSystem
