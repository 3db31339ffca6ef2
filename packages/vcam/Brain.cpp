#include "packages/vcam/Brain.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"
#include "packages/vcam/VirtualCamera.h"

namespace vcam {
namespace {

std::vector<engine::Ref<Brain>>& brains() {
  static std::vector<engine::Ref<Brain>> b;
  return b;
}

}  // namespace

Brain::Brain() {
  InstallFrameHook();
  engine::FrameHooks::AddResetHandler("vcam.brains", [] { brains().clear(); });
  // Dead handles stay in the list until the next brain is made, which sweeps them out here.
  std::erase_if(brains(), [](const engine::Ref<Brain>& b) { return !b; });
  brains().emplace_back(this);
}

void Brain::InstallFrameHook() {
  engine::FrameHooks::Add(engine::FramePhase::Cameras, "vcam", [] { UpdateAll(); });
}

VirtualCamera* Brain::activeVirtualCamera() const {
  return VirtualCamera::Live();
}

void Brain::UpdateAll() {
  VirtualCamera* solved = VirtualCamera::SolveAll(engine::Time::deltaTime());
  // The usual lone brain: nothing runs after its cut listeners, so no handles are needed.
  if (brains().size() == 1) {
    if (Brain* b = brains().front().get(); b && b->isActiveAndEnabled()) b->Show(solved);
    return;
  }
  // Held as a handle: a cut listener of one brain may destroy the camera before the next.
  const engine::Ref<VirtualCamera> live = solved;
  static std::vector<engine::Ref<Brain>> list;
  list.assign(brains().begin(), brains().end());
  for (const auto& b : list)
    if (b && b->isActiveAndEnabled()) b->Show(live.get());
}

// Looked up again only once the one held is gone or going, as the lookup itself would skip it.
engine::Camera* Brain::OwnCamera() {
  if (!camera_ || camera_->destroyed())
    camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
  return camera_.get();
}

void Brain::Show(VirtualCamera* live) {
  if (!live) return;
  transform().SetPositionAndRotation(live->transform().position(), live->transform().rotation());
  if (engine::Camera* camera = OwnCamera()) {
    camera->fieldOfView = live->lens.fieldOfView;
    camera->nearClipPlane = live->lens.nearClipPlane;
    camera->farClipPlane = live->lens.farClipPlane;
  }
  if (shown_.get() == live) return;
  VirtualCamera* outgoing = shown_.get();
  shown_ = live;
  cameraActivated.Invoke(live, outgoing);
}

}  // namespace vcam
