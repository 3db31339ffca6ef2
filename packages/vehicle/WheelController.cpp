#include "packages/vehicle/WheelController.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/WheelSystem.h"

namespace vehicle {

bool WheelController::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelController::GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const {
  const engine::Transform& t = transform();
  const float travel = grounded_ ? travel_ : suspensionDistance;
  position = t.TransformPoint(center) - t.up() * travel;
  rotation = t.rotation() * engine::Quaternion::Euler(0, steerAngle, 0) *
             engine::Quaternion::AngleAxis(spin_, engine::Vector3::right());
}

engine::Rigidbody* WheelController::attachedRigidbody() const {
  return GetComponentInParent<engine::Rigidbody>();
}

engine::Rigidbody* WheelController::CachedBody() {
  const uint64_t version = engine::World::Get().hierarchyVersion();
  if (!bodyKnown_ || bodyVersion_ != version || body_.expired()) {
    body_ = attachedRigidbody();
    bodyVersion_ = version;
    bodyKnown_ = true;
  }
  return body_.get();
}

namespace {

bool SameBits(engine::Vector3 a, engine::Vector3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One link of Transform::TransformPoint's walk, the same operations in the same order.
engine::Vector3 ThroughLink(const engine::Transform& t, engine::Vector3 p) {
  return t.localPosition() + t.localRotation() * engine::Vector3::Scale(t.localScale(), p);
}

}  // namespace

engine::Vector3 WheelController::MountPoint(const engine::Transform& mount,
                                            const engine::Transform* bodyTransform) {
  const uint64_t version = engine::World::Get().hierarchyVersion();
  // While the hierarchy stands, the walk up from the mount meets the same transforms.
  bool current = mountKnown_ && mountVersion_ == version && SameBits(mountCenter_, center);
  int links = 0;
  const engine::Transform* top = &mount;
  for (; top && top != bodyTransform; top = top->parent(), ++links) {
    if (links == kMountLinks) return mount.TransformPoint(center);
    if (current && (links >= mountLinks_ || mountChanges_[links] != top->changeCount()))
      current = false;
  }
  if (!top) return mount.TransformPoint(center);
  if (!current || links != mountLinks_) {
    engine::Vector3 p = center;
    int i = 0;
    for (const engine::Transform* t = &mount; t != top; t = t->parent(), ++i) {
      p = ThroughLink(*t, p);
      mountChanges_[i] = t->changeCount();
    }
    mountLocal_ = p;
    mountLinks_ = links;
    mountCenter_ = center;
    mountVersion_ = version;
    mountKnown_ = true;
  }
  return top->TransformPoint(mountLocal_);
}

void WheelController::OnEnable() {
  WheelSystem::Add(*this);
}

void WheelController::OnDisable() {
  WheelSystem::Remove(*this);
  grounded_ = false;
  hit_ = WheelHit{};
  travel_ = suspensionDistance;
}

}  // namespace vehicle
