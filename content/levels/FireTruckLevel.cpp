#include <iterator>
#include <string>

#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/FireTruckHandlr.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/ZoneType.h"
#include "packages/vcam/VirtualCamera.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// Straight up the road from the start: the truck reaches the fire zone heading +z, so the
// burning sheds ahead lie well inside the water cannon's reach (15 degrees either way), and
// none in the line of the cannon at rest: each must be aimed at.
constexpr Vector3 kFirstTarget{0.0f, 0.0f, 40.0f};
constexpr Vector3 kFireZone{0.0f, 0.0f, 85.0f};
constexpr Vector3 kFires[] = {{-4.0f, 0.0f, 110.0f}, {4.0f, 0.0f, 110.0f}, {3.0f, 0.0f, 120.0f}};
constexpr Vector3 kFireCentre{0.0f, 1.5f, 113.0f};
constexpr Vector3 kFireSize{3.0f, 3.0f, 3.0f};
// Behind and above the truck's stop, looking over it at the fires.
constexpr Vector3 kActivityCameraAt{0.0f, 7.0f, 70.0f};
// The handle on its dashboard, low and right in the activity camera's view.
constexpr Vector3 kHandleSeat{0.25f, -0.3f, 1.0f};
constexpr float kHandleSize = 0.12f;

const Color kFireColor{1.0f, 0.45f, 0.05f, 1.0f};
const Color kShedColor{0.35f, 0.3f, 0.25f, 1.0f};
const Color kHandleColor{0.8f, 0.1f, 0.1f, 1.0f};

GameObject& Hidden(GameObject& object) {
  object.SetActive(false);
  return object;
}

// A burning shed: the fire is the tagged volume the water must reach, standing on the ground
// so that it shrinks down into it as it goes out. The shed behind is only drawn.
GameObject& BuildFire(const std::string& name, Vector3 at) {
  blocks::Block(name + "Shed", at + Vector3{0.0f, 1.0f, 2.5f}, {3.0f, 2.0f, 2.0f}, kShedColor,
                false);
  auto& fire = GameObject::Create(name);
  fire.transform().SetPosition(at);
  auto& volume = fire.AddComponent<engine::BoxCollider>();
  volume.SetCenter({0.0f, kFireSize.y * 0.5f, 0.0f});
  volume.SetSize(kFireSize);
  volume.SetIsTrigger(true);
  fire.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::FireVFX);
  blocks::Block(name + "Flames", {0.0f, kFireSize.y * 0.5f, 0.0f}, kFireSize * 0.8f, kFireColor,
                false, &fire.transform());
  auto& smoke = GameObject::Create(name + "Smoke", &fire.transform());
  smoke.transform().SetLocalPosition({0.0f, kFireSize.y, 0.0f});
  smoke.transform().SetForward(Vector3::up());
  auto& puffs = smoke.AddComponent<engine::ParticleSystem>();
  puffs.startSpeed = 1.5f;
  puffs.startLifetime = 2.0f;
  puffs.rateOverTime = 6.0f;
  return fire;
}

// The water handle's dashboard, in front of the activity camera: the handle takes presses on
// its own kinematic trigger, so a press never touches the truck's physics.
GameObject& BuildWaterHandleDashBoard(engine::Transform& camera) {
  auto& board = GameObject::Create("WaterHandleDashBoard", &camera);
  board.transform().SetLocalPosition(kHandleSeat);
  auto& handle = blocks::PressableHandle("FireTruckHandle", board.transform(), kHandleSize);
  auto& model = blocks::Block("HandleRotate", Vector3::zero(), {0.04f, 0.15f, 0.04f}, kHandleColor,
                              false, &handle.transform());
  auto& controls = handle.AddComponent<FireTruckHandlr>();
  controls.HandleRotate = &model.transform();
  controls.arrow = &blocks::Block("arrow", {0.0f, 0.12f, 0.0f}, {0.03f, 0.03f, 0.08f},
                                  {1.0f, 0.9f, 0.1f, 1.0f}, false, &handle.transform());
  return Hidden(board);
}

// Takes the view for the fire fight and circles the fires at its end.
GameObject& BuildActivityCamera(FireTruckActivity& activity) {
  auto& object = GameObject::Create("FireTruckActivityCamera");
  object.transform().SetPosition(kActivityCameraAt);
  object.transform().SetForward(kFireCentre - kActivityCameraAt);
  // Over the gameplay camera, which the fight hides anyway.
  object.AddComponent<vcam::VirtualCamera>().priority = 20;
  auto& orbit = object.AddComponent<CameraOrbit>();
  orbit.radius = 24.0f;
  orbit.height = 10.0f;
  orbit.Target = &GameObject::Create("FireCentre").transform();
  orbit.Target->SetPosition(kFireCentre);
  activity.waterHandleDashBoard = &BuildWaterHandleDashBoard(object.transform());
  return Hidden(object);
}

}  // namespace

void BuildFireTruckLevel() {
  BuildLevelGround();
  auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Drive the fire truck to the fire.",
                         "Drag the handle to aim the water at each fire."};
  auto& first = blocks::TargetMarker("Target1", kFirstTarget, kFirstTarget);
  blocks::AddZone(first, ZoneType::TargetChange);
  auto& fireZone = Hidden(blocks::TargetMarker("Target2", kFireZone, kFireZone - kFirstTarget));
  blocks::AddZone(fireZone, ZoneType::FireTruckActivity);
  reference.target = {&first.transform(), &fireZone.transform()};

  auto& activity = GameObject::Create("FireTruckActivity").AddComponent<FireTruckActivity>();
  activity.cameraRotation_Radious = 16.0f;
  activity.cameraRotation_Height = 8.0f;
  for (size_t i = 0; i < std::size(kFires); ++i)
    activity.fireVFX.emplace_back(&BuildFire("Fire" + std::to_string(i + 1), kFires[i]));
  activity.activityCamera = &BuildActivityCamera(activity);
}

}  // namespace content
