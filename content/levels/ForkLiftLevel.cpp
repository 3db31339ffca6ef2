/*
 * Builds the fork lift level in code: the yard, the load and its drop place, the opening
 * cut-scene, and the wiring of all these into one ForkLiftActivity. BuildForkLiftLevel makes the
 * level reference and the activity first, then passes them to the builders, which create objects
 * and store pointers to them in the activity's fields. Parts meant for later in the level are
 * created inactive and handed over in that state. The cut-scene closes itself through listeners on
 * the activity's skip event and on the truck's arrival. The tutorial and the dashboard are used
 * only if they exist when the level is built.
 */
#include "content/levels/ForkLiftLevel.h"

#include <string>
#include <vector>

#include "content/levels/LevelBlocks.h"
#include "content/levels/ScrollingProps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/ZoneType.h"
#include "packages/outline/Outline.h"
#include "packages/splines/SplineComputer.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/TweenComponent.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;

constexpr Vector3 kGroundCentre{0.0f, 0.0f, 50.0f};
constexpr Vector3 kGroundSize{160.0f, 1.0f, 200.0f};
// The worker's path, the load, the camera gate and the second marker's heading are all derived
// from this point, but the truck's parking spot and the cut-scene camera are absolute and must be
// moved by hand.
constexpr Vector3 kLoadPlace{0.0f, 0.0f, 30.0f};
constexpr Vector3 kDropPlace{10.0f, 0.0f, 72.0f};
// The truck parks just past the drop place, its back to it.
constexpr Vector3 kTruckPark{10.0f, 0.0f, 80.0f};
// The cut-scene lasts 3 s: the truck and the worker cover their paths in that time.
constexpr float kCutSceneTime = 3.0f;

const Color kFailedColor{0.85f, 0.15f, 0.1f, 1.0f};
const Color kLoadColor{0.6f, 0.4f, 0.2f, 1.0f};

// Lays the ground and rings it with four triggers tagged Failed, which mark the limit of the
// drivable area.
void BuildYard() {
  blocks::Ground(kGroundCentre, kGroundSize);
  // Half the ground less half an edge's thickness of 2, so each edge's outer face is flush with
  // the ground's border: 160 * 0.5 - 1 = 79, and the right edge spans x 78 to 80. Along z it is 99
  // around the centre at 50, giving edges at -49 and 149.
  const float halfX = kGroundSize.x * 0.5f - 1.0f;
  const float halfZ = kGroundSize.z * 0.5f - 1.0f;
  const struct {
    const char* name;
    Vector3 centre;
    Vector3 size;
  } edges[] = {
      {"EdgeLeft", {-halfX, 3.0f, kGroundCentre.z}, {2.0f, 6.0f, kGroundSize.z}},
      {"EdgeRight", {halfX, 3.0f, kGroundCentre.z}, {2.0f, 6.0f, kGroundSize.z}},
      {"EdgeBack", {0.0f, 3.0f, kGroundCentre.z - halfZ}, {kGroundSize.x, 6.0f, 2.0f}},
      {"EdgeFront", {0.0f, 3.0f, kGroundCentre.z + halfZ}, {kGroundSize.x, 6.0f, 2.0f}},
  };
  for (const auto& edge : edges)
    blocks::TaggedTrigger(edge.name, AllTags::Failed, edge.centre, edge.size, kFailedColor);
}

// The target list is left empty here; BuildLoad and BuildDrop append to it.
GetLevelReference& BuildReference() {
  auto& reference = engine::GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  // The driver's eye, a look from behind once the load is up, and a higher one for the truck.
  reference.cameraPositions = {{0.0f, 0.1f, -2.7f}, {0.0f, 1.5f, -7.0f}, {0.0f, 3.0f, -9.0f}};
  reference.dialouges = {"Drive the fork lift to the load.",
                         "Press Up to lift the load onto the fork.",
                         "Carry the load to the truck."};
  return reference;
}

// A path from `from` to `to` that `follower` covers in the cut-scene's time.
splines::SplineFollower& Follow(engine::GameObject& object, Vector3 from, Vector3 to) {
  auto& path = engine::GameObject::Create(object.name() + "Path");
  auto& spline = path.AddComponent<splines::SplineComputer>();
  spline.SetType(splines::SplineComputer::Type::Linear);
  spline.SetPoints({from, to});
  auto& follower = object.AddComponent<splines::SplineFollower>();
  follower.spline = &spline;
  // The speed comes from the length, so moving an end point keeps the duration: the truck's offset
  // of (30, 0, 20) is about 36.1 long and gives about 12 units a second.
  follower.followSpeed = Vector3::Distance(from, to) / kCutSceneTime;
  return follower;
}

