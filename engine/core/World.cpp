/*
 * Drives objects and components from creation through Awake, OnEnable, Start and the frame phases
 * to destruction. CreateObject and Attach register them; Refresh and Deliver compare what is
 * active and enabled with what was last delivered and send only the difference. Between BeginBuild
 * and the outermost EndBuild that work is held back. Destruction runs the last callbacks, marks
 * the dead and parks them in the graveyard, and CollectGarbage frees them later. Callbacks can
 * call back into these methods, so flags are set before a callback and loops use indexes or weak
 * handles.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

Behaviour* AsBehaviour(Component& c) {
  return (c.roles() & Component::kBehaviourRole) ? static_cast<Behaviour*>(&c) : nullptr;
}

// Its routines and invokes end with it.
void EndTimersOf(Component& c) {
  if (Behaviour* b = AsBehaviour(c)) {
    Scheduler::Get().StopAll(*b);
    Scheduler::Get().CancelInvoke(*b, nullptr);
  }
}

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

GameObject& World::CreateObject(std::string name, std::unique_ptr<Transform> transform,
                                uint8_t callbacks, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject());
  GameObject& go = *owned;
  go.SetName(std::move(name));
  go.scene_ = targetScene();
  // Taken while `transform` still holds it: the move into Attach empties it, and go.components_
  // becomes the owner.
  go.transform_ = transform.get();
  // Room for the transform and a few more: most objects get one or two besides.
  go.components_.reserve(4);
  go.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (building()) {
    go.building_ = true;
    // A builder may start routines on it; hiding it in the build must still stop them.
    go.activeCached_ = true;
    builds_.back().created.emplace_back(&go);
  }
  Attach(go, std::move(transform), callbacks);
  if (parent) go.transform_->SetParent(parent, false);
  Refresh(go);
  return go;
}

void World::Attach(GameObject& go, std::unique_ptr<Component> component, uint8_t callbacks) {
  Component& c = *component;
  c.gameObject_ = &go;
  c.slot_ = components_.size();
  c.callbacks_ = callbacks;
  HierarchyChanged();
  go.roles_ = static_cast<uint8_t>(go.roles_ | c.roles_);
  components_.push_back(&c);
  for (auto phase : {FramePhaseCallback::FixedUpdate, FramePhaseCallback::Update,
                     FramePhaseCallback::LateUpdate})
    if (c.HasCallback(phase)) lists_[static_cast<size_t>(phase)].push_back(&c);
  // Start also marks a component started, which the other three wait for.
  if (callbacks) lists_[static_cast<size_t>(FramePhaseCallback::Start)].push_back(&c);
  go.components_.push_back(std::move(component));
  // A component on an object that is inactive or still in a build waits for Refresh to awake it.
  if (go.building_ || go.destroyed() || !go.activeInHierarchy()) return;
  // Set before the call, so a Refresh from inside Awake does not run it twice.
  c.awoken_ = true;
  c.Awake();
  // awakeDone_ stays false for a component destroyed in its own Awake, so it gets neither OnEnable
  // nor OnDestroy.
  if (c.destroyed() || go.destroying_) return;
  c.awakeDone_ = true;
  Deliver(c);
}

void World::BeginBuild(int sceneHandle) {
  builds_.push_back({sceneHandle, std::move(spareCreated_)});
  spareCreated_.clear();
}

void World::KeepRoom(std::vector<Ref<GameObject>>& list) {
  list.clear();
  if (list.capacity() > spareCreated_.capacity()) spareCreated_ = std::move(list);
}

void World::EndBuild() {
  if (builds_.empty()) return;
  Build build = std::move(builds_.back());
  builds_.pop_back();
  // A nested build runs no callbacks; its objects wait with the outer build's.
  if (!builds_.empty()) {
    auto& outer = builds_.back().created;
    outer.insert(outer.end(), build.created.begin(), build.created.end());
    KeepRoom(build.created);
    return;
  }
  // The stamp tells what this build made; a build started by these callbacks stamps its own.
  const uint64_t serial = ++buildSerial_;
  // The flag is cleared on all objects first, since Refresh skips a child that is still being
  // built.
  for (auto& ref : build.created) {
    if (!ref) continue;
    ref->building_ = false;
    ref->madeIn_ = serial;
  }
  for (auto& ref : build.created) {
    if (!ref) continue;
    GameObject* parent = ref->parentObject();
    // Refresh reaches children by itself, so only the tops start one: with A holding B, both made
    // here, A is refreshed and B follows. An object placed under an older parent is a top too.
    if (!parent || parent->madeIn_ != serial) Refresh(*ref);
  }
  KeepRoom(build.created);
}

int World::targetScene() const {
  return builds_.empty() ? SceneManager::GetActiveScene().handle() : builds_.back().scene;
}

void World::Deliver(Component& c) {
  bool want = !c.destroyed() && c.awoken_ && c.enabled() && c.gameObject_->activeInHierarchy();
  if (want == c.enableDelivered_) return;
  // Set before the callback: an OnEnable that disables its component comes back here, finds true
  // against a wanted false, and gets one OnDisable.
  c.enableDelivered_ = want;
  if (want) {
    c.OnEnable();
  } else {
    c.OnDisable();
  }
}

void World::Refresh(GameObject& go) {
  if (go.destroyed() || go.building_ || go.destroying_) return;
  const bool active = go.activeInHierarchy();
  const bool was = go.activeCached_;
  go.activeCached_ = active;
  // Hiding the object stops its routines; RefreshComponent, used for a single component, does not
  // pass through here.
  if (was && !active) StopRoutinesOf(go);
  RefreshComponents(go);
  if (go.destroyed() || go.destroying_) return;
  Borrowed<Ref<GameObject>> kids(objectStack_);
  // Handles, because callbacks may destroy or move children while the loop runs.
  for (size_t i = 0; i < go.childCount(); ++i) kids.push_back(Ref<GameObject>(&go.childObject(i)));
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i]) Refresh(*kids[i]);
}

void World::RefreshComponents(GameObject& go) {
  // A component that destroys itself must not make its neighbour miss its turn.
  Borrowed<Ref<Component>> parts(componentStack_);
  for (auto& c : go.components_) parts.push_back(Ref<Component>(c.get()));
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    Component& c = *parts[i];
    // An earlier Awake may have hidden the object.
    if (!c.awoken_ && go.activeInHierarchy()) {
      c.awoken_ = true;
      c.Awake();
      // Something destroyed in its own Awake gets nothing more, nor do its children.
      if (go.destroyed() || go.destroying_) return;
      if (c.destroyed()) continue;
      c.awakeDone_ = true;
    }
    Deliver(c);
    if (go.destroyed() || go.destroying_) return;
  }
}

void World::RefreshComponent(Component& c) {
  if (c.destroyed() || c.gameObject_->building_) return;
  Deliver(c);
}

void World::StopRoutinesOf(GameObject& go) {
  if (!(go.roles_ & Component::kBehaviourRole)) return;
  for (auto& c : go.components_)
    if (Behaviour* b = AsBehaviour(*c)) Scheduler::Get().StopAll(*b);
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyed()) return;
  // Asked at time 10 with a delay of 2 it is due at 12; a negative delay counts as 0. The weak
  // handle lets a second request for the same object do nothing.
  pendingDestroys_.push_back({Ref<Object>(object), Time::State().time + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
  if (!object || object->destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(*go);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogWarning("A transform cannot be destroyed on its own; destroy its game object", c);
    return;
  }
  DestroyComponentNow(*c);
}

// Parents come before their children, so the destruction callbacks run from the top down.
void World::CollectSubtree(GameObject& go, Borrowed<GameObject*>& out) {
  out.push_back(&go);
  for (size_t i = 0; i < go.childCount(); ++i) CollectSubtree(go.childObject(i), out);
}

// Three passes over the subtree: OnDisable everywhere, then OnDestroy everywhere, then the
// marking. An OnDestroy can thus still reach the other objects of the subtree. The memory stays
// until CollectGarbage, so references held further up the call stack remain usable.
void World::DestroyObjectNow(GameObject& go) {
  if (go.destroying_ || go.destroyed()) return;
  HierarchyChanged();
  Borrowed<GameObject*> subtree(subtreeStack_);
  CollectSubtree(go, subtree);
  Borrowed<Ref<GameObject>> refs(objectStack_);
  for (size_t i = 0; i < subtree.size(); ++i) {
    GameObject* o = subtree[i];
    // Already being destroyed by a call further up the stack, which gives it its callbacks.
    if (o->destroying_) continue;
    // Makes Refresh and nested destroys of these objects return at once.
    o->destroying_ = true;
    refs.push_back(Ref<GameObject>(o));
  }
  for (size_t r = 0; r < refs.size(); ++r) {
    GameObject* o = refs[r].get();
    if (!o) continue;
    if (o->activeCached_) StopRoutinesOf(*o);
    o->activeCached_ = false;
    // By index with a fresh size, as a callback may add components and move the vector.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed() || !c.enableDelivered_) continue;
      c.enableDelivered_ = false;
      c.OnDisable();
    }
  }
  for (size_t r = 0; r < refs.size(); ++r) {
    GameObject* o = refs[r].get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed()) continue;
      EndTimersOf(c);
      if (c.awakeDone_) c.OnDestroy();
    }
  }
  // A callback may have destroyed an object above go; that call has then marked this subtree as
  // well.
  if (go.destroyed()) return;
  if (Transform* p = go.transform_->parent_) {
    p->RemoveChild(go.transform_);
    go.transform_->parent_ = nullptr;
    go.transform_->Written();
    go.transform_->MarkMoved();
  }
  // Children made during the callbacks go too.
  subtree.clear();
  CollectSubtree(go, subtree);
  for (size_t k = 0; k < subtree.size(); ++k) {
    GameObject* o = subtree[k];
    for (auto& c : o->components_) {
      if (c->destroyed()) continue;
      // Again, since an OnDestroy may have started new timers.
      EndTimersOf(*c);
      c->MarkDestroyed();
      // The empty slot keeps the other indexes valid until CollectGarbage closes the gaps.
      components_[c->slot_] = nullptr;
    }
    o->MarkDestroyed();
    if (o->slot_ < objects_.size() && objects_[o->slot_].get() == o)
      graveyard_.push_back(std::move(objects_[o->slot_]));
  }
  // Again once gone: what was kept during the callbacks may hold what they made below.
  HierarchyChanged();
}

void World::DestroyComponentNow(Component& c) {
  GameObject& go = *c.gameObject_;
  // Its object's destruction already gives it OnDisable and OnDestroy.
  if (c.destroyed() || go.destroying_) return;
  HierarchyChanged();
  if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
    // OnDisable may have destroyed this component or its whole object.
    if (c.destroyed()) return;
  }
  EndTimersOf(c);
  if (c.awakeDone_) c.OnDestroy();
  if (c.destroyed()) return;
  c.MarkDestroyed();
  HierarchyChanged();
  components_[c.slot_] = nullptr;
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    // Parked, not freed: the component may be the one whose callback is running.
    graveyard_.push_back(std::move(*it));
    go.components_.erase(it);
  }
}

void World::DontDestroyOnLoad(Object* object) {
  if (!object || object->destroyed()) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
  if (!go) return;
  if (go->parentObject()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root game objects", go);
    return;
  }
  MoveToScene(*go, SceneManager::kPersistentScene);
}

void World::MoveToScene(GameObject& root, int sceneHandle) {
  root.scene_ = sceneHandle;
  for (size_t i = 0; i < root.childCount(); ++i) MoveToScene(root.childObject(i), sceneHandle);
}

void World::DestroyScene(int sceneHandle) {
  for (GameObject* root : Roots(sceneHandle)) {
    // Destroying an earlier root may have taken this one too.
    Ref<GameObject> ref(root);
    if (ref) DestroyObjectNow(*ref);
  }
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& go : objects_)
    if (go && !go->destroyed()) out.push_back(go.get());
  return out;
}

// Accepts null, since destroyed objects leave empty slots in objects_ until CollectGarbage.
bool World::IsRootOf(const GameObject* go, int sceneHandle) {
  return go && !go->destroyed() && go->scene_ == sceneHandle && !go->parentObject();
}

bool World::HasRoots(int sceneHandle) const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [&](const auto& go) { return IsRootOf(go.get(), sceneHandle); });
}

std::vector<GameObject*> World::Roots(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (IsRootOf(go.get(), sceneHandle)) out.push_back(go.get());
  return out;
}

void World::RunStarts() {
  auto& list = lists_[static_cast<size_t>(FramePhaseCallback::Start)];
  // By index: a Start may add components, which wait for the next frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component& c = *list[i];
    // A component not yet awake or enabled stays in the list and is tried again next time.
    if (c.destroyed() || c.started_ || !c.awoken_ || !c.enableDelivered_ || !c.isActiveAndEnabled())
      continue;
    // Set even without a Start of its own, because RunPhase passes over components that are not
    // started.
    c.started_ = true;
    startsRan_ = true;
    if (c.HasCallback(FramePhaseCallback::Start)) c.Start();
  }
}

void World::RunPhase(FramePhaseCallback phase, void (Component::*callback)()) {
  auto& list = lists_[static_cast<size_t>(phase)];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component& c = *list[i];
    // Destroyed components stay listed until CompactLists; one attached after RunStarts waits for
    // the next RunStarts.
    if (!c.destroyed() && c.started_ && c.isActiveAndEnabled()) (c.*callback)();
  }
}

void World::RunFixedUpdate() {
  RunPhase(FramePhaseCallback::FixedUpdate, &Component::FixedUpdate);
}
void World::RunUpdate() {
  RunPhase(FramePhaseCallback::Update, &Component::Update);
}
void World::RunLateUpdate() {
  RunPhase(FramePhaseCallback::LateUpdate, &Component::LateUpdate);
}

void World::DispatchPause(bool paused) {
  // Needs Awake only, so components that have not started are told too.
  ForEachComponent([paused](Component& c) {
    if (c.awoken_ && c.isActiveAndEnabled()) c.OnApplicationPause(paused);
  });
}

void World::DispatchFocus(bool focused) {
  ForEachComponent([focused](Component& c) {
    if (c.awoken_ && c.isActiveAndEnabled()) c.OnApplicationFocus(focused);
  });
}

// After 64 passes what is left stays queued for the next call, which ends a chain where each
// OnDestroy asks for another destroy.
void World::ProcessDestroys() {
  // Destroys asked for by OnDestroy callbacks in this pass are due too.
  for (int pass = 0; pass < 64 && !pendingDestroys_.empty(); ++pass) {
    const double now = Time::State().time;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroys_) (p.due <= now + 1e-9 ? due : later).push_back(p);
    if (due.empty()) return;
    // Replaced before callbacks run, so their new requests join the live queue, not the batch in
    // hand.
    pendingDestroys_ = std::move(later);
    for (auto& p : due)
      if (p.target) DestroyImmediate(p.target.get());
  }
}

void World::CompactLists() {
  auto& starts = lists_[static_cast<size_t>(FramePhaseCallback::Start)];
  if (startsRan_ || !graveyard_.empty())
    std::erase_if(starts, [](const Component* c) { return c->started_ || c->destroyed(); });
  startsRan_ = false;
  if (graveyard_.empty()) return;
  for (auto& list : lists_) std::erase_if(list, [](const Component* c) { return c->destroyed(); });
}

// Frees memory, so no callback of a dead object may still be on the call stack.
void World::CollectGarbage() {
  // The lists drop the dead before the graveyard frees them.
  CompactLists();
  if (graveyard_.empty()) return;
  graveyard_.clear();
  std::erase(components_, nullptr);
  // Closing gaps shifts entries: in A, empty, C the slot of C goes from 2 to 1, and destruction
  // finds entries by slot.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
}

void World::Reset() {
  builds_.clear();
  pendingDestroys_.clear();
  // Handles, as destroying one root may destroy others through its callbacks.
  std::vector<Ref<GameObject>> roots;
  for (const auto& go : objects_)
    if (go && !go->parentObject()) roots.emplace_back(go.get());
  for (auto& r : roots)
    if (r) DestroyObjectNow(*r);
  for (auto& go : objects_)
    if (go) graveyard_.push_back(std::move(go));
  objects_.clear();
  CollectGarbage();
  components_.clear();
  for (auto& list : lists_) list.clear();
}

}  // namespace engine
