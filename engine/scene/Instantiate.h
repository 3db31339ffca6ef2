#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Template.h"

namespace engine {

// Builds a copy of the template; Awake and OnEnable of its active components run before it
// returns (unless a scene is being built: then with the rest of that scene). Without a parent
// the copy goes into the active scene. An empty template gives null with a warning.
GameObject* Instantiate(const Template& original);
GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
