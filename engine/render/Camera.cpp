/*
 * Converts points between world, view, screen and viewport space for a perspective camera, and
 * keeps the list of cameras that main() and allCameras() search. A world point goes through the
 * cached view matrix and then ViewToScreen; the way back runs ScreenToView and then the camera's
 * pose. The projection code reads its lens through SafeLens(), so unusable values in the public
 * fields stay out of the maths. Render() only readies the target and leaves the drawing to
 * Rasterizer.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

// Kept in creation order, which decides the result of main() and the order of allCameras().
std::vector<Ref<Camera>>& cameras() {
  static std::vector<Ref<Camera>> c;
  return c;
}

// A point exactly in the camera's plane has no screen position; nudge it off the plane.
float SafeDepth(float z) {
  return z == 0.0f ? 1e-6f : z;
}

}  // namespace

Camera::Camera() {
  FrameHooks::AddResetHandler("engine.render.cameras", [] { cameras().clear(); });
  // Dropping null refs here keeps the list from growing with every camera ever made. A ref can
  // still go null later, so readers check each one.
  std::erase_if(cameras(), [](const Ref<Camera>& c) { return !c; });
  cameras().emplace_back(this);
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Corrects a copy and leaves the public fields as set. A field of view of 200 becomes 179, while
// NaN or infinity becomes 60. The negated comparisons are deliberate: NaN fails every comparison,
// so it lands in the correcting branch.
Camera::Lens Camera::SafeLens() const {
  Lens lens{fieldOfView, nearClipPlane, farClipPlane};
  bool fixed = false;
  if (!(lens.fieldOfView >= 0.01f && lens.fieldOfView <= 179.0f)) {
    lens.fieldOfView =
        std::isfinite(lens.fieldOfView) ? Mathf::Clamp(lens.fieldOfView, 0.01f, 179.0f) : 60.0f;
    fixed = true;
  }
  if (!(lens.nearClipPlane > 0.0f) || !std::isfinite(lens.nearClipPlane)) {
    lens.nearClipPlane = 0.01f;
    fixed = true;
  }
  // Must follow the near plane's correction, since far is measured against it: near 5 with far 2
  // gives far 1005.
  if (!(lens.farClipPlane > lens.nearClipPlane)) {
    lens.farClipPlane = lens.nearClipPlane + 1000.0f;
    fixed = true;
  }
  if (fixed && !warnedLens_) {
    warnedLens_ = true;
    Debug::LogWarning("Camera on '" + gameObject().name() +
                          "': field of view must be in (0, 180) and 0 < near < far; using a "
                          "corrected lens",
                      this);
  }
  return lens;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The arrow and the UI ask every frame for the same pose; the inverse is the costly part.
  const Vector3 position = transform().position();
  const Quaternion rotation = transform().rotation();
  // Comparing bits leaves no tolerance that could keep a stale matrix; at worst 0 against -0 costs
  // an extra inverse.
  if (!view_.valid || std::memcmp(&position, &view_.position, sizeof position) != 0 ||
      std::memcmp(&rotation, &view_.rotation, sizeof rotation) != 0) {
    view_.worldToCamera = Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
    view_.position = position;
    view_.rotation = rotation;
    view_.valid = true;
  }
  return view_.worldToCamera;
}

Matrix4x4 Camera::projectionMatrix() const {
  const Lens lens = SafeLens();
  return Matrix4x4::Perspective(lens.fieldOfView, aspect(), lens.nearClipPlane, lens.farClipPlane);
}

// With a 90 degree field of view (tanHalf 1) and a 200x100 target, view point (2, 0, 2) has ndcX 2
// / (2 * 1 * 2) = 0.5 and lands on pixel (150, 50). The returned z is the original depth, not the
// nudged one.
Vector3 Camera::ViewToScreen(Vector3 view) const {
  const float tanHalf = std::tan(SafeLens().fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float z = SafeDepth(view.z);
  const float ndcX = view.x / (z * tanHalf * aspect());
  const float ndcY = view.y / (z * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

// Undoes ViewToScreen with the same signed z, so points behind the camera convert back too. At z 0
// every screen point collapses onto the camera's position.
Vector3 Camera::ScreenToView(Vector3 screen) const {
  const float tanHalf = std::tan(SafeLens().fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  return {ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewToScreen(worldToCameraMatrix().MultiplyPoint3x4(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return cameraToWorldMatrix().MultiplyPoint3x4(ScreenToView(position));
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  return ScreenToViewportPoint(WorldToScreenPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  return {position.x / static_cast<float>(pixelWidth()),
          position.y / static_cast<float>(pixelHeight()), position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  return {position.x * static_cast<float>(pixelWidth()),
          position.y * static_cast<float>(pixelHeight()), position.z};
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
  // The input's z is ignored. In view space the camera is the origin, so this point is also the
  // ray's direction, which needs only rotating.
  const Vector3 onNear = ScreenToView({position.x, position.y, SafeLens().nearClipPlane});
  return Ray(cameraToWorldMatrix().MultiplyPoint3x4(onNear),
             transform().rotation() * onNear.normalized());
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  return ScreenPointToRay(ViewportToScreenPoint(position));
}

void Camera::Render() {
  // Holding a shared_ptr keeps the target alive until the draw is done.
  std::shared_ptr<RenderTexture> target =
      targetTexture ? targetTexture : RenderTexture::backBuffer();
  // These clears paint every pixel, so the store needs no clearing first.
  if (clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor)
    target->CreateForOverwrite();
  else
    target->Create();
  Rasterizer::Render(*this, *target);
}

bool Camera::SeesLayer(int layer) const {
  // Shifting a 32-bit value by a count outside 0..31 is undefined. Within it, a mask of 5 sees
  // layers 0 and 2.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (const auto& c : cameras()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c.get();
    // Only a fallback: the loop goes on, as a tagged camera may come later in the list.
    if (!first) first = c.get();
  }
  return first;
}

// The pointers own nothing, so they must not be kept beyond the cameras' lifetime.
std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const auto& c : cameras())
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

}  // namespace engine
