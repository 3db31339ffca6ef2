/*
 * Assembles pedestrians from engine components. Walker makes a path object with a straight-segment
 * spline, then a figure whose follower moves along it, with a body, a capsule and a child trigger.
 * StandingFigure shares the visible part and animator through Figure but adds no body, collider or
 * follower. Objects from both are kept out of taps.
 */
#include "content/levels/WalkerBlocks.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/AICharacter.h"
#include "game/Scripts/AIPlayerTrigger.h"
#include "packages/splines/SplineComputer.h"
#include "packages/splines/SplineFollower.h"

namespace content::blocks {

namespace {

using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

constexpr float kHeight = 1.7f;
constexpr float kRadius = 0.3f;
// The capsule clears the ground, so it never touches the slab.
constexpr float kFootClearance = 0.05f;
// The trigger starts just in front of the figure's capsule.
constexpr float kLookAheadStart = 0.4f;

// A tap meant for a cockpit button never lands on a pedestrian or its trigger.
void KeepOutOfTaps(GameObject& object) {
  object.SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
}

engine::Animator& Figure(GameObject& figure, engine::Color color) {
  auto& mesh = figure.AddComponent<engine::MeshRenderer>();
  // The origin is at the feet: a centre at 0.85 and a height of 1.7 make the bounds span 0 to 1.7.
  mesh.localBounds = engine::Bounds({0.0f, kHeight * 0.5f, 0.0f}, {0.5f, kHeight, 0.3f});
  mesh.sharedMaterial = engine::Material::Create(figure.name(), color);
  auto& animator = figure.AddComponent<engine::Animator>();
  animator.AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
  animator.AddParameter("IsRunning", engine::AnimatorParameterType::Bool);
  return animator;
}

// Parents the trigger to the figure so it moves and turns along. The centre lies half a length
// past the start, so a longer box grows only forward: length 4.5 gives a centre at 2.65 and a span
// of 0.4 to 4.9, clear of the 0.3 capsule radius.
void AddLookAhead(GameObject& figure, const LookAhead& shape) {
  auto& trigger = GameObject::Create(figure.name() + "LookAhead", &figure.transform());
  KeepOutOfTaps(trigger);
  trigger.transform().SetLocalPosition(
      {0.0f, kHeight * 0.5f + kFootClearance, kLookAheadStart + shape.length * 0.5f});
  auto& box = trigger.AddComponent<engine::BoxCollider>();
  box.SetSize({shape.width, kHeight, shape.length});
  box.SetIsTrigger(true);
  trigger.AddComponent<AIPlayerTrigger>();
}

}  // namespace

GameObject& Walker(const WalkerRoute& route) {
  // The path is not a child of the figure, which would otherwise drag its own route along as it
  // walks.
  auto& path = GameObject::Create(route.name + "Path");
  auto& spline = path.AddComponent<splines::SplineComputer>();
  spline.SetType(splines::SplineComputer::Type::Linear);
  spline.SetPoints(route.points);

  auto& figure = GameObject::Create(route.name);
  figure.SetTag("Character");
  KeepOutOfTaps(figure);
  // Calling front() on an empty vector is undefined, so a route without points leaves the figure
  // where it was created.
  if (!route.points.empty()) figure.transform().SetPosition(route.points.front());
  // Its own kinematic body: the walkers' triggers see each other, and a car bounces off.
  auto& body = figure.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  auto& capsule = figure.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(kRadius);
  // Height and centre change together to lift only the bottom: 1.65 centred at 0.875 spans 0.05 to
  // 1.7, so the top stays at full height.
  capsule.SetHeight(kHeight - kFootClearance);
  capsule.SetCenter({0.0f, (kHeight + kFootClearance) * 0.5f, 0.0f});
  figure.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::CharacterAI);
  Figure(figure, route.color);

  auto& follower = figure.AddComponent<splines::SplineFollower>();
  follower.spline = &spline;
  follower.followSpeed = route.speed;
  follower.wrapMode = route.pingPong ? splines::SplineFollower::Wrap::PingPong
                                     : splines::SplineFollower::Wrap::Default;
  follower.follow = route.walking;
  figure.AddComponent<AICharacter>();
  AddLookAhead(figure, route.lookAhead);
  return figure;
}

engine::Animator& StandingFigure(const std::string& name, Vector3 at, Vector3 forward,
                                 engine::Color color) {
  auto& figure = GameObject::Create(name);
  figure.SetTag("Character");
  KeepOutOfTaps(figure);
  figure.transform().SetPosition(at);
  // Dropping y keeps the figure upright on a sloping direction. A vertical or zero forward, such
  // as {0, 1, 0}, flattens to no direction at all, so the rotation is then left as created.
  const Vector3 flat{forward.x, 0.0f, forward.z};
  if (flat.sqrMagnitude() > 0.0f)
    figure.transform().SetRotation(engine::Quaternion::LookRotation(flat));
  return Figure(figure, color);
}

}  // namespace content::blocks
