/*
 * Stores each pose relative to the parent and works out the world pose by walking up to the root.
 * Local setters end in Touch, which stamps a new write serial; position() and rotation() reuse
 * their last result until some transform on the way up carries a newer stamp. World setters
 * convert into the parent's space and hand over to the local setters. SetParent relinks the tree,
 * then has World correct scenes and lifecycle callbacks.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

// A zero scale flattens an axis and cannot be undone, so the inverse gives 0 there instead of
// infinity or NaN.
float SafeDivide(float a, float b) {
  return b == 0.0f ? 0.0f : a / b;
}

}  // namespace

Transform::~Transform() = default;

void Transform::Touch() {
  Written();
  ++changeCount_;
  hasChanged = true;
  MarkMoved();
}

void Transform::WatchChain() {
  for (Transform* t = this; t; t = t->parent_) t->watched_ = true;
}

// The first write in an epoch walks the subtree; later ones in that epoch end at this comparison.
void Transform::MarkMoved() {
  if (movedEpoch_ == epoch_) return;
  movedEpoch_ = epoch_;
  for (Transform* c : children_) c->MarkMoved();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  // With the position worked out at serial 7, a parent written at 8 makes it stale; a write
  // elsewhere in the scene raises the serial but leaves it valid.
  if (!CurrentSince(positionAt_)) {
    position_ = parent_->TransformPoint(localPosition_);
    positionAt_ = writeSerial_;
  }
  return position_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!CurrentSince(rotationAt_)) {
    rotation_ = parent_->rotation() * localRotation_;
    rotationAt_ = writeSerial_;
  }
  return rotation_;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then offsets, and lets the parent do the same: with scale 2 and local position
// 1 on x, a point at x 3 comes out at 7 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down, each level in reverse order: 7 in the parent's space
// becomes (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
          SafeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  Vector3 unrotated = Quaternion::Inverse(localRotation_) * inParent;
  return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
          SafeDivide(unrotated.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (destroyed()) return;
  if (parent == parent_) return;
  if (parent && parent->destroyed()) {
    Debug::LogWarning("SetParent to a destroyed transform ignored", this);
    return;
  }
  // IsChildOf walks up from the new parent; a cycle would leave the loops towards the root without
  // an end.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Debug::LogWarning("A transform cannot become a child of itself or of its own children", this);
    return;
  }
  // Read before the links change, since the getters go through parent_.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  Written();
  if (parent_) parent_->children_.push_back(this);
  gameObject().UpdateActiveFlag();
  World::Get().HierarchyChanged();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 2 under a parent of scale 4 needs a local 0.5.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    SetLocalScale({SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                   SafeDivide(worldScale.z, ps.z)});
  } else {
    // The local values stay, yet the world pose may differ now, so this counts as a write.
    Touch();
  }
  World& world = World::Get();
  if (parent_) world.MoveToScene(gameObject(), parent_->gameObject().sceneHandle());
  // Last, because it may run Awake, OnEnable or OnDisable, which then find the pose and scene
  // settled.
  world.Refresh(gameObject());
}

void Transform::RemoveChild(Transform* child) {
  std::erase(children_, child);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogWarning("Transform child index out of bounds", this);
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first match is final: if it lacks the next part, a later sibling of the same name is not
    // tried.
    for (Transform* c : at->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) return const_cast<Transform*>(at);
    start = slash + 1;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The index counts the other siblings: moving A to 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  World::Get().HierarchyChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy, since SetParent takes each child out of children_.
  std::vector<Transform*> kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  Vector3 delta = relativeTo == Space::World ? translation : TransformDirection(translation);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // On the right q turns about the transform's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
  SetRotation(Quaternion::AngleAxis(angle, worldAxis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the point: half a turn about y takes an offset of 1 on x to -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

}  // namespace engine
