#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"

namespace engine {

class Material;

// Something a camera draws: a box given by its local bounds, posed by its transform, in the
// colour of its material. Drawn while enabled, on an active object, on a layer the camera sees.
class Renderer : public Behaviour {
 public:
  // The material as assets share it; null draws in a plain light grey.
  std::shared_ptr<Material> sharedMaterial;
  // The box in the object's own space (the unit cube by default).
  Bounds localBounds{Vector3::zero(), Vector3::one()};

  // This renderer's own material: the first call swaps the shared one for a copy, so changes
  // show here only. Later calls give the same copy until the material is replaced.
  std::shared_ptr<Material> material();
  // Puts `material` in place as this renderer's own (no copy is made).
  void SetMaterial(std::shared_ptr<Material> material);

  // The world-space box that holds the posed local bounds.
  Bounds bounds() const;

  // Every renderer alive, in creation order; valid for the current call only.
  static std::vector<Renderer*> All();

 protected:
  Renderer();

 private:
  std::shared_ptr<Material> own_;
};

}  // namespace engine
