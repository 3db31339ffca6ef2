#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera looking along its transform's forward. Screen points are pixels from
// the bottom left of its target (the target texture, else the screen) with z the signed depth
// along the view: negative behind the camera. Viewport points are the same in 0..1.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;        // draw order among cameras; kept for the scene's set-up
  int32_t cullingMask = -1;  // a bit per layer; -1 sees every layer
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1.0f};
  // Null renders to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  Camera();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The camera's own frame (scale ignored) and its projection to OpenGL clip space.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 position) const;
  // The point at depth z (the input's z) behind the screen point.
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // From the near plane through the screen point, direction of unit length.
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ViewportPointToRay(Vector3 position) const;

  // Draws the scene now into the target (any phase): the renderers on active objects, enabled,
  // on a layer in cullingMask, as boxes with a depth buffer; clipped at the near plane.
  void Render();
  bool SeesLayer(int layer) const;

  // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();

  // The lens in usable form: a field of view inside (0, 180), 0 < near < far.
  struct Lens {
    float fieldOfView;
    float nearClipPlane;
    float farClipPlane;
  };
  Lens SafeLens() const;

 private:
  // View-space point to screen point, and back.
  Vector3 ViewToScreen(Vector3 view) const;
  Vector3 ScreenToView(Vector3 screen) const;

  mutable bool warnedLens_ = false;
  // The last inverse worked out, and the pose it was worked out for, compared bit for bit.
  struct ViewCache {
    bool valid = false;
    Vector3 position;
    Quaternion rotation;
    Matrix4x4 worldToCamera;
  };
  mutable ViewCache view_;
};

}  // namespace engine
