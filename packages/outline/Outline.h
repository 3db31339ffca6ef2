#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace outline {

// Draws a coloured outline around its object's meshes. There is no renderer here, so it is
// state the game sets and tests read: the activities turn it on and colour it green while a
// load can be picked up, white otherwise.
class Outline : public engine::Behaviour {
 public:
  enum class Mode {
    OutlineAll,
    OutlineVisible,
    OutlineHidden,
    OutlineAndSilhouette,
    SilhouetteOnly
  };

  Mode outlineMode = Mode::OutlineAll;
  engine::Color outlineColor = engine::Color::white();
  // Pixels; 0 draws nothing.
  float outlineWidth = 2.0f;

  // Whether an outline would be drawn this frame.
  bool visible() const;
};

}  // namespace outline