engine::GameObject& Hidden(engine::GameObject& object) {
  object.SetActive(false);
  return object;
}

// The cast is unchecked, so the object must have been made with CreateWith<RectTransform>, as
// Widget does.
engine::RectTransform& Rect(engine::GameObject& object) {
  return static_cast<engine::RectTransform&>(object.transform());
}

// The name also selects the sprite, so renaming a widget changes the image it asks for. Using one
// anchor for both corners pins the widget to a point of its parent.
engine::GameObject& Widget(const std::string& name, engine::GameObject& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent.transform());
  Rect(object).SetAnchors(anchor, anchor);
  Rect(object).SetSizeDelta(size);
  Rect(object).SetAnchoredPosition(position);
  object.AddComponent<engine::Image>().SetSprite(name);
  return object;
}

// The level's own overlay: the cut-scene's skip button and the pick-up indicator of the hints.
engine::GameObject& BuildOverlay() {
  auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("ForkLiftCanvas");
  canvas.AddComponent<engine::Canvas>();
  auto& skip = Widget("SkipBTN", canvas, {1.0f, 1.0f}, {-160.0f, -220.0f}, {240.0f, 100.0f});
  skip.AddComponent<engine::Button>().onClick.AddListener(skip, [] {
    // Looked up at the press, not at build time, so a press without a game manager does nothing.
    if (Refrence::Instance && Refrence::Instance->GameManager)
      Refrence::Instance->GameManager->SkipLevel_5_CutScene();
  });
  auto& indicator =
      Hidden(Widget("PickUpIndicator", canvas, {1.0f, 0.0f}, {-300.0f, 420.0f}, {160.0f, 160.0f}));
  indicator.GetComponent<engine::Image>()->SetRaycastTarget(false);
  // The indicator starts hidden and this is its one hand-over; if there is no Tutorial yet,
  // nothing here will show it later.
  if (Tutorial::Instance) Tutorial::Instance->fiveLevelPicUp_Indecator = &indicator;
  return skip;
}

// The position and the look-at point must differ, or the forward direction would be zero.
engine::GameObject& CameraAt(const std::string& name, Vector3 position, Vector3 lookAt) {
  auto& object = engine::GameObject::Create(name);
  object.transform().SetPosition(position);
  object.transform().SetForward(lookAt - position);
  // Over the gameplay camera while it is shown.
  object.AddComponent<engine::Camera>().depth = 5.0f;
  return object;
}

// The cut-scene's end, run out or skipped: its camera and the skip button go.
void EndCutSceneWith(engine::Event<>& event, engine::GameObject& owner,
                     std::vector<engine::Ref<engine::GameObject>> objects) {
  // The listener keeps its own copy of the list, which outlives the caller's local vector. Running
  // it a second time merely deactivates the same objects again.
  event.AddListener(owner, [objects] {
    for (const auto& object : objects)
      if (object) object->SetActive(false);
  });
}

void BuildCutScene(ForkLiftActivity& activity) {
  auto& truck = engine::GameObject::Create("Truck");
  blocks::Block("TruckBody", {0.0f, 1.5f, 2.0f}, {2.6f, 3.0f, 6.0f}, {0.2f, 0.4f, 0.7f, 1.0f},
                false, &truck.transform());
  auto& back = blocks::TaggedTrigger("TruckBack", AllTags::Truck, Vector3::zero(),
                                     {3.0f, 3.0f, 1.0f}, {0.2f, 0.4f, 0.7f, 1.0f});
  back.transform().SetParent(&truck.transform(), false);
  // The body spans local z -1 to 5 and this trigger -2 to -1, so it sits right against the rear
  // face.
  back.transform().SetLocalPosition({0.0f, 1.5f, -1.5f});
  auto& truckRoute = Follow(truck, kTruckPark + Vector3{30.0f, 0.0f, 20.0f}, kTruckPark);
  // The truck drives in diagonally, toward -x and -z. Turning it along the path would swing its
  // rear away from the drop place, which lies on its -z side.
  truckRoute.motion.applyRotation = false;
  activity.truck = &truckRoute;

  auto& worker =
      blocks::Block("Worker", kLoadPlace, {0.5f, 1.8f, 0.5f}, {0.9f, 0.5f, 0.2f, 1.0f}, false);
  // The height of 0.9 is half the worker's 1.8, which keeps the feet on the ground.
  auto& walk = Follow(worker, kLoadPlace + Vector3{2.0f, 0.9f, 2.0f},
                      kLoadPlace + Vector3{-12.0f, 0.9f, 6.0f});
  activity.workerSpline = &walk;

  auto& camera = CameraAt("CutSceneCamera", {-14.0f, 9.0f, 40.0f}, {4.0f, 0.0f, 60.0f});
  engine::GameObject& skip = BuildOverlay();
  const std::vector<engine::Ref<engine::GameObject>> ends = {&camera, &skip};
  EndCutSceneWith(activity.skipCut_Scene, activity.gameObject(), ends);
  EndCutSceneWith(truckRoute.onEndReached, activity.gameObject(), ends);
}

