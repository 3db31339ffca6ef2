#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Builds the scene's objects, sets their configured fields and wires them, as an editor would
// have authored them. Awake/OnEnable run after it returns.
using SceneBuilder = std::function<void(Scene)>;

class SceneManager {
 public:
  static constexpr int kPersistentScene = -1;

  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);

  // Takes effect at the end of this frame. A single load destroys every scene but the
  // persistent one.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // The app's first scene, built at once, before the frame loop runs: on a phone it is in place
  // when the first frame begins. A single load. Inside a frame, use LoadScene.
  static void LoadFirstScene(const std::string& name);
  // Spreads over a few frames; loads complete in the order they were asked for, and none
  // completes while an earlier one is held back. An unknown name logs an error and the
  // operation never completes.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of this frame; an unknown or unloaded scene gives an empty operation.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(const std::string& name);
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene persistentScene() { return Scene(kPersistentScene); }

  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();

  // Frame loop, phase 12.
  static void ProcessEndOfFrame();
  // Forgets every scene (builders stay registered) and opens an empty active one.
  static void Reset();
};

}  // namespace engine
