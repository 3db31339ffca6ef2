#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

// A named object in a scene with its transform and components. Made with GameObject::Create and
// owned by the engine; keep Ref<GameObject> handles, never raw pointers, past the current call.
class GameObject final : public Object {
 public:
  // Created in the scene being built, else in the active scene, active, at the origin.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of a derived kind (the UI's rect transform).
  template <class TTransform>
  static GameObject& CreateWith(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  Transform& transform() const { return *transform_; }

  // Awake then OnEnable run inside the call when the object is active and not being built.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeFlag_ && !destroyed(); }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Counts layer changes of any object, so the physics step checks layers only after one.
  static uint64_t layerChanges() { return layerChanges_; }

  Scene scene() const;
  int sceneHandle() const { return scene_; }
  size_t componentCount() const { return components_.size(); }
  // The hierarchy as objects, so this header needs no complete Transform.
  size_t childCount() const;
  GameObject& childObject(size_t index) const;
  GameObject* parentObject() const;
  Component* GetComponentAt(size_t index) const;
  // Visits the live components of a role (Component::Role) as T, in order, without a cast
  // or a copy; an object that never had one answers at once.
  template <class T, class F>
  void ForEachWithRole(Component::Role role, F&& visit) const;

  // Active objects only, in creation order.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  static GameObject& CreateWithTransform(std::string name, std::unique_ptr<Transform> t,
                                         uint8_t callbacks, Transform* parent);
  void Attach(std::unique_ptr<Component> component, uint8_t callbacks);
  // Brings the cached hierarchy flag of this object and its subtree in line with its parent.
  void UpdateActiveFlag();

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  static inline uint64_t layerChanges_ = 0;
  int layer_ = 0;
  int scene_ = 0;
  uint8_t roles_ = 0;  // every role a component of this object ever had
  bool activeSelf_ = true;
  bool activeFlag_ = true;     // this object and every ancestor are active
  bool activeCached_ = false;  // active in the hierarchy when last refreshed
  bool building_ = false;      // made by a builder that has not finished yet
  bool destroying_ = false;
  uint64_t madeIn_ = 0;  // the outermost build that made it, as World numbers them
  size_t slot_ = 0;      // its place in World's list of objects
};

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), std::make_unique<TTransform>(),
                             Component::CallbacksOf<TTransform>(), parent);
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  // A handler's events are fixed when it is made; kept here, routing needs no cast.
  if constexpr (requires { ref.handledPointerEvents(); })
    static_cast<Component&>(ref).pointerEvents_ = static_cast<uint8_t>(ref.handledPointerEvents());
  Attach(std::move(component), Component::CallbacksOf<T>());
  return ref;
}

template <class T, class F>
void GameObject::ForEachWithRole(Component::Role role, F&& visit) const {
  if (!(roles_ & role)) return;
  for (const auto& c : components_)
    if (!c->destroyed() && (c->roles() & role)) visit(static_cast<T&>(*c));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed())
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (size_t i = 0; i < childCount(); ++i)
    if (T* t = childObject(i).template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (size_t i = 0; i < childCount(); ++i)
    for (T* t : childObject(i).template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parentObject()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* found = go->template GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"
