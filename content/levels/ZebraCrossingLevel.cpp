#include <string>
#include <vector>

#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelBlocks.h"
#include "content/levels/LevelScene.h"
#include "content/levels/WalkerBlocks.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/WalkingCharacters.h"
#include "game/Scripts/ZoneType.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;

// The road runs along +z. The car touches the stop line and stops a few metres on, short of
// the stripes and of the crossing walkers' look-ahead triggers.
constexpr float kStopLine = 50.0f;
constexpr float kCrossing = 70.0f;
constexpr float kStripesDepth = 4.0f;
// The pavements either side; the crossing walkers wait there and walk on along them.
constexpr float kKerb = 6.5f;
constexpr float kPavement = 7.5f;
// The two lanes of walkers cross this far either side of the stripes' middle, so those coming
// from opposite sides pass without meeting in each other's triggers.
constexpr float kLaneOffset = 1.2f;
constexpr float kWalkSpeed = 1.3f;

const Color kStripeColor{0.95f, 0.95f, 0.95f, 1.0f};
const Color kPavementColor{0.6f, 0.6f, 0.58f, 1.0f};
const Color kPostColor{0.15f, 0.15f, 0.15f, 1.0f};
const Color kRedColor{0.95f, 0.1f, 0.1f, 1.0f};
const Color kGreenColor{0.1f, 0.9f, 0.2f, 1.0f};

void BuildRoadMarkings() {
  for (int i = 0; i < 8; ++i) {
    const float x = -4.9f + 1.4f * static_cast<float>(i);
    blocks::Block("ZebraStripe" + std::to_string(i + 1), {x, 0.01f, kCrossing},
                  {0.7f, 0.02f, kStripesDepth}, kStripeColor, false);
  }
  for (const float side : {-1.0f, 1.0f}) {
    blocks::Block(side < 0.0f ? "PavementLeft" : "PavementRight",
                  {side * (kKerb + 1.5f), 0.01f, 90.0f}, {3.0f, 0.02f, 180.0f}, kPavementColor,
                  false);
  }
}

// The car's trigger stops it here and starts the crossing (the line then goes).
void BuildStopLine() {
  blocks::TaggedTrigger("ZebraCrossing", AllTags::ZebraCrossing, {0.0f, 0.6f, kStopLine},
                        {2.0f * kKerb, 1.2f, 0.6f}, kStripeColor);
}

// The lights for the cars, at the stop line on the right: green until the crossing starts,
// red while the walkers set off, green again when the crossing says so.
void BuildSignal(PickAndDropActivity& activity) {
  auto& signal = GameObject::Create("CrossingSignal");
  signal.transform().SetPosition({kKerb + 0.5f, 0.0f, kStopLine});
  blocks::Block("SignalPost", {0.0f, 1.5f, 0.0f}, {0.2f, 3.0f, 0.2f}, kPostColor, true,
                &signal.transform());
  auto& red = blocks::Block("RedLight", {0.0f, 3.3f, -0.15f}, {0.4f, 0.4f, 0.1f}, kRedColor, false,
                            &signal.transform());
  auto& green = blocks::Block("GreenLight", {0.0f, 2.8f, -0.15f}, {0.4f, 0.4f, 0.1f}, kGreenColor,
                              false, &signal.transform());
  red.SetActive(false);
  const engine::Ref<GameObject> redLight(&red);
  const engine::Ref<GameObject> greenLight(&green);
  auto show = [redLight, greenLight](bool redOn) {
    if (redLight) redLight->SetActive(redOn);
    if (greenLight) greenLight->SetActive(!redOn);
  };
  activity.redSignal_On.AddListener(signal, [show] { show(true); });
  activity.greenSignal_On.AddListener(signal, [show] { show(false); });
}

// Walkers waiting on the pavements until the crossing starts: across the stripes, then on along
// the far pavement. Two come from the left, one behind the other, and one from the right.
void BuildCrossingWalkers(PickAndDropActivity& activity) {
  const float near = kCrossing - kLaneOffset;
  const float far = kCrossing + kLaneOffset;
  const blocks::WalkerRoute routes[] = {
      {.name = "CrossingWalker1",
       .points = {{-kPavement, 0.0f, near},
                  {kPavement, 0.0f, near},
                  {kPavement, 0.0f, near + 30.0f}},
       .color = {0.85f, 0.3f, 0.6f, 1.0f}},
      {.name = "CrossingWalker2",
       .points = {{kPavement, 0.0f, far}, {-kPavement, 0.0f, far}, {-kPavement, 0.0f, far + 30.0f}},
       .color = {0.9f, 0.6f, 0.1f, 1.0f}},
      {.name = "CrossingWalker3",
       .points = {{-kPavement - 4.0f, 0.0f, near},
                  {kPavement, 0.0f, near},
                  {kPavement, 0.0f, near + 30.0f}},
       .color = {0.3f, 0.7f, 0.7f, 1.0f}},
  };
  for (blocks::WalkerRoute route : routes) {
    route.speed = kWalkSpeed;
    route.pingPong = false;
    route.walking = false;
    activity.ZebraCrossing_Characters.emplace_back(&blocks::Walker(route));
  }
}

// People waiting by the lights: they only stand and move about where they are.
void BuildBystanders() {
  auto& walking = GameObject::Create("WalkingCharacters").AddComponent<WalkingCharacters>();
  const struct {
    const char* name;
    Vector3 at;
    Color color;
  } figures[] = {
      {"Bystander1", {kPavement + 1.0f, 0.0f, kStopLine + 3.0f}, {0.5f, 0.3f, 0.8f, 1.0f}},
      {"Bystander2", {-kPavement - 1.0f, 0.0f, kCrossing + 6.0f}, {0.8f, 0.8f, 0.3f, 1.0f}},
  };
  for (const auto& figure : figures)
    walking.characterWalk_On.emplace_back(
        &blocks::StandingFigure(figure.name, figure.at, {0.0f, 0.0f, -1.0f}, figure.color));
}

}  // namespace

void BuildZebraCrossingLevel() {
  BuildLevelGround();
  auto& holder = GameObject::Create("LevelReference");
  auto& reference = holder.AddComponent<GetLevelReference>();
  reference.cameraPositions = CockpitOffsets();
  reference.dialouges = {"Stop at the zebra crossing.",
                         "Wait for the walkers and the green light."};
  auto& first = blocks::TargetMarker("Target1", {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 1.0f});
  blocks::AddZone(first, ZoneType::TargetChange);
  auto& finish = blocks::TargetMarker("Target2", {0.0f, 0.0f, 110.0f}, {0.0f, 0.0f, 1.0f});
  finish.SetActive(false);
  blocks::AddZone(finish, ZoneType::Win);
  reference.target = {&first.transform(), &finish.transform()};

  auto& activity = GameObject::Create("PickAndDropActivity").AddComponent<PickAndDropActivity>();
  BuildRoadMarkings();
  BuildStopLine();
  BuildSignal(activity);
  BuildCrossingWalkers(activity);
  BuildBystanders();
}

}  // namespace content
