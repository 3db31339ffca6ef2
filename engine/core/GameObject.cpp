/*
 * Keeps each object's active state and leaves creation, attachment and searches to World.
 * activeSelf_ is the object's own switch, while activeFlag_ caches the result for the whole chain
 * of parents, so activeInHierarchy needs no walk upwards. SetActive changes the first, pushes the
 * second down the subtree, and then has World refresh the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), std::make_unique<Transform>(),
                             Component::CallbacksOf<Transform>(), parent);
}

GameObject& GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> t,
                                            uint8_t callbacks, Transform* parent) {
  return World::Get().CreateObject(std::move(name), std::move(t), callbacks, parent);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks) {
  World::Get().Attach(*this, std::move(component), callbacks);
}

void GameObject::UpdateActiveFlag() {
  const GameObject* parent = parentObject();
  const bool active = activeSelf_ && (!parent || parent->activeFlag_);
  // An unchanged flag ends the descent, since the flags below depend on this one and their own
  // switches. A child switched off itself stays false when its parent is hidden, so its subtree is
  // not visited.
  if (active == activeFlag_) return;
  // Written before the recursion because each child reads its parent's flag.
  activeFlag_ = active;
  World::Get().ActivationChanged();
  for (Transform* child : transform_->children()) child->gameObject().UpdateActiveFlag();
}

void GameObject::SetActive(bool active) {
  if (destroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  // The whole subtree has its new flags before World acts on the change.
  UpdateActiveFlag();
  World::Get().Refresh(*this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogWarning("A layer must be between 0 and 31", this);
    return;
  }
  // Setting the same layer again is not counted, which spares the physics step a needless check.
  if (layer != layer_) ++layerChanges_;
  layer_ = layer;
}

Scene GameObject::scene() const {
  return Scene(scene_);
}

// May return a component that is destroyed but still in the list.
Component* GameObject::GetComponentAt(size_t index) const {
  return index < components_.size() ? components_[index].get() : nullptr;
}

size_t GameObject::childCount() const {
  return transform_->children().size();
}
// Unlike GetComponentAt, the index is not checked; it must be below childCount().
GameObject& GameObject::childObject(size_t index) const {
  return transform_->children()[index]->gameObject();
}
GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
  // activeInHierarchy is also false for destroyed objects, so these are never found.
  return World::Get().FindObject(
      [&](const GameObject& go) { return go.activeInHierarchy() && go.name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return World::Get().FindObject(
      [&](const GameObject& go) { return go.activeInHierarchy() && go.tag_ == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Get().Objects())
    if (go->tag_ == tag && go->activeInHierarchy()) out.push_back(go);
  return out;
}

}  // namespace engine
