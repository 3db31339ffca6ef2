/*
 * Builds level props whose material is moved by a tex_offset01 component. The renderer and that
 * component must hold the same material, or the movement would not show on the prop. Conveyor and
 * River get this pairing from Scroll, one material per object, while ArrowSigns shares one
 * material and one component among its signs.
 */
#include "content/levels/ScrollingProps.h"

#include <memory>

#include "content/levels/LevelBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/props/tex_offset01.h"

namespace content::blocks {

namespace {

using engine::Color;
using engine::Vector3;

const Color kBeltColor{0.15f, 0.15f, 0.17f, 1.0f};
const Color kFrameColor{0.5f, 0.5f, 0.55f, 1.0f};
const Color kRiverColor{0.1f, 0.4f, 0.75f, 1.0f};
const Color kSignColor{0.1f, 0.45f, 0.95f, 1.0f};
constexpr float kBeltThickness = 0.1f;
constexpr Vector3 kSignSize{1.6f, 1.0f, 0.15f};
constexpr float kSignHeight = 2.0f;

// Draws `object` with `material` and moves that material's texture in `mode`.
tex_offset01& Scroll(engine::GameObject& object, const std::shared_ptr<engine::Material>& material,
                     tex_offset01::ActionToPerform mode) {
  // Without a renderer only this assignment is skipped; the scroller is still added and returned.
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
    renderer->sharedMaterial = material;
  auto& scroller = object.AddComponent<tex_offset01>();
  scroller.action_ = mode;
  scroller.Direction_mat = material;
  return scroller;
}

}  // namespace

engine::GameObject& Conveyor(const std::string& name, Vector3 center, Vector3 size) {
  auto& frame = Block(name, center, size, kFrameColor, true);
  // Half of both thicknesses puts the belt's underside on the frame's top: for size.y = 1.0 the
  // offset is 0.55, so the belt spans 0.5 to 0.6 above the frame's centre.
  const Vector3 beltAt{0.0f, (size.y + kBeltThickness) * 0.5f, 0.0f};
  auto& belt = Block(name + "Belt", beltAt, {size.x, kBeltThickness, size.z}, kBeltColor, false,
                     &frame.transform());
  Scroll(belt, engine::Material::Create(name + "Belt", kBeltColor),
         tex_offset01::ActionToPerform::StutterScroll);
  return frame;
}

engine::GameObject& River(const std::string& name, Vector3 center, Vector3 size) {
  auto& water = TaggedTrigger(name, Mirthwood::Essentials::TagSystem::AllTags::Water, center, size,
                              kRiverColor);
  // The river runs the other way to the default: downstream, away from the start.
  Scroll(water, engine::Material::Create(name, kRiverColor),
         tex_offset01::ActionToPerform::StutterScroll)
      .scrollSpeed = 0.1f;
  return water;
}

engine::GameObject& ArrowSigns(const std::string& name, const std::vector<Vector3>& at,
                               bool upperBlock) {
  auto& holder = engine::GameObject::Create(name);
  const auto material = engine::Material::Create(name, kSignColor);
  int count = 0;
  for (const Vector3& place : at) {
    // Names count from 1. Each place is a ground point; raising the centre by 2.0 makes the 1.0
    // high board span 1.5 to 2.5.
    auto& sign = Scenery(name + std::to_string(++count), place + Vector3{0.0f, kSignHeight, 0.0f},
                         kSignSize, kSignColor);
    if (auto* renderer = sign.GetComponent<engine::MeshRenderer>())
      renderer->sharedMaterial = material;
  }
  // A single component on the holder flips the shared material, so the signs change together. With
  // an empty list the holder still gets it.
  auto& flip = holder.AddComponent<tex_offset01>();
  flip.action_ = tex_offset01::ActionToPerform::TextureOffsetLoop;
  flip.Direction_mat = material;
  flip.UpperBlock = upperBlock;
  return holder;
}

}  // namespace content::blocks
