#include "packages/vcam/VirtualCamera.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FrameHooks.h"
#include "packages/vcam/Brain.h"
#include "packages/vcam/Composer.h"
#include "packages/vcam/FollowOffset.h"

namespace vcam {
namespace {

struct State {
  std::vector<engine::Ref<VirtualCamera>> cameras;
  uint64_t activations = 0;
  // The active cameras, in creation order, as of these versions: a camera made, destroyed,
  // enabled, disabled, shown or hidden moves one of them.
  std::vector<engine::Ref<VirtualCamera>> active;
  uint64_t activeHierarchy = 0;
  uint64_t activeActivation = 0;
};

State& state() {
  static State s;
  return s;
}

// The share of the gap to close this frame for a damping time (99% of it in `damping` s).
float Approach(float damping, float deltaTime) {
  // Tested before the time, so zero damping still follows exactly in a frame of zero length.
  if (damping <= 0.0f) return 1.0f;
  if (deltaTime <= 0.0f) return 0.0f;
  // With damping 1, a step of 0.5 s closes 0.9 of the gap; two such steps leave 0.1 * 0.1 = 0.01,
  // the same as one step of 1 s, so the frame rate does not change the pace.
  return 1.0f - std::pow(0.01f, deltaTime / damping);
}

// Whether `c` goes live before `best` (null: none yet).
bool Outranks(const VirtualCamera& c, const VirtualCamera* best) {
  return !best || c.priority > best->priority ||
         (c.priority == best->priority && c.activationOrder() > best->activationOrder());
}

}  // namespace

float VirtualCamera::ApproachMemo::operator()(float damping, float deltaTime) {
  // The same damping and frame time, bit for bit, give the same share: most frames reuse it.
  const uint32_t key[2] = {std::bit_cast<uint32_t>(damping), std::bit_cast<uint32_t>(deltaTime)};
  if (!valid || key[0] != keyDamping || key[1] != keyDeltaTime) {
    share = Approach(damping, deltaTime);
    keyDamping = key[0];
    keyDeltaTime = key[1];
    valid = true;
  }
  return share;
}

VirtualCamera::VirtualCamera() {
  Brain::InstallFrameHook();
  engine::FrameHooks::AddResetHandler("vcam.cameras", [] { state() = State{}; });
  std::erase_if(state().cameras, [](const engine::Ref<VirtualCamera>& c) { return !c; });
  state().cameras.emplace_back(this);
}

void VirtualCamera::FindStages() const {
  const uint64_t hierarchy = engine::World::Get().hierarchyVersion();
  if (stagesHierarchy_ == hierarchy) return;
  followOffset_ = engine::Ref<FollowOffset>(GetComponent<FollowOffset>());
  composer_ = engine::Ref<Composer>(GetComponent<Composer>());
  stagesHierarchy_ = hierarchy;
}

FollowOffset* VirtualCamera::followOffset() const {
  FindStages();
  return followOffset_.get();
}

Composer* VirtualCamera::composer() const {
  FindStages();
  return composer_.get();
}

void VirtualCamera::OnEnable() {
  activationOrder_ = ++state().activations;
  hasPrevious_ = false;
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (const auto& c : state().cameras) {
    VirtualCamera* camera = c.get();
    if (camera && camera->isActiveAndEnabled() && Outranks(*camera, best)) best = camera;
  }
  return best;
}

const std::vector<engine::Ref<VirtualCamera>>& VirtualCamera::Active() {
  State& s = state();
  const engine::World& world = engine::World::Get();
  if (s.activeHierarchy == world.hierarchyVersion() &&
      s.activeActivation == world.activationVersion())
    return s.active;
  s.active.clear();
  for (const auto& c : s.cameras)
    if (VirtualCamera* camera = c.get(); camera && camera->isActiveAndEnabled())
      s.active.emplace_back(camera);
  s.activeHierarchy = world.hierarchyVersion();
  s.activeActivation = world.activationVersion();
  return s.active;
}

VirtualCamera* VirtualCamera::SolveAll(float deltaTime) {
  // A solve writes this camera's transform and nothing else, so which cameras are active, and
  // their ranks, hold through the walk: the live one is found on the way.
  VirtualCamera* best = nullptr;
  for (const engine::Ref<VirtualCamera>& ref : Active()) {
    VirtualCamera* camera = ref.get();
    if (!camera) continue;
    camera->Solve(deltaTime);
    if (Outranks(*camera, best)) best = camera;
  }
  return best;
}

const std::vector<VirtualCamera*>& VirtualCamera::All() {
  // Asked every frame: the list keeps its room.
  static std::vector<VirtualCamera*> out;
  out.clear();
  for (const auto& c : state().cameras)
    if (c) out.push_back(c.get());
  return out;
}

void VirtualCamera::Solve(float deltaTime) {
  if (!follow && !lookAt) {
    hasPrevious_ = false;
    return;
  }
  engine::Transform& self = transform();
  const bool jump = !hasPrevious_ || solvedFollow_ != follow || solvedLookAt_ != lookAt;
  engine::Vector3 position = self.position();
  engine::Quaternion rotation = self.rotation();

  const FollowOffset* body = followOffset();
  if (follow && body && body->enabled()) {
    const engine::Vector3 desired = body->DesiredPosition(*follow);
    if (jump) {
      position = desired;
    } else {
      for (int axis = 0; axis < 3; ++axis)
        position[axis] =
            previousPosition_[axis] + (desired[axis] - previousPosition_[axis]) *
                                          follows_[axis](body->damping[axis], deltaTime);
    }
  }
  const Composer* aim = composer();
  if (lookAt && aim && aim->enabled()) {
    const engine::Quaternion desired = aim->DesiredRotation(position, *lookAt, rotation);
    rotation = jump ? desired
                    : engine::Quaternion::Slerp(previousRotation_, desired,
                                                aims_(aim->damping, deltaTime));
  }
  self.SetPositionAndRotation(position, rotation);
  previousPosition_ = position;
  previousRotation_ = rotation;
  hasPrevious_ = true;
  solvedFollow_ = follow;
  solvedLookAt_ = lookAt;
}

}  // namespace vcam
