/*
 * Registers each renderer in a process-wide list as it is constructed, hands out per-renderer
 * materials and works out world-space boxes. The list holds Refs, so entries whose object is gone
 * are dropped at the next construction and skipped by All.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

std::vector<Ref<Renderer>>& renderers() {
  static std::vector<Ref<Renderer>> r;
  return r;
}

}  // namespace

Renderer::Renderer() {
  FrameHooks::AddResetHandler("engine.render.renderers", [] { renderers().clear(); });
  std::erase_if(renderers(), [](const Ref<Renderer>& r) { return !r; });
  renderers().emplace_back(this);
}

std::shared_ptr<Material> Renderer::material() {
  // A sharedMaterial assigned since the last call differs from own_, so a new copy is taken.
  if (!own_ || sharedMaterial != own_) {
    own_ = sharedMaterial ? sharedMaterial->Clone() : Material::Create();
    sharedMaterial = own_;
  }
  return own_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  sharedMaterial = material;
  own_ = std::move(material);
}

Bounds Renderer::bounds() const {
  const Matrix4x4 m = transform().localToWorldMatrix();
  const Vector3 lo = localBounds.min();
  const Vector3 hi = localBounds.max();
  Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero());
  for (int i = 1; i < 8; ++i) {
    // Each bit of i picks the high side of one axis: i = 5 (binary 101) gives hi.x, lo.y, hi.z.
    // Corner 0 already started the box.
    const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    out.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return out;
}

std::vector<Renderer*> Renderer::All() {
  std::vector<Renderer*> out;
  for (const auto& r : renderers())
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace engine
