#pragma once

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

// A part of a game object. Every callback is optional; the engine calls them as the frame runs.
class Component : public Object {
 public:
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

  // Lifecycle bookkeeping, kept by the engine.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool enableDelivered() const { return enableDelivered_; }

 protected:
  Component() = default;
  // A change of the enabled flag: OnEnable/OnDisable run inside the call.
  void RefreshEnabledState();

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool awakeDone_ = false;  // Awake returned; only then does OnDestroy run
  bool started_ = false;
  bool enableDelivered_ = false;
  size_t slot_ = 0;  // index in the engine's creation-order list
};

}  // namespace engine
#include "engine/core/GameObject.h"