// The dashboard comes up as the player takes the wheel.
void BuildDashBoardEntry(ForkLiftActivity& activity) {
  // Without a dashboard the activity's dashBoard field is left as it was.
  if (!DashBoard::Instance) return;
  auto& entry = activity.gameObject().AddComponent<tween::TweenComponent>();
  // The tween waits to be started by other code; it sits on the activity's object but scales the
  // dashboard's.
  entry.autoPlay = false;
  entry.kind = tween::TweenComponent::Kind::Scale;
  entry.target = &DashBoard::Instance->gameObject();
  entry.useFrom = true;
  entry.from = {0.9f, 0.9f, 0.9f};
  entry.to = {1.0f, 1.0f, 1.0f};
  entry.duration = 0.5f;
  activity.dashBoard = &entry;
}

void BuildLoad(ForkLiftActivity& activity, GetLevelReference& reference) {
  auto& marker = blocks::TargetMarker("Target1", kLoadPlace, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(marker, ZoneType::ForkLift);
  reference.target.emplace_back(&marker.transform());
  // Deep enough that the fork lift is still at it when the player has stopped and pressed Up,
  // and low, under the cockpit's buttons.
  auto& load =
      blocks::TaggedTrigger("Load", AllTags::Forklift_Pick, kLoadPlace + Vector3{0, 0.4f, 3},
                            {2.0f, 0.8f, 8.0f}, kLoadColor);
  load.AddComponent<outline::Outline>().outlineColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  // Bars the approach just before the drop place: its centre is at z 67, while the drop trigger
  // begins at 69, and its x range of 6 to 14 covers the trigger's 7 to 13.
  activity.stopCollider = &blocks::Block("StopCollider", kDropPlace + Vector3{0, 1.0f, -5.0f},
                                         {8.0f, 2.0f, 0.5f}, kFailedColor, true);
}

// Everything made here starts hidden. Unlike the first marker, this one gets no zone; the place
// itself is the separate trigger tagged Forklift_Drop.
void BuildDrop(ForkLiftActivity& activity, GetLevelReference& reference) {
  auto& marker = Hidden(blocks::TargetMarker("Target2", kDropPlace, kDropPlace - kLoadPlace));
  reference.target.emplace_back(&marker.transform());
  activity.truckCollider = &Hidden(
      blocks::TaggedTrigger("DropPlace", AllTags::Forklift_Drop, kDropPlace + Vector3{0, 1.5f, 0},
                            {6.0f, 3.0f, 6.0f}, {0.3f, 0.9f, 0.3f, 1.0f}));
  // The gate stands halfway between load and drop, at (5, 2, 51), and its width of 24 covers x -7
  // to 17, leaving room to stray from the straight line.
  activity.cameraCollider =
      &Hidden(blocks::TaggedTrigger("CameraChangeGate", AllTags::CameraChange,
                                    (kLoadPlace + kDropPlace) * 0.5f + Vector3{0, 2, 0},
                                    {24.0f, 4.0f, 2.0f}, {0.6f, 0.6f, 0.9f, 1.0f}));
  activity.dropCamera =
      &Hidden(CameraAt("DropCamera", kDropPlace + Vector3{8.0f, 6.0f, -8.0f}, kDropPlace));
}

}  // namespace

void BuildForkLiftLevel() {
  BuildYard();
  GetLevelReference& reference = BuildReference();
  auto& activity = engine::GameObject::Create("ForkLiftActivity").AddComponent<ForkLiftActivity>();
  // BuildLoad must run before BuildDrop, because the order of the calls is the order of the
  // targets.
  BuildLoad(activity, reference);
  BuildDrop(activity, reference);
  BuildCutScene(activity);
  BuildDashBoardEntry(activity);
  blocks::Conveyor("Conveyor", {-30.0f, 0.5f, 45.0f}, {2.0f, 1.0f, 30.0f});
}

}  // namespace content
