#include "content/levels/CraneLevel.h"

#include <string>

#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/ZoneType.h"
#include "packages/outline/Outline.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

const Color kCraneColor{0.95f, 0.75f, 0.1f, 1.0f};
const Color kWoodColor{0.55f, 0.35f, 0.15f, 1.0f};
const Color kTruckColor{0.2f, 0.45f, 0.25f, 1.0f};
const Color kLampColor{1.0f, 0.95f, 0.8f, 1.0f};

constexpr int kWoodPieces = 4;
constexpr float kTopHeight = 12.0f;
// The crane stands off the road's end; its boom reaches the wood pile straight ahead (+z) and
// the truck's load bed to the right (+x), and rests pointing back toward the road (-x), over
// neither.
constexpr Vector3 kCraneBase{15.0f, 0.0f, 75.0f};
constexpr float kCraneReach = 10.0f;
constexpr float kCraneRestYaw = 270.0f;
constexpr float kWoodYaw = 0.0f;
constexpr float kDropYaw = 90.0f;
constexpr Vector3 kCraneZone{0.0f, 0.0f, 60.0f};
// Where the handle sits in the car's cockpit once the crane starts: left of the push button.
constexpr Vector3 kCraneHandleSeat{-0.25f, 1.15f, 0.8f};
constexpr float kCraneHandleSize = 0.12f;

Vector3 HookPoint(float yaw) {
  return kCraneBase + engine::Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3{0.0f, 0.0f, kCraneReach};
}

void Tagged(GameObject& object, const std::string& tag) {
  object.AddComponent<TagComponent>().Tag = Tag::Create(tag);
}

// The hook at the end of the boom: its trigger reaches from the boom to the ground, so whatever
// lies under it on a heading is under the hook; its first two children are the claws.
CranePicker& BuildHook(engine::Transform& top) {
  auto& hook = GameObject::Create("CraneHook", &top);
  hook.transform().SetLocalPosition({0.0f, 0.0f, kCraneReach});
  blocks::Block("ClawLeft", {-0.3f, -0.6f, 0.0f}, {0.15f, 0.8f, 0.4f}, kCraneColor, false,
                &hook.transform());
  blocks::Block("ClawRight", {0.3f, -0.6f, 0.0f}, {0.15f, 0.8f, 0.4f}, kCraneColor, false,
                &hook.transform());
  auto& store = GameObject::Create("StoreParentPoint", &hook.transform());
  store.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
  hook.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& reach = hook.AddComponent<engine::BoxCollider>();
  reach.SetCenter({0.0f, -kTopHeight * 0.5f, 0.0f});
  reach.SetSize({1.5f, kTopHeight - 1.0f, 1.5f});
  reach.SetIsTrigger(true);
  auto& picker = hook.AddComponent<CranePicker>();
  picker.storeParentPoint = &store.transform();
  return picker;
}

// The turning top on its tower, the boom with its line, the hook and the hook's lamp.
void BuildCrane(CraneActivity& activity) {
  blocks::Block("CraneTower", kCraneBase + Vector3{0.0f, kTopHeight * 0.5f, 0.0f},
                {1.2f, kTopHeight, 1.2f}, kCraneColor, true);
  auto& top = GameObject::Create("CraneTop");
  top.transform().SetPosition(kCraneBase + Vector3{0.0f, kTopHeight, 0.0f});
  top.transform().SetRotation(engine::Quaternion::Euler(0.0f, kCraneRestYaw, 0.0f));
  blocks::Block("Boom", {0.0f, 0.3f, kCraneReach * 0.5f}, {0.6f, 0.6f, kCraneReach + 1.0f},
                kCraneColor, false, &top.transform());
  auto& line = GameObject::Create("CraneLazer", &top.transform());
  line.transform().SetLocalPosition({0.0f, 0.0f, kCraneReach});
  blocks::Block("LineMesh", {0.0f, -0.5f, 0.0f}, {0.05f, 1.0f, 0.05f}, kCraneColor, false,
                &line.transform());
  BuildHook(top.transform());
  auto& lampObject = GameObject::Create("CraneSpotLight", &top.transform());
  lampObject.transform().SetLocalPosition({0.0f, -0.5f, kCraneReach});
  auto& lamp = lampObject.AddComponent<engine::Light>();
  lamp.type = engine::LightType::Spot;
  lamp.color = kLampColor;
  activity.craneRotate = &top.transform();
  activity.craneLazer = &line.transform();
  activity.spotLight = &lamp;
}

// The pile under the boom's wood heading, stacked; only the top piece can be picked at first.
void BuildWoodPile(CraneActivity& activity) {
  const Vector3 pile = HookPoint(kWoodYaw);
  activity.vfxWood = &blocks::Block("VfxWood", {pile.x, 0.05f, pile.z}, {2.5f, 0.1f, 2.5f},
                                    {0.2f, 0.9f, 0.3f, 1.0f}, false);
  activity.vfxWood->SetActive(false);
  for (int i = 0; i < kWoodPieces; ++i) {
    auto& piece = blocks::Block("Wood" + std::to_string(i + 1),
                                {pile.x, 0.3f + 0.6f * static_cast<float>(i), pile.z},
                                {1.8f, 0.5f, 0.5f}, kWoodColor, false);
    piece.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& capsule = piece.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(1.8f);
    capsule.SetDirection(0);
    capsule.SetIsTrigger(true);
    capsule.SetEnabled(i == 0);
    Tagged(piece, AllTags::Wood);
    piece.AddComponent<outline::Outline>().SetEnabled(false);
    activity.pickWoodPieces.emplace_back(&piece);
  }
}

