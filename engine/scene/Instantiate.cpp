/*
 * Builds a template's objects between World's BeginBuild and EndBuild, and sets parent and pose
 * before the build is closed. The overloads differ only in what they pass to Make.
 */
#include "engine/scene/Instantiate.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

GameObject* Make(const Template& original, Transform* parent, bool setPose, Vector3 position,
                 Quaternion rotation, bool worldPositionStays) {
  if (original.empty()) {
    Debug::LogWarning("Instantiate of an empty template: nothing made");
    return nullptr;
  }
  // A destroyed parent counts as none, so the copy goes to the world's target scene.
  if (parent && parent->destroyed()) parent = nullptr;
  World& world = World::Get();
  world.BeginBuild(parent ? parent->gameObject().sceneHandle() : world.targetScene());
  GameObject* made = nullptr;
  try {
    made = &original.Build();
  } catch (const std::exception& e) {
    // The exception stops here so that EndBuild still matches BeginBuild; made stays null.
    Debug::LogError("Building template '" + original.name() + "' failed: " + e.what());
  }
  if (made) {
    if (parent) made->transform().SetParent(parent, worldPositionStays);
    // The pose comes after the parent, so attaching can't shift it.
    if (setPose) made->transform().SetPositionAndRotation(position, rotation);
  }
  // Taken before EndBuild and read after it, because callbacks that run there may destroy the
  // copy.
  Ref<GameObject> ref(made);
  world.EndBuild();
  return ref.get();
}

}  // namespace

GameObject* Instantiate(const Template& original) {
  return Make(original, nullptr, false, {}, {}, false);
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
  return Make(original, parent, false, {}, {}, worldPositionStays);
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return Make(original, parent, true, position, rotation, true);
}

}  // namespace engine
