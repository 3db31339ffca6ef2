#include "content/templates/CockpitItems.h"

#include <cstddef>
#include <string>
#include <vector>

#include "content/tables/ShopCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/DashBoard.h"

namespace content {

namespace {

using engine::Vector3;

// Where a kind sits in the cockpit, its size and its resting tilt; each entry of the kind gets
// its own colour.
struct Slot {
  const char* name;
  Vector3 position;
  Vector3 size;
  // About x, in degrees: the steering wheel leans towards the driver.
  float tilt;
};

constexpr Slot kSteering{"Steering", {-0.35f, 0.9f, 0.45f}, {0.38f, 0.38f, 0.04f}, 13.47f};
constexpr Slot kShifter{"Shifter", {0.15f, 0.7f, 0.6f}, {0.05f, 0.22f, 0.05f}, 0.0f};
constexpr Slot kLeftItem{"LeftItem", {-0.7f, 1.05f, 0.9f}, {0.1f, 0.12f, 0.1f}, 0.0f};
constexpr Slot kRightItem{"RightItem", {0.55f, 1.05f, 0.9f}, {0.1f, 0.12f, 0.1f}, 0.0f};

// Colours from warm to cool along the catalogue, so neighbouring entries look apart.
engine::Color EntryColour(std::size_t index, std::size_t count) {
  const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
  return engine::Color::Lerp({0.9f, 0.3f, 0.2f}, {0.2f, 0.4f, 0.9f}, t);
}

std::vector<engine::Ref<engine::GameObject>> Items(engine::Transform& parent, const Slot& slot,
                                                   std::size_t count) {
  std::vector<engine::Ref<engine::GameObject>> items;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = slot.name + std::to_string(i);
    auto& item = engine::GameObject::Create(name, &parent);
    item.transform().SetLocalPosition(slot.position);
    item.transform().SetLocalRotation(engine::Quaternion::Euler(slot.tilt, 0.0f, 0.0f));
    auto& renderer = item.AddComponent<engine::MeshRenderer>();
    renderer.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, slot.size);
    renderer.sharedMaterial = engine::Material::Create(name, EntryColour(i, count));
    item.SetActive(i == 0);
    items.emplace_back(&item);
  }
  return items;
}

}  // namespace

void BuildCockpitItems(DashBoard& dashBoard) {
  engine::Transform& parent = dashBoard.transform();
  dashBoard.steerings = Items(parent, kSteering, SteeringCatalogue().size());
  dashBoard.shifters = Items(parent, kShifter, ShifterCatalogue().size());
  dashBoard.leftBoardItems = Items(parent, kLeftItem, LeftItemCatalogue().size());
  dashBoard.rightBoardItems = Items(parent, kRightItem, RightItemCatalogue().size());
}

}  // namespace content
