#include "content/levels/LevelScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/ActivityLevels.h"
#include "content/levels/CraneLevel.h"
#include "content/levels/ForkLiftLevel.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/WalkerBlocks.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "game/Essentials/Audio System/Scripts/SoundEffector.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Scripts/DamiCamera.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/ZoneType.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector3;
using Mirthwood::Essentials::Audio::SoundEffector;
using Mirthwood::Essentials::TagSystem::AllTags;

enum class HazardKind { Failed, Water, FlipRamp, CameraChange };

// A 3-D sound zone beside the road, which the road runs through.
struct SoundSpot {
  const char* name;
  Vector3 at;
  SoundEffector effector;
  const char* clip;
  float clipLength;
};

// Something placed beside (or, for the camera change, across) the road. A ramp stands at its
// low end, `size` holding its width and length in x and z.
struct Hazard {
  HazardKind kind;
  Vector3 at;
  Vector3 size;
  float pitch = 0.0f;
};

struct LevelData {
  std::vector<Vector3> targets;
  std::vector<std::string> dialouges;
  std::vector<Hazard> hazards;
  std::vector<SoundSpot> sounds = {};
  // A chase view of the car, kept behind and above it.
  bool chaseCamera = false;
  // Pedestrians to and fro along the verge, clear of the car's way; their look-ahead triggers
  // reach into the lane, so each stops while the car goes by.
  std::vector<blocks::WalkerRoute> walkers = {};
};

// A walker on the verge of a straight stretch, `side` metres off the line the car drives.
blocks::WalkerRoute Verge(const char* name, float x, float fromZ, float toZ, float side) {
  return {.name = name,
          .points = {{x + side, 0.0f, fromZ}, {x + side, 0.0f, toZ}},
          .lookAhead = {.width = 7.0f, .length = 5.0f}};
}

// Follow offsets from the vehicle's look point: the driver's eye first, then a higher look
// from behind for the last stretch.
const std::vector<Vector3> kCockpitOffsets = {{0.0f, 0.1f, -2.7f}, {0.0f, 1.5f, -7.0f}};

// The ground reaches well past every road: the vehicle starts at the origin facing +z and no
// level goes further than 180 m.
constexpr Vector3 kGroundCentre{0.0f, 0.0f, 100.0f};
constexpr Vector3 kGroundSize{400.0f, 1.0f, 500.0f};

const Color kFailedColor{0.85f, 0.15f, 0.1f, 1.0f};
const Color kWaterColor{0.1f, 0.35f, 0.8f, 1.0f};
const Color kCameraGateColor{0.6f, 0.6f, 0.9f, 1.0f};

