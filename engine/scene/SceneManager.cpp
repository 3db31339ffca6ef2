#include "engine/scene/SceneManager.h"

#include <deque>
#include <exception>
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

struct SceneData {
  int handle;
  std::string name;
  bool loaded;
};

struct PendingOp {
  enum class Kind { Load, Unload } kind;
  std::string name;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;
  bool primed = false;  // reached 0.9 in an earlier frame
};

// An active of 0 means that no scene is active; ordinary scenes are numbered from 1.
struct State {
  std::map<std::string, SceneBuilder> builders;
  std::vector<SceneData> scenes;  // loaded scenes, in load order; the persistent one first
  int active = 0;
  int nextHandle = 0;
  std::vector<std::pair<std::string, LoadSceneMode>> loads;  // LoadScene calls of this frame
  std::deque<PendingOp> ops;
  Event<Scene, LoadSceneMode> loaded;
  Event<Scene> unloaded;
  bool initialised = false;
};

// First use enters two scenes: the persistent one and an empty active one, so there is an active
// scene before any load.
State& state() {
  static State s;
  if (!s.initialised) {
    s.initialised = true;
    s.scenes.push_back({SceneManager::kPersistentScene, "DontDestroyOnLoad", true});
    s.scenes.push_back({++s.nextHandle, "Untitled", true});
    s.active = s.nextHandle;
  }
  return s;
}

// The pointer leads into a vector, and adding or removing a scene can invalidate it. Keep the
// handle, not the pointer, across Build, Unload or a callback.
SceneData* Find(int handle) {
  for (auto& s : state().scenes)
    if (s.handle == handle) return &s;
  return nullptr;
}

// If a name is loaded twice, the one loaded first is found. The persistent scene is passed over.
SceneData* FindByName(const std::string& name) {
  for (auto& s : state().scenes)
    if (s.name == name && s.handle != SceneManager::kPersistentScene) return &s;
  return nullptr;
}

void Unload(int handle) {
  State& s = state();
  // Objects made by the callbacks of this unload land in the dying scene: they go too.
  World& world = World::Get();
  for (int pass = 0; pass < 8 && world.HasRoots(handle); ++pass) world.DestroyScene(handle);
  std::erase_if(s.scenes, [handle](const SceneData& d) { return d.handle == handle; });
  s.unloaded.Invoke(Scene(handle));
  if (s.active == handle) {
    s.active = 0;
    for (auto& d : s.scenes)
      if (d.handle != SceneManager::kPersistentScene) s.active = d.handle;
  }
}

void Build(const std::string& name, LoadSceneMode mode) {
  State& s = state();
  if (mode == LoadSceneMode::Single) {
    // Handles are gathered first because Unload erases from scenes, which would break a loop over
    // it.
    std::vector<int> old;
    for (auto& d : s.scenes)
      if (d.handle != SceneManager::kPersistentScene) old.push_back(d.handle);
    for (int h : old) Unload(h);
  }
  int handle = ++s.nextHandle;
  s.scenes.push_back({handle, name, true});
  // Set before the builder runs, so that builder and sceneLoaded listeners already see the new
  // active scene.
  if (mode == LoadSceneMode::Single || s.active == 0) s.active = handle;
  auto it = s.builders.find(name);
  World& world = World::Get();
  world.BeginBuild(handle);
  try {
    if (it != s.builders.end()) it->second(Scene(handle));
  } catch (const std::exception& e) {
    // A failed builder doesn't undo the load: the scene stays in the table, and EndBuild and the
    // loaded event still follow.
    Debug::LogError("Building scene '" + name + "' failed: " + e.what());
  }
  world.EndBuild();
  s.loaded.Invoke(Scene(handle), mode);
}

}  // namespace

bool Scene::IsValid() const {
  return Find(handle_) != nullptr;
}
bool Scene::isLoaded() const {
  SceneData* d = Find(handle_);
  return d && d->loaded;
}
const std::string& Scene::name() const {
  static const std::string empty;
  SceneData* d = Find(handle_);
  return d ? d->name : empty;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  return World::Get().Roots(handle_);
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  state().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
  return state().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  // Only queued: until the end of the frame the old scenes stay loaded and GetActiveScene is
  // unchanged.
  state().loads.emplace_back(name, mode);
}

