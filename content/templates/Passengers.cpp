/*
 * Builds a standing pedestrian from simple boxes: a root with the animator, body collider and
 * tags, and a head as its child. The sizes at the top drive both the colliders and the drawn
 * bounds, so what is seen and what is hit stay together.
 */
#include "content/templates/Passengers.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"

namespace content {

namespace {

using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// The body stands on the ground from 0 to 1.4, so its centre is at 0.7; the head's centre is at
// 1.4 + 0.18 = 1.58 and its top at 1.76.
constexpr Vector3 kBodySize{0.5f, 1.4f, 0.35f};
constexpr float kHeadRadius = 0.18f;

void Draw(engine::GameObject& object, engine::Bounds bounds, const std::string& material,
          engine::Color color) {
  auto& mesh = object.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = bounds;
  mesh.sharedMaterial = engine::Material::Create(material, color);
}

}  // namespace

engine::GameObject& Passenger(const std::string& name, Vector3 at, Vector3 facing,
                              engine::Color clothes) {
  auto& figure = engine::GameObject::Create(name);
  figure.SetTag("Character");
  // The height in `at` is dropped: the feet are always put at y = 0.
  figure.transform().SetPosition({at.x, 0.0f, at.z});
  // Without its vertical part the direction turns the figure about the upright axis only, so it
  // does not lean. A direction of zero length, or one straight up or down, gives no heading, and
  // the figure then keeps its default rotation.
  const Vector3 flat{facing.x, 0.0f, facing.z};
  if (flat.sqrMagnitude() > 0.0f)
    figure.transform().SetRotation(engine::Quaternion::LookRotation(flat));
  auto& animator = figure.AddComponent<engine::Animator>();
  animator.AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
  animator.AddParameter("IsRunning", engine::AnimatorParameterType::Bool);
  const Vector3 bodyCentre{0.0f, kBodySize.y * 0.5f, 0.0f};
  auto& body = figure.AddComponent<engine::BoxCollider>();
  body.SetCenter(bodyCentre);
  body.SetSize(kBodySize);
  Draw(figure, engine::Bounds(bodyCentre, kBodySize), name + "Clothes", clothes);
  // This is the game's own tag, kept in a component beside the engine's "Character" tag set above;
  // code may look for either.
  figure.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::CharacterAI);

  auto& head = engine::GameObject::Create(name + "Head", &figure.transform());
  head.transform().SetLocalPosition({0.0f, kBodySize.y + kHeadRadius, 0.0f});
  head.AddComponent<engine::SphereCollider>().SetRadius(kHeadRadius);
  const float d = kHeadRadius * 2.0f;
  Draw(head, engine::Bounds(Vector3::zero(), {d, d, d}), "Skin", {0.9f, 0.75f, 0.6f, 1.0f});
  return figure;
}

}  // namespace content