// The wood truck under the boom's drop heading: its load bed takes the pieces, and at the end
// it is the level's vehicle.
void BuildWoodTruck(CraneActivity& activity) {
  const Vector3 at = HookPoint(kDropYaw);
  auto& truck = GameObject::Create("WoodTruck");
  truck.transform().SetPosition({at.x, 0.0f, at.z});
  auto& body = blocks::Block("WoodTruckBody", {0.0f, 0.6f, -3.5f}, {2.4f, 1.2f, 2.0f}, kTruckColor,
                             true, &truck.transform());
  auto& bed = blocks::Block("LoadBed", {0.0f, 0.6f, 0.0f}, {2.4f, 1.2f, 5.0f}, kTruckColor, true,
                            &truck.transform());
  auto& drop = blocks::Block("DropWoodVFX", {0.0f, 0.7f, 0.0f}, {2.2f, 0.1f, 4.6f},
                             {0.2f, 0.9f, 0.3f, 1.0f}, false, &bed.transform());
  drop.SetActive(false);
  auto& area = GameObject::Create("WoodDropArea", &bed.transform());
  area.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  auto& areaBox = area.AddComponent<engine::BoxCollider>();
  areaBox.SetSize({2.4f, 3.0f, 5.0f});
  areaBox.SetIsTrigger(true);
  Tagged(area, AllTags::WoodDrop);
  auto& sheet = truck.AddComponent<SetReferenceCarGameObject>();
  sheet.isTruck = true;
  auto& burst = GameObject::Create("WinParticle", &truck.transform());
  auto& particles = burst.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.looping = false;
  sheet.winParticle = &particles;
  sheet.SetEnabled(false);
  activity.woodVehicleBody = &body.transform();
  activity.dropWoodVFX = &drop;
}

// The crane's own controls: the drag handle with its hint arrow, shown in front of the
// driver's eye in place of the dashboard.
void BuildCraneDashBoard(CraneActivity& activity) {
  auto& board = GameObject::Create("CraneDashBoard");
  auto& handle = blocks::PressableHandle("CraneHandle", board.transform(), kCraneHandleSize);
  auto& model = blocks::Block("HandleModel", Vector3::zero(), {0.1f, 0.4f, 0.1f}, kCraneColor,
                              false, &handle.transform());
  auto& controls = handle.AddComponent<CaraneControler>();
  controls.HandleRotate = &model.transform();
  controls.arrow = &blocks::Block("HandleArrow", {0.0f, 0.4f, 0.0f}, {0.1f, 0.1f, 0.3f},
                                  {0.9f, 0.1f, 0.1f, 1.0f}, false, &handle.transform());
  controls.arrow->SetActive(false);
  board.SetActive(false);
  activity.craneDashBoard = &board;
  if (!Refrence::Instance || !Refrence::Instance->GameAction) return;
  // The crane's controls go into the cockpit of the car that brought the driver.
  engine::Ref<GameObject> seated(&board);
  Refrence::Instance->GameAction->OnCraneActivity.AddListener(board, [seated] {
    auto& car = SetReferenceCarGameObject::Instance;
    if (!seated || !car) return;
    seated->transform().SetParent(&car->transform(), false);
    seated->transform().SetLocalPosition(kCraneHandleSeat);
  });
}

// Looks down on the crane and the truck; at the end it circles the load bed.
void BuildCraneCamera(CraneActivity& activity) {
  auto& object = GameObject::Create("CraneActivityCamera");
  object.transform().SetPosition(kCraneBase + Vector3{-12.0f, 18.0f, -12.0f});
  object.transform().SetForward(kCraneBase - object.transform().position());
  auto& camera = object.AddComponent<engine::Camera>();
  camera.depth = -2.0f;
  auto& orbit = object.AddComponent<CameraOrbit>();
  orbit.radius = 14.0f;
  orbit.height = 10.0f;
  object.SetActive(false);
  activity.craneActivityCamera = &object;
}

}  // namespace

void BuildCraneLevel() {
  BuildLevelGround();
  auto& holder = GameObject::Create("LevelReference");
  auto& reference = holder.AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Drive the truck to the crane.", "Load the wood onto the truck."};
  auto& first = blocks::TargetMarker("Target1", {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(first, ZoneType::TargetChange);
  auto& crane = blocks::TargetMarker("Target2", kCraneZone, {0.0f, 0.0f, 1.0f});
  crane.SetActive(false);
  blocks::AddZone(crane, ZoneType::CraneActivity);
  reference.target = {&first.transform(), &crane.transform()};

  auto& activity = GameObject::Create("CraneActivity").AddComponent<CraneActivity>();
  BuildCrane(activity);
  BuildWoodPile(activity);
  BuildWoodTruck(activity);
  BuildCraneDashBoard(activity);
  BuildCraneCamera(activity);
}

}  // namespace content