void SceneManager::LoadFirstScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  Build(name, LoadSceneMode::Single);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  bool known = IsRegistered(name);
  if (!known)
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
  if (known) state().ops.push_back({PendingOp::Kind::Load, name, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!FindByName(name)) {
    Debug::LogWarning("Scene '" + name + "' is not loaded; nothing to unload");
    return op;
  }
  if (sceneCount() <= 1) {
    // Without a scene, new objects would have nowhere to go and outlive every load.
    Debug::LogWarning("Scene '" + name + "' is the last one loaded; it stays");
    return op;
  }
  // The mode plays no part in an unload.
  state().ops.push_back({PendingOp::Kind::Unload, name, LoadSceneMode::Additive, op});
  return op;
}

Scene SceneManager::GetActiveScene() {
  return Scene(state().active);
}

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded() || scene.handle() == kPersistentScene) return false;
  state().active = scene.handle();
  return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  SceneData* d = FindByName(name);
  return d ? Scene(d->handle) : Scene();
}

int SceneManager::sceneCount() {
  return static_cast<int>(state().scenes.size()) - 1;
}

Scene SceneManager::GetSceneAt(int index) {
  // Counts ordinary scenes only; an index out of range falls through to a default Scene.
  int i = 0;
  for (auto& d : state().scenes) {
    if (d.handle == kPersistentScene) continue;
    if (i++ == index) return Scene(d.handle);
  }
  return Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
  return state().loaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
  return state().unloaded;
}

void SceneManager::ProcessEndOfFrame() {
  State& s = state();
  // Most frames have no scene work; the lists below would allocate for nothing.
  if (s.loads.empty() && s.ops.empty()) return;
  std::vector<std::pair<std::string, LoadSceneMode>> loads;
  loads.swap(s.loads);
  for (auto& [name, mode] : loads) Build(name, mode);
  // Work on a copy: completion listeners may ask for more loads, which wait for the next frame.
  std::deque<PendingOp> ops;
  ops.swap(s.ops);
  bool blocked = false;
  std::deque<PendingOp> keep;
  while (!ops.empty()) {
    PendingOp p = std::move(ops.front());
    ops.pop_front();
    if (p.kind == PendingOp::Kind::Unload) {
      SceneData* d = FindByName(p.name);
      if (d && sceneCount() > 1) {
        Unload(d->handle);
      } else if (d) {
        Debug::LogWarning("Scene '" + p.name + "' is the last one loaded; it stays");
      }
      p.op->progress_ = 1.0f;
      p.op->done_ = true;
      p.op->completed.Invoke();
      continue;
    }
    bool ready = p.primed && p.op->allowSceneActivation_ && !blocked;
    if (!ready) {
      if (p.op->progress_ >= 0.9f - 1e-6f) {
        p.primed = true;
      } else {
        p.op->progress_ = std::min(0.9f, p.op->progress_ + 0.45f);
      }
      blocked = true;
      keep.push_back(std::move(p));
      continue;
    }
    Build(p.name, p.mode);
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    p.op->completed.Invoke();
  }
  for (auto& p : s.ops) keep.push_back(std::move(p));
  s.ops = std::move(keep);
}

// Drops the table without calling Unload, so no unloaded events fire and World's objects are not
// touched here. Registered builders stay. nextHandle runs on, so a Scene kept from before can't
// match a new ordinary scene.
void SceneManager::Reset() {
  State& s = state();
  s.scenes.clear();
  s.ops.clear();
  s.loads.clear();
  s.loaded.RemoveAllListeners();
  s.unloaded.RemoveAllListeners();
  s.scenes.push_back({kPersistentScene, "DontDestroyOnLoad", true});
  s.scenes.push_back({++s.nextHandle, "Untitled", true});
  s.active = s.nextHandle;
}

}  // namespace engine
