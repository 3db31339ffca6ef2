#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "content/levels/QuadBikeFitting.h"
#include "content/levels/ScrollingProps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/ZoneType.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenComponent.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The bike rides straight up a loading ramp at the back of a flat wagon; the train stands on
// its track along +z with the engine in front, so a bike that keeps going meets the engine.
constexpr Vector3 kFirstTarget{0.0f, 0.0f, 35.0f};
constexpr float kRampFoot = 60.0f;
constexpr float kRampLength = 12.0f;
constexpr float kRampWidth = 2.0f;
constexpr float kBedHeight = 1.0f;
constexpr float kWagonLength = 10.0f;
constexpr float kWagonWidth = 3.2f;
// The loading dock's rails: they line the ramp and open out toward the road, so a bike that
// comes in a little off the line is led onto the ramp, not past its side.
constexpr float kRailHeight = 1.6f;
constexpr float kRailThickness = 0.3f;
constexpr float kFunnelMouth = 45.0f;
constexpr float kFunnelHalfWidth = 7.0f;
constexpr float kBoardHeight = 0.4f;
// The train pulls away slowly and is far down the line when the win panel is up.
constexpr float kDepartureDistance = 140.0f;
constexpr float kDepartureTime = 9.0f;
constexpr float kOrbitRadius = 12.0f;
constexpr float kOrbitHeight = 6.0f;

const Color kWagonColor{0.45f, 0.25f, 0.15f, 1.0f};
const Color kEngineColor{0.15f, 0.3f, 0.6f, 1.0f};
const Color kRailColor{0.4f, 0.4f, 0.42f, 1.0f};
const Color kDockColor{0.85f, 0.7f, 0.15f, 1.0f};

float RampPitch() {
  return engine::Mathf::Asin(kBedHeight / kRampLength) * engine::Mathf::Rad2Deg;
}

// Where the ramp's top edge meets the wagon's bed.
float WagonBack() {
  return kRampFoot +
         kRampLength * engine::Mathf::Cos(engine::Mathf::Asin(kBedHeight / kRampLength));
}

GetLevelReference& BuildReference() {
  auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Ride the quad bike up the ramp onto the train's wagon."};
  return reference;
}

// The train: the flat wagon (the bike's ride) and the engine ahead of it, on their rails.
GameObject& BuildTrain(QuardBikeActivity& activity) {
  const float back = WagonBack();
  auto& train = GameObject::Create("Train");
  train.transform().SetPosition({0.0f, 0.0f, back});
  auto& wagon = GameObject::Create("TrainDuba", &train.transform());
  blocks::Block("WagonBed", {0.0f, kBedHeight - 0.2f, kWagonLength * 0.5f},
                {kWagonWidth, 0.4f, kWagonLength}, kWagonColor, true, &wagon.transform());
  for (const float z : {1.5f, kWagonLength - 1.5f})
    blocks::Block("WagonBogie", {0.0f, 0.3f, z}, {kWagonWidth - 0.6f, 0.6f, 2.0f}, kRailColor,
                  false, &wagon.transform());
  for (const float side : {-1.0f, 1.0f})
    blocks::Block("WagonSideBoard",
                  {side * (kWagonWidth - kRailThickness) * 0.5f, kBedHeight + kBoardHeight * 0.5f,
                   kWagonLength * 0.5f},
                  {kRailThickness, kBoardHeight, kWagonLength}, kWagonColor, true,
                  &wagon.transform());
  blocks::Block("Locomotive", {0.0f, 2.2f, kWagonLength + 4.5f}, {kWagonWidth, 4.4f, 8.0f},
                kEngineColor, true, &train.transform());
  blocks::Block("Rails", {0.0f, 0.02f, back + kDepartureDistance * 0.5f + 10.0f},
                {2.0f, 0.04f, kDepartureDistance + 40.0f}, kRailColor, false);
  activity.trainDuba = &wagon.transform();

  auto& departure = train.AddComponent<tween::TweenComponent>();
  departure.kind = tween::TweenComponent::Kind::Move;
  departure.to = train.transform().position() + Vector3{0.0f, 0.0f, kDepartureDistance};
  departure.duration = kDepartureTime;
  departure.ease = tween::Ease::InQuad;
  departure.autoPlay = false;
  activity.train = &departure;
  return train;
}

QuardBikeActivity& BuildActivity() {
  auto& object = GameObject::Create("QuardBikeActivity");
  auto& activity = object.AddComponent<QuardBikeActivity>();
  activity.redMaterial = engine::Material::Create("PedalRed", {0.9f, 0.1f, 0.1f, 1.0f});
  activity.whiteMaterial = engine::Material::Create("PedalWhite", {0.95f, 0.95f, 0.95f, 1.0f});
  activity.cameraRotation_Radious = kOrbitRadius;
  activity.cameraRotation_Height = kOrbitHeight;
  object.AddComponent<QuadBikeFitting>().activity = &activity;
  return activity;
}

// A solid rail on the ground from `from` to `to`.
void Rail(Vector3 from, Vector3 to) {
  const Vector3 along = to - from;
  const float yaw = engine::Mathf::Atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
  blocks::Block("DockRail", (from + to) * 0.5f + Vector3{0.0f, kRailHeight * 0.5f, 0.0f},
                {kRailThickness, kRailHeight, along.magnitude()}, kDockColor, true, nullptr,
                engine::Quaternion::Euler(0.0f, yaw, 0.0f));
}

// The ramp up to the wagon's bed, lined with rails that open out into a funnel toward the road.
void BuildLoadingDock() {
  blocks::FlipRamp("WagonRamp", {0.0f, 0.0f, kRampFoot}, kRampLength, kRampWidth, RampPitch());
  const float inner = (kRampWidth + kRailThickness) * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    Rail({side * inner, 0.0f, kRampFoot}, {side * inner, 0.0f, WagonBack()});
    Rail({side * kFunnelHalfWidth, 0.0f, kFunnelMouth}, {side * inner, 0.0f, kRampFoot});
  }
}

void BuildRoute(GetLevelReference& reference) {
  auto& first = blocks::TargetMarker("Target1", kFirstTarget, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(first, ZoneType::TargetChange);
  BuildLoadingDock();
  // On the wagon's bed, clear of the engine.
  auto& wagon =
      blocks::TargetMarker("Target2", {0.0f, kBedHeight, WagonBack() + 4.0f}, {0.0f, 0.0f, 1.0f});
  wagon.SetActive(false);
  blocks::AddZone(wagon, ZoneType::TrainActivity);
  reference.target = {&first.transform(), &wagon.transform()};
}

// The river beside the ride, and the signs that point the way to the train.
void BuildSurroundings() {
  blocks::River("River", {-32.0f, 0.5f, 90.0f}, {14.0f, 1.0f, 160.0f});
  blocks::ArrowSigns("TrainSigns", {{-5.0f, 0.0f, 20.0f}, {5.0f, 0.0f, 48.0f}}, true);
}

}  // namespace

void BuildQuadBikeLevel() {
  BuildLevelGround();
  GetLevelReference& reference = BuildReference();
  QuardBikeActivity& activity = BuildActivity();
  BuildTrain(activity);
  BuildRoute(reference);
  BuildSurroundings();
}

}  // namespace content