// Hazards keep 15 m or more off the straight lines between the targets, so a car that heads for
// the next target never meets them; the camera gate is the one piece meant to be crossed.
const LevelData kMainRoads[] = {
    {.targets = {{0.0f, 0.0f, 50.0f}, {12.0f, 0.0f, 100.0f}},
     .dialouges = {"Hold the steering wheel to drive.", "Follow the arrow to the next target."},
     .hazards = {{HazardKind::Failed, {25.0f, 1.5f, 40.0f}, {10.0f, 3.0f, 16.0f}}}},
    {.targets = {{0.0f, 0.0f, 45.0f}, {15.0f, 0.0f, 90.0f}, {15.0f, 0.0f, 140.0f}},
     .dialouges = {"Turn the wheel to steer.", "Keep out of the lake."},
     .hazards = {{HazardKind::Water, {-28.0f, 1.0f, 80.0f}, {18.0f, 2.0f, 24.0f}},
                 {HazardKind::CameraChange, {7.5f, 2.0f, 67.5f}, {20.0f, 4.0f, 2.0f}},
                 {HazardKind::Failed, {40.0f, 1.5f, 115.0f}, {10.0f, 3.0f, 30.0f}}},
     // The river that feeds the lake: the road passes 18 m from the zone's centre.
     .sounds = {{"RiverSound", {-10.0f, 0.0f, 72.0f}, {36.0f, 36.0f, false, 0.0f}, "River", 8.0f}},
     // Off the inside of the bends, where the car cuts no corner.
     .walkers = {Verge("Walker1", 0.0f, 12.0f, 34.0f, 3.5f),
                 Verge("Walker2", 15.0f, 104.0f, 128.0f, -3.5f)}},
    {.targets = {{-10.0f, 0.0f, 50.0f}, {-10.0f, 0.0f, 100.0f}, {5.0f, 0.0f, 150.0f}},
     .dialouges = {"Stay on the road: the kicker on the right tips cars over."},
     .hazards = {{HazardKind::FlipRamp, {16.0f, 0.0f, 65.0f}, {1.6f, 0.0f, 8.0f}, 24.0f},
                 {HazardKind::Failed, {-35.0f, 1.5f, 125.0f}, {12.0f, 3.0f, 24.0f}}},
     .chaseCamera = true},
    {.targets =
         {{0.0f, 0.0f, 40.0f}, {12.0f, 0.0f, 80.0f}, {12.0f, 0.0f, 120.0f}, {0.0f, 0.0f, 165.0f}},
     .dialouges = {"Four targets this time.", "Mind the roadworks on both sides."},
     .hazards = {{HazardKind::Failed, {-20.0f, 1.5f, 60.0f}, {14.0f, 3.0f, 20.0f}},
                 {HazardKind::Failed, {35.0f, 1.5f, 130.0f}, {12.0f, 3.0f, 24.0f}}},
     // The roadworks on the left are a building site: hammering, a pause, hammering.
     .sounds = {{"ConstructionSiteSound",
                 {-8.0f, 0.0f, 60.0f},
                 {30.0f, 30.0f, true, 3.0f},
                 "ConstructionSite",
                 1.5f}},
     .walkers = {Verge("Walker1", 0.0f, 8.0f, 30.0f, 3.5f),
                 Verge("Walker2", 12.0f, 94.0f, 112.0f, -3.5f)}},
    // Level 5 is the fork lift's (ForkLiftLevel). Level 6: level 3's road without the kicker.
    {.targets = {{-10.0f, 0.0f, 50.0f}, {-10.0f, 0.0f, 100.0f}, {5.0f, 0.0f, 150.0f}},
     .dialouges = {"Three targets, no tricks."},
     .hazards = {{HazardKind::Failed, {-35.0f, 1.5f, 125.0f}, {12.0f, 3.0f, 24.0f}}}},
};

// The challenge roads: every target but the last is a checkpoint, the last one the finish.
const LevelData kChallengeRoads[] = {
    {.targets = {{0.0f, 0.0f, 50.0f}, {10.0f, 0.0f, 100.0f}, {10.0f, 0.0f, 150.0f}},
     .dialouges = {"Reach the flag before the time runs out."},
     .hazards = {{HazardKind::Water, {30.0f, 1.0f, 70.0f}, {16.0f, 2.0f, 20.0f}},
                 {HazardKind::Failed, {-30.0f, 1.5f, 120.0f}, {12.0f, 3.0f, 24.0f}}},
     .walkers = {Verge("Walker1", 0.0f, 20.0f, 42.0f, -3.5f),
                 Verge("Walker2", 10.0f, 114.0f, 138.0f, -3.5f)}},
    {.targets = {{-10.0f, 0.0f, 45.0f}, {-10.0f, 0.0f, 95.0f}, {5.0f, 0.0f, 145.0f}},
     .dialouges = {"Every checkpoint is a new start if you fall."},
     .hazards = {{HazardKind::Failed, {25.0f, 1.5f, 70.0f}, {12.0f, 3.0f, 24.0f}},
                 {HazardKind::Failed, {-40.0f, 1.5f, 130.0f}, {12.0f, 3.0f, 20.0f}}}},
    {.targets =
         {{0.0f, 0.0f, 40.0f}, {15.0f, 0.0f, 85.0f}, {15.0f, 0.0f, 130.0f}, {0.0f, 0.0f, 175.0f}},
     .dialouges = {"The longest run: keep your speed up."},
     .hazards = {{HazardKind::Water, {-25.0f, 1.0f, 110.0f}, {16.0f, 2.0f, 24.0f}},
                 {HazardKind::Failed, {40.0f, 1.5f, 60.0f}, {12.0f, 3.0f, 20.0f}}}},
};

