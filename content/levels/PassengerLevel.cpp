#include <string>

#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "content/templates/Passengers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/ZoneType.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The bus stop stands to the right of the road; the station is further on to the left, and
// the passengers walk off from it away from the road.
constexpr Vector3 kBusStop{0.0f, 0.0f, 45.0f};
constexpr Vector3 kStation{-20.0f, 0.0f, 120.0f};
constexpr Vector3 kStationEntrance{-1.0f, 0.0f, 0.0f};
// Where the passengers wait, beside the bus stop's shelter, facing the road.
const Vector3 kWaiting[] = {{6.0f, 0.0f, 43.0f}, {6.5f, 0.0f, 45.0f}, {6.0f, 0.0f, 47.0f}};
const Color kClothes[] = {
    {0.2f, 0.3f, 0.8f, 1.0f}, {0.8f, 0.5f, 0.1f, 1.0f}, {0.5f, 0.2f, 0.6f, 1.0f}};
const Color kShelterColor{0.3f, 0.55f, 0.75f, 1.0f};

// The shelter behind the passengers and the kerb rail between them and the road, which goes as
// they set off for the car.
GameObject& BuildBusStop() {
  blocks::Scenery("BusShelter", kBusStop + Vector3{8.5f, 1.3f, 0.0f}, {1.5f, 2.6f, 6.0f},
                  kShelterColor);
  blocks::Scenery("BusStopSign", kBusStop + Vector3{5.0f, 1.5f, -4.0f}, {0.2f, 3.0f, 0.8f},
                  {0.1f, 0.4f, 0.9f, 1.0f});
  return blocks::Block("KerbRail", kBusStop + Vector3{4.5f, 0.4f, 0.0f}, {0.2f, 0.8f, 7.0f},
                       {0.8f, 0.8f, 0.8f, 1.0f}, false);
}

void BuildStation() {
  blocks::Scenery("Station", kStation + Vector3{-14.0f, 3.0f, 0.0f}, {10.0f, 6.0f, 16.0f},
                  {0.7f, 0.6f, 0.5f, 1.0f});
}

}  // namespace

void BuildPassengerLevel() {
  BuildLevelGround();
  auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Stop at the bus stop for the passengers.",
                         "Take the passengers to the station.", "Follow the arrow."};
  auto& pickup = blocks::TargetMarker("Target1", kBusStop, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(pickup, ZoneType::Pickup);
  auto& drop = blocks::TargetMarker("Target2", kStation, kStationEntrance);
  drop.SetActive(false);
  blocks::AddZone(drop, ZoneType::Drop);
  reference.target = {&pickup.transform(), &drop.transform()};

  auto& activity = GameObject::Create("PickAndDropActivity").AddComponent<PickAndDropActivity>();
  activity.collider_false = &BuildBusStop();
  for (int i = 0; i < 3; ++i)
    activity.pickUpCharacters.emplace_back(&Passenger(
        "Passenger" + std::to_string(i + 1), kWaiting[i], {-1.0f, 0.0f, 0.0f}, kClothes[i]));
  BuildStation();
}

}  // namespace content
