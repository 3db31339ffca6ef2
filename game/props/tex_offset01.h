#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
}  // namespace engine

// Animates a material's main texture offset on game time: a stepped scroll (arrows running
// along a sign, a conveyor belt, a river) or a flip between two frames of the texture.
class tex_offset01 : public engine::Behaviour {
 public:
  enum class ActionToPerform { StutterScroll = 0, TextureOffsetLoop = 1 };

  ActionToPerform action_ = ActionToPerform::StutterScroll;
  // Shared: every object drawn with it moves together.
  std::shared_ptr<engine::Material> Direction_mat;
  float timeStep_ = 0.1f;
  // The scroll per step is a twentieth of it.
  float scrollSpeed = -0.15f;
  float offset = 0.0f;
  float tmp = 0.0f;
  float firstOffset = 0.0f;
  float secondOffset = 0.5f;
  // The loop mode shows the texture's upper half (vertical offset 0), else its lower (0.5).
  bool UpperBlock = true;

  void Start() override;
  void Update() override;

 private:
  void StutterScroll(float deltaTime);
  void TextureOffsetLoop(float deltaTime);
};