// The main levels built around an activity, each on its own; every other main level has a road.
struct ActivityLevel {
  int level;
  void (*build)();
};
const ActivityLevel kActivityLevels[] = {
    {kForkLiftLevel, BuildForkLiftLevel},           {kCraneLevel, BuildCraneLevel},
    {kPassengerLevel, BuildPassengerLevel},         {kZooLevel, BuildZooLevel},
    {kZebraCrossingLevel, BuildZebraCrossingLevel}, {kAmbulanceLevel, BuildAmbulanceLevel},
    {kFireTruckLevel, BuildFireTruckLevel},         {kQuadBikeLevel, BuildQuadBikeLevel},
};
static_assert(std::size(kMainRoads) + std::size(kActivityLevels) == kMainLevels,
              "every main level is a road or an activity level");
static_assert(std::size(kChallengeRoads) == kChallengeLevels, "one road per challenge level");

template <size_t N>
const LevelData& Level(const LevelData (&levels)[N], int level, const char* mode) {
  if (level >= 1 && level <= static_cast<int>(N)) return levels[level - 1];
  engine::Debug::LogWarning(std::string("LevelScene: no ") + mode + " level " +
                            std::to_string(level) + "; building level 1");
  return levels[0];
}

}  // namespace

// The ground and, along its edges, failure triggers: a car that leaves the map fails instead
// of falling for ever.
void BuildLevelGround() {
  blocks::Ground(kGroundCentre, kGroundSize);
  const float halfX = kGroundSize.x * 0.5f;
  const float halfZ = kGroundSize.z * 0.5f;
  constexpr float kHeight = 6.0f;
  constexpr float kDepth = 2.0f;
  const struct {
    const char* name;
    Vector3 center;
    Vector3 size;
  } edges[] = {
      {"EdgeLeft",
       {kGroundCentre.x - halfX + 1.0f, 3.0f, kGroundCentre.z},
       {kDepth, kHeight, kGroundSize.z}},
      {"EdgeRight",
       {kGroundCentre.x + halfX - 1.0f, 3.0f, kGroundCentre.z},
       {kDepth, kHeight, kGroundSize.z}},
      {"EdgeBack",
       {kGroundCentre.x, 3.0f, kGroundCentre.z - halfZ + 1.0f},
       {kGroundSize.x, kHeight, kDepth}},
      {"EdgeFront",
       {kGroundCentre.x, 3.0f, kGroundCentre.z + halfZ - 1.0f},
       {kGroundSize.x, kHeight, kDepth}},
  };
  for (const auto& edge : edges)
    blocks::TaggedTrigger(edge.name, AllTags::Failed, edge.center, edge.size, kFailedColor);
}

const std::vector<Vector3>& CockpitOffsets() {
  return kCockpitOffsets;
}

