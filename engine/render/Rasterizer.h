#pragma once

namespace engine {

class Camera;
class RenderTexture;

// The software renderer behind Camera::Render: every visible renderer is drawn as its posed
// box, one flat colour per face, with a depth buffer, the faces clipped at the near plane.
// Without any enabled light faces take their material's colour exactly; with lights they are
// shaded by an ambient term plus each light, taken at the face's centre.
class Rasterizer {
 public:
  // The target must be created.
  static void Render(const Camera& camera, RenderTexture& target);

  // The light every face gets when lights are on.
  static constexpr float kAmbient = 0.35f;
};

}  // namespace engine
