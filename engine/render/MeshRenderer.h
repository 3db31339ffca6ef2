#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The renderer of a mesh; meshes are drawn as their bounding box.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
};

}  // namespace engine
