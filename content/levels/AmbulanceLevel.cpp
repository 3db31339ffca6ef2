#include <string>
#include <vector>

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
#include "packages/vcam/VirtualCamera.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The ambulance stops at the accident on the road ahead; the patients wait behind it on the
// verge and run up to its rear doors. The hospital is off to the right further on.
constexpr Vector3 kAccident{0.0f, 0.0f, 55.0f};
constexpr Vector3 kHospital{25.0f, 0.0f, 130.0f};
constexpr Vector3 kHospitalEntrance{1.0f, 0.0f, 0.0f};
// Far enough that the doors (open 2 s after the stop, for 4 s) are wide when they arrive.
const Vector3 kPatients[] = {{-6.0f, 0.0f, 44.0f}, {-7.0f, 0.0f, 42.5f}, {-5.5f, 0.0f, 41.0f}};
const Color kGown{0.7f, 0.85f, 0.95f, 1.0f};
// The boarding camera watches the van's back from behind and to the left.
constexpr Vector3 kBoardingCameraAt{-9.0f, 4.5f, 38.0f};
constexpr Vector3 kBoardingCameraLooksAt{-1.0f, 1.0f, 50.0f};
constexpr int kBoardingPriority = 20;

// The wreck the patients come from; its stretcher and cones are cleared once the doors shut.
std::vector<engine::Ref<GameObject>> BuildAccident() {
  blocks::Scenery("WreckedCar", {-9.5f, 0.7f, 43.0f}, {1.8f, 1.4f, 4.2f},
                  {0.35f, 0.35f, 0.4f, 1.0f});
  std::vector<engine::Ref<GameObject>> cleared;
  cleared.emplace_back(&blocks::Block("Stretcher", {-4.5f, 0.4f, 46.0f}, {0.7f, 0.8f, 2.0f},
                                      {0.9f, 0.9f, 0.9f, 1.0f}, false));
  for (int i = 0; i < 3; ++i)
    cleared.emplace_back(&blocks::Block("WarningCone" + std::to_string(i + 1),
                                        {-3.0f, 0.4f, 36.0f + 3.0f * static_cast<float>(i)},
                                        {0.4f, 0.8f, 0.4f}, {1.0f, 0.45f, 0.0f, 1.0f}, false));
  return cleared;
}

GameObject& BuildBoardingCamera() {
  auto& object = GameObject::Create("AmbulanceCamera");
  object.transform().SetPosition(kBoardingCameraAt);
  object.transform().SetForward(kBoardingCameraLooksAt - kBoardingCameraAt);
  object.AddComponent<vcam::VirtualCamera>().priority = kBoardingPriority;
  object.SetActive(false);
  return object;
}

// The hospital, with the beacon over its door that lights up once the patients are aboard.
GameObject& BuildHospital() {
  blocks::Scenery("Hospital", kHospital + Vector3{16.0f, 4.0f, 0.0f}, {12.0f, 8.0f, 20.0f},
                  {0.92f, 0.92f, 0.88f, 1.0f});
  auto& beacon = blocks::Block("HospitalBeacon", kHospital + Vector3{9.5f, 9.0f, 0.0f},
                               {1.0f, 2.0f, 1.0f}, {0.9f, 0.1f, 0.1f, 1.0f}, false);
  beacon.SetActive(false);
  return beacon;
}

}  // namespace

void BuildAmbulanceLevel() {
  BuildLevelGround();
  auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Drive to the accident and stop.", "Take the patients to the hospital.",
                         "Follow the arrow."};
  auto& pickup = blocks::TargetMarker("Target1", kAccident, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(pickup, ZoneType::Pickup);
  auto& drop = blocks::TargetMarker("Target2", kHospital, kHospitalEntrance);
  drop.SetActive(false);
  blocks::AddZone(drop, ZoneType::Drop);
  reference.target = {&pickup.transform(), &drop.transform()};

  auto& activity = GameObject::Create("PickAndDropActivity").AddComponent<PickAndDropActivity>();
  activity.isAmbulanceLevel = true;
  activity.ambulanceLevel_Hadals = BuildAccident();
  activity.virtualAmbulance_Camera = &BuildBoardingCamera();
  activity.ambulanceLevel_Target = &BuildHospital();
  for (int i = 0; i < 3; ++i)
    activity.pickUpCharacters.emplace_back(
        &Passenger("Patient" + std::to_string(i + 1), kPatients[i], {1.0f, 0.0f, 0.0f}, kGown));
}

}  // namespace content
