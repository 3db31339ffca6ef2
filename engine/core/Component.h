#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;

// The per-frame callbacks; the frame walks, for each, only the components that have one.
enum class FramePhaseCallback : uint8_t { Start, FixedUpdate, Update, LateUpdate };

// A part of a game object. Every callback is optional; the engine calls them as the frame runs.
class Component : public Object {
 public:
  // Bits 0 to 3 are the frame phases; this one stands for the six trigger and collision calls.
  static constexpr uint8_t kContactCallbacks = 0x10;
  static constexpr uint8_t kAllCallbacks = 0x1f;
  static constexpr uint8_t Bit(FramePhaseCallback phase) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(phase));
  }
  // Which per-frame callbacks T overrides. One it cannot see (a private override) counts as
  // overridden, so nothing is ever skipped by mistake.
  template <class T>
  static constexpr uint8_t CallbacksOf();
  bool HasCallback(FramePhaseCallback phase) const { return (callbacks_ & Bit(phase)) != 0; }
  // Overrides any trigger or collision call, so contact reports need offer it nothing else.
  bool HearsContacts() const { return (callbacks_ & kContactCallbacks) != 0; }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // Components without an enabled flag count as enabled.
  virtual bool enabled() const { return true; }
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnParticleCollision(GameObject&) {}

  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}

  // What the engine's own lookups look for (the UI's hit test), so they need no dynamic_cast.
  enum Role : uint8_t {
    kGraphicRole = 1,
    kCanvasRole = 2,
    kCanvasGroupRole = 4,
    kRectTransformRole = 8,
    // Has routines and invokes to end: the teardown asks this of every component.
    kBehaviourRole = 16,
  };
  uint8_t roles() const { return roles_; }
  // The pointer events (PointerEvent flags) a pointer handler takes, as it named them when made;
  // 0 for any other component.
  uint8_t pointerEvents() const { return pointerEvents_; }

  // Lifecycle bookkeeping, kept by the engine.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enableDelivered() const { return enableDelivered_; }

 protected:
  Component() = default;
  // A change of the enabled flag: OnEnable/OnDisable run inside the call.
  void RefreshEnabledState();
  // For the constructors of the kinds the engine looks up.
  void AddRole(Role role) { roles_ = static_cast<uint8_t>(roles_ | role); }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool awakeDone_ = false;  // Awake returned; only then does OnDestroy run
  bool started_ = false;
  bool enableDelivered_ = false;
  size_t slot_ = 0;  // index in the engine's creation-order list
  uint8_t callbacks_ = kAllCallbacks;
  uint8_t roles_ = 0;
  uint8_t pointerEvents_ = 0;
};

namespace detail {
template <class T>
concept InheritsStart = std::same_as<decltype(&T::Start), void (Component::*)()>;
template <class T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsUpdate = std::same_as<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::same_as<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept InheritsTriggers =
    std::same_as<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> &&
    std::same_as<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> &&
    std::same_as<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
template <class T>
concept InheritsCollisions =
    std::same_as<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> &&
    std::same_as<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)> &&
    std::same_as<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
}  // namespace detail

template <class T>
constexpr uint8_t Component::CallbacksOf() {
  uint8_t bits = 0;
  if (!detail::InheritsStart<T>) bits |= Bit(FramePhaseCallback::Start);
  if (!detail::InheritsFixedUpdate<T>) bits |= Bit(FramePhaseCallback::FixedUpdate);
  if (!detail::InheritsUpdate<T>) bits |= Bit(FramePhaseCallback::Update);
  if (!detail::InheritsLateUpdate<T>) bits |= Bit(FramePhaseCallback::LateUpdate);
  if (!detail::InheritsTriggers<T> || !detail::InheritsCollisions<T>) bits |= kContactCallbacks;
  return bits;
}

}  // namespace engine
#include "engine/core/GameObject.h"
