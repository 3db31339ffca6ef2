#include "content/levels/LevelScene.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/GetLevelReference.h"

namespace content {

namespace {

// A slab 400 m across whose top is the plane y = 0.
void BuildGround() {
  const engine::Vector3 size{400.0f, 1.0f, 400.0f};
  const engine::Vector3 center{0.0f, -0.5f, 0.0f};
  auto& ground = engine::GameObject::Create("Ground");
  auto& collider = ground.AddComponent<engine::BoxCollider>();
  collider.SetSize(size);
  collider.SetCenter(center);
  auto& renderer = ground.AddComponent<engine::MeshRenderer>();
  renderer.localBounds = engine::Bounds(center, size);
  renderer.sharedMaterial = engine::Material::Create("Asphalt", {0.3f, 0.3f, 0.32f, 1.0f});
}

struct LevelData {
  std::vector<engine::Vector3> targets;
  std::vector<engine::Vector3> cameraPositions;
  std::vector<std::string> dialouges;
};

void BuildReference(const std::string& prefix, const LevelData& data) {
  auto& holder = engine::GameObject::Create("LevelReference");
  auto& reference = holder.AddComponent<GetLevelReference>();
  for (size_t i = 0; i < data.targets.size(); ++i) {
    auto& marker = engine::GameObject::Create(prefix + "Target" + std::to_string(i + 1));
    marker.transform().SetPosition(data.targets[i]);
    auto& renderer = marker.AddComponent<engine::MeshRenderer>();
    renderer.localBounds = engine::Bounds({0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 0.2f});
    renderer.sharedMaterial = engine::Material::Create("TargetMarker", {1.0f, 0.8f, 0.1f, 1.0f});
    // Only the current marker shows; the chain reveals the next one.
    marker.SetActive(i == 0);
    reference.target.emplace_back(&marker.transform());
  }
  reference.cameraPositions = data.cameraPositions;
  reference.dialouges = data.dialouges;
}

// Follow offsets from the vehicle's look point: the driver's eye first, then a higher look
// from behind for the last stretch.
const std::vector<engine::Vector3> kCockpitOffsets = {{0.0f, 0.1f, -2.7f}, {0.0f, 1.5f, -7.0f}};

}  // namespace

void BuildMainLevel(int level) {
  BuildGround();
  const float side = level % 2 == 0 ? -25.0f : 25.0f;
  BuildReference("", {.targets = {{0.0f, 0.0f, 40.0f + 10.0f * level}, {side, 0.0f, 90.0f}},
                      .cameraPositions = kCockpitOffsets,
                      .dialouges = {"Hold the steering wheel to drive.",
                                    "Follow the arrow to the next target."}});
}

void BuildChallengeLevel(int level) {
  BuildGround();
  BuildReference("Timer", {.targets = {{20.0f * level, 0.0f, 60.0f}, {-30.0f, 0.0f, 120.0f}},
                           .cameraPositions = kCockpitOffsets,
                           .dialouges = {"Reach the flag before the time runs out."}});
}

}  // namespace content