namespace {

void BuildHazards(const std::vector<Hazard>& hazards) {
  int failed = 0;
  int water = 0;
  for (const Hazard& hazard : hazards) {
    switch (hazard.kind) {
      case HazardKind::Failed:
        blocks::TaggedTrigger("Roadworks" + std::to_string(++failed), AllTags::Failed, hazard.at,
                              hazard.size, kFailedColor);
        break;
      case HazardKind::Water:
        blocks::TaggedTrigger("Water" + std::to_string(++water), AllTags::Water, hazard.at,
                              hazard.size, kWaterColor);
        break;
      case HazardKind::FlipRamp:
        blocks::FlipRamp("FlipRamp", hazard.at, hazard.size.z, hazard.size.x, hazard.pitch);
        break;
      case HazardKind::CameraChange:
        blocks::TaggedTrigger("CameraChangeGate", AllTags::CameraChange, hazard.at, hazard.size,
                              kCameraGateColor);
        break;
    }
  }
}

void BuildSounds(const std::vector<SoundSpot>& sounds) {
  for (const SoundSpot& spot : sounds)
    blocks::SoundZone(spot.name, spot.at, spot.effector,
                      engine::AudioClip::Create(spot.clip, spot.clipLength));
}

// Road signs a few metres to the left of the way to the first target, close enough for the
// cockpit camera to pass them.
void BuildRoadSigns(const std::vector<Vector3>& targets) {
  if (targets.empty()) return;
  const Vector3 road = targets[0].normalized();
  const Vector3 left{-road.z, 0.0f, road.x};
  constexpr float kSide = 4.0f;
  const Color kSignColor{0.95f, 0.95f, 0.95f, 1.0f};
  for (int i = 1; i <= 2; ++i) {
    const Vector3 at = road * (15.0f * i) + left * kSide + Vector3{0.0f, 1.5f, 0.0f};
    blocks::Scenery("RoadSign" + std::to_string(i), at, {1.2f, 3.0f, 0.2f}, kSignColor);
  }
}

// The walkers set off when the level starts.
void BuildWalkers(const std::vector<blocks::WalkerRoute>& walkers, GetLevelReference& reference) {
  for (const blocks::WalkerRoute& route : walkers) {
    engine::GameObject& walker = blocks::Walker(route);
    reference.characterWalk_On.emplace_back(walker.GetComponent<engine::Animator>());
  }
}

void BuildChaseCamera() {
  auto& object = engine::GameObject::Create("ChaseCamera");
  object.transform().SetPosition({0.0f, 5.0f, -10.0f});
  auto& camera = object.AddComponent<engine::Camera>();
  camera.depth = -1.0f;
  object.AddComponent<DamiCamera>();
}

// Which way a target faces: along the road, from the one before (the start, for the first).
Vector3 Heading(const std::vector<Vector3>& targets, size_t i) {
  const Vector3 from = i == 0 ? Vector3::zero() : targets[i - 1];
  return targets[i] - from;
}

GetLevelReference& BuildReference(const LevelData& data) {
  auto& holder = engine::GameObject::Create("LevelReference");
  auto& reference = holder.AddComponent<GetLevelReference>();
  reference.cameraPositions = kCockpitOffsets;
  reference.dialouges = data.dialouges;
  return reference;
}

void BuildMainRoad(const LevelData& data);

}  // namespace

void BuildMainLevel(int level) {
  // The roads skip the activity levels; a number past the last level is warned about as it is.
  int road = level;
  for (const ActivityLevel& activity : kActivityLevels) {
    if (activity.level == level) {
      activity.build();
      return;
    }
    if (activity.level < level && level <= kMainLevels) --road;
  }
  BuildMainRoad(Level(kMainRoads, road, "main"));
}

void BuildRoadLevel(int road) {
  BuildMainRoad(Level(kMainRoads, road, "main"));
}

namespace {

void BuildMainRoad(const LevelData& data) {
  BuildLevelGround();
  GetLevelReference& reference = BuildReference(data);
  for (size_t i = 0; i < data.targets.size(); ++i) {
    auto& marker = blocks::TargetMarker("Target" + std::to_string(i + 1), data.targets[i],
                                        Heading(data.targets, i));
    // Only the current target shows: each zone shows the next one, so they are met in order.
    marker.SetActive(i == 0);
    const bool last = i + 1 == data.targets.size();
    blocks::AddZone(marker, last ? ZoneType::Win : ZoneType::TargetChange);
    reference.target.emplace_back(&marker.transform());
  }
  BuildHazards(data.hazards);
  BuildSounds(data.sounds);
  BuildRoadSigns(data.targets);
  BuildWalkers(data.walkers, reference);
  if (data.chaseCamera) BuildChaseCamera();
}

}  // namespace

void BuildChallengeLevel(int level) {
  const LevelData& data = Level(kChallengeRoads, level, "challenge");
  BuildLevelGround();
  GetLevelReference& reference = BuildReference(data);
  for (size_t i = 0; i < data.targets.size(); ++i) {
    auto& marker = blocks::TargetMarker("TimerTarget" + std::to_string(i + 1), data.targets[i],
                                        Heading(data.targets, i));
    // The checkpoints move the chain on themselves (the car's trigger counts them), so they
    // all show from the start and carry no zone of their own.
    if (i + 1 < data.targets.size())
      blocks::MakeCheckpoint(marker);
    else
      blocks::AddZone(marker, ZoneType::Win);
    reference.target.emplace_back(&marker.transform());
  }
  BuildHazards(data.hazards);
  BuildWalkers(data.walkers, reference);
  blocks::TimerStartGate({0.0f, 0.0f, 10.0f});
}

}  // namespace content
