#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Owns every game object and keeps the lifecycle rules: creation order, Awake/OnEnable/Start,
// activation, destruction at the end of the frame. Internal to the engine; game code uses
// GameObject, Destroy and the scenes.
class World {
 public:
  static World& Get();

  GameObject& CreateObject(std::string name, std::unique_ptr<Transform> transform,
                           uint8_t callbacks, Transform* parent);
  // `callbacks`: the per-frame callbacks the component overrides (Component::CallbacksOf).
  void Attach(GameObject& go, std::unique_ptr<Component> component,
              uint8_t callbacks = Component::kAllCallbacks);

  // Objects made between these two calls are built first and awoken together at the end of the
  // outermost one (a scene, or a template being instantiated), parents before children.
  void BeginBuild(int sceneHandle);
  void EndBuild();
  bool building() const { return !builds_.empty(); }
  // Changes whenever a component comes or goes, an object changes parent or children change
  // order, so a lookup through the hierarchy may be kept until it does.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void HierarchyChanged() { ++hierarchyVersion_; }
  // Changes whenever an object becomes active or inactive in the hierarchy or a behaviour's
  // enabled flag flips, so a filter on isActiveAndEnabled may be kept until it does.
  uint64_t activationVersion() const { return activationVersion_; }
  void ActivationChanged() { ++activationVersion_; }
  // The scene that new objects go into: the one being built, else the active one.
  int targetScene() const;

  // Brings callbacks in line with what is active and enabled now, below and including go.
  void Refresh(GameObject& go);
  void RefreshComponent(Component& c);

  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);
  void MoveToScene(GameObject& root, int sceneHandle);
  void DestroyScene(int sceneHandle);

  // Frame phases.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void DispatchPause(bool paused);
  void DispatchFocus(bool focused);
  void ProcessDestroys();
  void CollectGarbage();

  // Every live object, in creation order.
  std::vector<GameObject*> Objects() const;
  // The first live object, in creation order, that `pred` accepts; nothing is copied.
  template <class F>
  GameObject* FindObject(F&& pred) const;
  std::vector<GameObject*> Roots(int sceneHandle) const;
  bool HasRoots(int sceneHandle) const;
  // Every live component in creation order.
  template <class F>
  void ForEachComponent(F&& f);
  // The components a frame phase walks, in creation order: those that override its callback
  // (for Start, those not started yet that have any per-frame callback). May hold destroyed ones.
  const std::vector<Component*>& CallbackList(FramePhaseCallback phase) const {
    return lists_[static_cast<size_t>(phase)];
  }

  // Tears everything down (tests, shutdown): OnDisable and OnDestroy run.
  void Reset();

 private:
  struct Build {
    int scene;
    std::vector<Ref<GameObject>> created;
  };
  // A list borrowed from one of the shared stacks below: it takes what lies above the
  // caller's own and gives it back when it goes. Callbacks run in between may borrow more on
  // top (a destroy inside OnDisable), so it is read by index, never kept by address.
  template <class T>
  class Borrowed {
   public:
    explicit Borrowed(std::vector<T>& stack) : stack_(stack), base_(stack.size()) {}
    ~Borrowed() { clear(); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    void push_back(T item) { stack_.push_back(std::move(item)); }
    void clear() {
      stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end());
    }
    size_t size() const { return stack_.size() - base_; }
    T& operator[](size_t i) { return stack_[base_ + i]; }

   private:
    std::vector<T>& stack_;
    size_t base_;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };

  void Awaken(GameObject& go);
  // Awake and OnEnable/OnDisable of the object's own components, as Refresh needs them.
  void RefreshComponents(GameObject& go);
  // Gives a finished build's list back for the next build, room kept.
  void KeepRoom(std::vector<Ref<GameObject>>& list);
  void Deliver(Component& c);
  void StopRoutinesOf(GameObject& go);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CollectSubtree(GameObject& go, Borrowed<GameObject*>& out);
  void RunPhase(FramePhaseCallback phase, void (Component::*callback)());
  void CompactLists();
  static bool IsRootOf(const GameObject* go, int sceneHandle);

  // Every object in creation order, owned; a destroyed one leaves its slot empty until the
  // garbage is collected at the end of the frame.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::array<std::vector<Component*>, 4> lists_;
  bool startsRan_ = false;  // the Start list holds started components to drop
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<Build> builds_;
  // Room kept from one load to the next: a scene's lists are long, and growing them anew for
  // each load costs more than the work they list.
  std::vector<Ref<GameObject>> spareCreated_;
  std::vector<Ref<GameObject>> objectStack_;
  std::vector<Ref<Component>> componentStack_;
  std::vector<GameObject*> subtreeStack_;
  uint64_t buildSerial_ = 0;
  std::vector<PendingDestroy> pendingDestroys_;
  uint64_t nextOrder_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t activationVersion_ = 0;
};

template <class F>
GameObject* World::FindObject(F&& pred) const {
  for (const auto& go : objects_)
    if (go && !go->destroyed() && pred(*go)) return go.get();
  return nullptr;
}

template <class F>
void World::ForEachComponent(F&& f) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed()) f(*c);
  }
}

}  // namespace engine
