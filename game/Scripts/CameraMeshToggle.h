#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

// Hides the meshes of one layer while they are inside the camera's trigger volume, so scenery
// close to the camera does not block the view.
class CameraMeshToggle : public engine::Behaviour {
 public:
  int targetLayer = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Toggle(engine::Collider& other, bool shown) const;
};
