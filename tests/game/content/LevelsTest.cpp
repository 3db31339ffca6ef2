/*
 * Plays the levels listed in AllLevels inside "GamePlay" and checks their targets, hazards,
 * countdown and decoration. Tests that play a level begin with StartLevel, which resets the stored
 * state, and then read GetLevelReference::Instance or the root objects of the level's scene. Those
 * that need the vehicle somewhere make it kinematic with HoldCar, give the zones 0.2 s to find it,
 * place it on a target or hazard and step a few frames so the triggers act. The last test calls
 * the level builders directly, with numbers outside their range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/SystemInfo.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Text.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Timer.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/ZoneTrigger.h"
#include "game/Scripts/ZoneType.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Vector3;
using leveltest::AllLevels;
using leveltest::LevelCase;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::TagComponent;

// The zone's own volume (or the checkpoint's) under or on a target marker.
engine::Collider* Volume(engine::GameObject& marker) {
  // The `true` takes in inactive objects: on a main level the targets after the first start
  // hidden, and their zones would not be found otherwise.
  if (auto* zone = marker.GetComponentInChildren<ZoneTrigger>(true))
    return zone->GetComponent<engine::Collider>();
  return marker.GetComponent<engine::Collider>();
}

// An object without a TagComponent counts as not having the tag.
bool HasTag(const engine::GameObject& object, const char* tag) {
  const auto* component = object.GetComponent<TagComponent>();
  return component && component->IsTag(tag);
}

// Nearest distance on the ground from the road's straight legs to a box.
float DistanceFromRoad(const std::vector<Vector3>& road, const engine::Bounds& box) {
  // Each leg is sampled in steps of 0.005 of its length, so a leg of 100 units is tested about
  // every half unit. A road of fewer than two points has no legs and leaves the result at 1e9.
  float nearest = 1e9f;
  for (size_t leg = 0; leg + 1 < road.size(); ++leg)
    for (float t = 0.0f; t <= 1.0f; t += 0.005f) {
      Vector3 point = Vector3::Lerp(road[leg], road[leg + 1], t);
      // Lifted to the box's own centre height, so only the horizontal gap counts and a low or high
      // box is not taken for a distant one.
      point.y = box.center.y;
      // SqrDistance is 0 for a point inside the box, so a result of exactly 0 means that a sample
      // of the road fell within it.
      nearest = std::min(nearest, std::sqrt(box.SqrDistance(point)));
    }
  return nearest;
}

// Turns the vehicle into a puppet the test moves by hand.
void HoldCar(GameManager& game) {
  auto* body = game.GetCar->GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(body);
  // Forces and gravity no longer move a kinematic body, so the vehicle stays where a test puts it.
  // GetCar must be set before this is called.
  body->SetIsKinematic(true);
}

class LevelsTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{1.0 / 60.0};
};

TEST_F(LevelsTest, EveryLevelLoadsWithItsTargetChainAndZones) {
  for (const LevelCase& level : AllLevels()) {
    SCOPED_TRACE(level.scene);
    GameManager* game = leveltest::StartLevel(stepper, level);
    ASSERT_TRUE(game);
    EXPECT_EQ(SaveStaticData::storeSceneName, level.scene);
    ASSERT_TRUE(GetLevelReference::Instance);
    GetLevelReference& reference = *GetLevelReference::Instance;
    // The reference must belong to the scene just loaded, not to the level played in the previous
    // round of the loop.
    EXPECT_EQ(reference.gameObject().scene(), engine::SceneManager::GetSceneByName(level.scene));
    EXPECT_GE(reference.cameraPositions.size(), 2u);
    EXPECT_FALSE(reference.dialouges.empty());
    ASSERT_GE(reference.target.size(), 2u);
    ASSERT_LE(reference.target.size(), 4u);
    EXPECT_EQ(reference.targetCounter, 0);

    const std::string prefix = level.challenge ? "TimerTarget" : "Target";
    const std::vector<Vector3> road = leveltest::Road(reference);
    // Road() starts at the origin and leaves out unset targets, so the sizes agree only when none
    // is missing. That also makes road[i] the start and road[i + 1] the end of the leg to target
    // i.
    ASSERT_EQ(road.size(), reference.target.size() + 1) << "every target is set";
    for (size_t i = 0; i < reference.target.size(); ++i) {
      SCOPED_TRACE(i);
      engine::GameObject& marker = reference.target[i]->gameObject();
      EXPECT_EQ(marker.name(), prefix + std::to_string(i + 1));
      const bool last = i + 1 == reference.target.size();
      // The main road shows one target at a time; the challenge shows them all.
      EXPECT_EQ(marker.activeSelf(), level.challenge || i == 0);

      auto* zone = marker.GetComponentInChildren<ZoneTrigger>(true);
      if (last) {
        ASSERT_TRUE(zone) << "the chain ends in a zone";
        EXPECT_EQ(zone->zoneType, ZoneType::Win);
      } else if (level.challenge) {
        EXPECT_FALSE(zone) << "a checkpoint moves the chain on by itself";
        EXPECT_TRUE(HasTag(marker, AllTags::TimeLevel_Location));
      } else {
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->zoneType, ZoneType::TargetChange);
        EXPECT_EQ(zone->transform().parent(), &marker.transform()) << "the marker shrinks";
      }
      engine::Collider* volume = Volume(marker);
      ASSERT_TRUE(volume);
      EXPECT_TRUE(volume->isTrigger());
      const auto* box = dynamic_cast<engine::BoxCollider*>(volume);
      ASSERT_TRUE(box);
      EXPECT_GE(box->size().x, 8.0f);
      EXPECT_GE(box->size().y, 4.0f);
      EXPECT_GE(box->size().z, 8.0f);

      // Mostly straight ahead: each leg goes on up the map, turning gently.
      const Vector3 leg = road[i + 1] - road[i];
      EXPECT_GT(leg.z, 30.0f);
      // The first leg has none before it to compare with; for i = 1 the angle is between road[0]
      // to road[1] and road[1] to road[2].
      if (i > 0) {
        EXPECT_LE(Vector3::Angle(road[i] - road[i - 1], leg), 35.0f);
      }
    }
  }
}

// Puts the vehicle on each target in turn. Reaching one that is not the last raises targetCounter
// by one and leaves the next marker showing, so with three targets the counter reads 0, 1, 2 and
// stays at 2 after the win.
TEST_F(LevelsTest, TheChainTakenInOrderEndsInTheWin) {
  for (const LevelCase& level : AllLevels()) {
    SCOPED_TRACE(level.scene);
    GameManager* game = leveltest::StartLevel(stepper, level);
    ASSERT_TRUE(game && game->GetCar);
    HoldCar(*game);
    // The zones look for the vehicle only once it is the level's.
    stepper.StepFor(0.2);
    GetLevelReference& reference = *GetLevelReference::Instance;
    for (size_t i = 0; i < reference.target.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(reference.targetCounter, static_cast<int>(i));
      EXPECT_FALSE(game->isWin);
      ASSERT_TRUE(reference.target[i]->gameObject().activeSelf()) << "the current target shows";
      game->GetCar->transform().SetPosition(reference.target[i]->position());
      game->GetCar->transform().SetRotation(reference.target[i]->rotation());
      // These frames let the trigger act and the next target appear before the next round checks
      // both.
      stepper.Step(4);
    }
    EXPECT_TRUE(game->isWin);
    EXPECT_FALSE(game->isFailed);
    EXPECT_EQ(reference.targetCounter, static_cast<int>(reference.target.size()) - 1)
        << "the win zone does not move the chain on";
  }
}

// Index 3 is "lvl4", a main level, where later targets stay hidden; the challenge levels show all
// of theirs from the start.
TEST_F(LevelsTest, AZoneFurtherOnWaitsForItsTurn) {
  GameManager* game = leveltest::StartLevel(stepper, AllLevels()[3]);
  ASSERT_TRUE(game && game->GetCar);
  HoldCar(*game);
  stepper.StepFor(0.2);
  GetLevelReference& reference = *GetLevelReference::Instance;
  game->GetCar->transform().SetPosition(reference.target.back()->position());
  // About 30 frames, far more than the 4 that are enough for a target in the chain test, so a zone
  // that was active would have answered by now.
  stepper.StepFor(0.5);
  EXPECT_FALSE(game->isWin) << "the finish is hidden until the targets before it are reached";
  EXPECT_EQ(reference.targetCounter, 0);
}

TEST_F(LevelsTest, HazardsStayOffTheRoad) {
  // These are gathered over all levels and checked after the loop, since each kind has to turn up
  // somewhere but not in every level.
  bool mainWater = false;
  bool challengeWater = false;
  bool ramp = false;
  bool cameraChange = false;
  for (const LevelCase& level : AllLevels()) {
    SCOPED_TRACE(level.scene);
    ASSERT_TRUE(leveltest::StartLevel(stepper, level));
    const std::vector<Vector3> road = leveltest::Road(*GetLevelReference::Instance);
    int failed = 0;
    int checkpoints = 0;
    // Only root objects are looked at, so a hazard or checkpoint placed under a parent would not
    // be counted.
    for (engine::GameObject* object : leveltest::LevelRoots(level.scene)) {
      SCOPED_TRACE(object->name());
      const auto* collider = object->GetComponent<engine::Collider>();
      if (HasTag(*object, AllTags::Failed) || HasTag(*object, AllTags::Water)) {
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_GE(DistanceFromRoad(road, collider->bounds()), 15.0f);
        if (HasTag(*object, AllTags::Failed)) ++failed;
        if (HasTag(*object, AllTags::Water)) (level.challenge ? challengeWater : mainWater) = true;
      } else if (HasTag(*object, AllTags::CameraChange)) {
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_EQ(DistanceFromRoad(road, collider->bounds()), 0.0f) << "the road crosses it";
        cameraChange = true;
      } else if (HasTag(*object, AllTags::TimeLevel_Location)) {
        ++checkpoints;
      } else if (object->name() == "FlipRamp") {
        ASSERT_TRUE(collider);
        EXPECT_FALSE(collider->isTrigger()) << "the car drives onto it";
        EXPECT_GE(DistanceFromRoad(road, collider->bounds()), 15.0f);
        // It rises from the ground towards the far end of the map.
        const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
        ASSERT_TRUE(box);
        // Half the box's length and height give the two ends of its top face in local space;
        // TransformPoint then applies the ramp's tilt, so the near end should meet the ground and
        // the far end stand more than 2 units up.
        const float half = box->size().z * 0.5f;
        const float top = box->size().y * 0.5f;
        EXPECT_NEAR(object->transform().TransformPoint({0.0f, top, -half}).y, 0.0f, 1e-3f);
        EXPECT_GT(object->transform().TransformPoint({0.0f, top, half}).y, 2.0f);
        ramp = true;
      }
    }
    EXPECT_GE(failed, 5) << "the map's four edges and roadworks beside the road";
    // The road holds the start as well as the targets, so two points drop out, the start and the
    // finish: a road of 4 points has 2 checkpoints. Main levels have none.
    const int expected = level.challenge ? static_cast<int>(road.size()) - 2 : 0;
    EXPECT_EQ(checkpoints, expected) << "all challenge targets but the finish";
  }
  EXPECT_TRUE(mainWater);
  EXPECT_TRUE(challengeWater);
  EXPECT_TRUE(ramp);
  EXPECT_TRUE(cameraChange);
}

// `level` is an index into AllLevels, not a level number: 3 is "lvl4" and 4 is "timer_lvl1".
// `fails` says whether the run ends, `water` whether the hazard is water.
struct HazardCase {
  size_t level;
  const char* hazard;
  bool fails;
  bool water;
};

// The level's tagged triggers meet the vehicle's: failure triggers and water end a main run, the
// challenge water costs a life instead.
TEST_F(LevelsTest, DrivingIntoAHazardEndsTheRunByItsTag) {
  const HazardCase cases[] = {{0, "Roadworks1", true, false},
                              {1, "Water1", true, true},
                              {3, "EdgeFront", true, false},
                              {4, "Water1", false, true}};
  for (const HazardCase& c : cases) {
    const LevelCase& level = AllLevels()[c.level];
    SCOPED_TRACE(std::string(level.scene) + " " + c.hazard);
    GameManager* game = leveltest::StartLevel(stepper, level);
    ASSERT_TRUE(game && game->GetCar);
    HoldCar(*game);
    stepper.StepFor(0.2);
    engine::GameObject* hazard = nullptr;
    for (engine::GameObject* object : leveltest::LevelRoots(level.scene))
      if (object->name() == c.hazard) hazard = object;
    ASSERT_TRUE(hazard);
    game->GetCar->transform().SetPosition(hazard->transform().position() - Vector3{0, 1, 0});
    stepper.Step(3);
    EXPECT_EQ(game->isFailed, c.fails);
    // checkWater goes with a run that water ended: true for "lvl2", but false for "timer_lvl1",
    // where the same kind of hazard only takes a heart and isFailed stays false.
    EXPECT_EQ(game->checkWater, c.water && c.fails);
    if (level.challenge) {
      EXPECT_FALSE(Refrence::Instance->UIManager->health_Heart[0]->activeSelf()) << "a life lost";
    }
  }
}

TEST_F(LevelsTest, TheChallengeCountdownStartsWithTheLevel) {
  // One level of each mode: "lvl1" must leave the timer alone, "timer_lvl1" must start it.
  const LevelCase cases[] = {AllLevels()[0], AllLevels()[4]};
  for (const LevelCase& level : cases) {
    SCOPED_TRACE(level.scene);
    ASSERT_TRUE(leveltest::StartLevel(stepper, level));
    Timer& timer = *Refrence::Instance->Timer;
    engine::GameObject& panel =
        Refrence::Instance->UIManager->timerText->transform().parent()->gameObject();
    // Neither mode is counting yet when StartLevel returns, so the change seen after 1.2 s comes
    // from the level's own start.
    EXPECT_FALSE(timer.timerIsRunning);
    EXPECT_FALSE(panel.activeSelf());
    stepper.StepFor(1.2);
    EXPECT_EQ(timer.timerIsRunning, level.challenge);
    EXPECT_EQ(panel.activeSelf(), level.challenge);
    if (level.challenge) {
      // Together the two bounds say that the countdown from 120 is moving but has lost less than a
      // second.
      EXPECT_LT(timer.timeRemaining, 120.0f);
      EXPECT_GT(timer.timeRemaining, 119.0f);
    } else {
      EXPECT_EQ(timer.timeRemaining, 120.0f);
    }
  }
}

// `parts` is the exact set expected for that memory size; any other name in `all` must be absent.
struct PartsCase {
  int memory;
  std::vector<std::string> parts;
};

TEST_F(LevelsTest, TheFirstLevelDecorationFollowsTheMemoryTier) {
  const std::vector<std::string> all = {"lvl1_tier0-2", "lvl1_tier2-4", "lvl1_tier"};
  // 3499 and 3500 sit on either side of a switch, where one part replaces another; at 5500
  // "lvl1_tier" joins "lvl1_tier2-4" rather than replacing it.
  const PartsCase cases[] = {
      {3499, {"lvl1_tier0-2"}}, {3500, {"lvl1_tier2-4"}}, {5500, {"lvl1_tier2-4", "lvl1_tier"}}};
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.memory);
    // Set before the level starts, because the parts are chosen for the memory size found then.
    engine::SystemInfo::SetSystemMemorySize(c.memory);
    ASSERT_TRUE(leveltest::StartLevel(stepper, AllLevels()[0]));
    stepper.Step();
    EXPECT_FALSE(engine::Debug::Contains("LevelParts not found"));
    for (const std::string& part : all) {
      SCOPED_TRACE(part);
      engine::GameObject* root = engine::GameObject::Find(part);
      const bool expected = std::find(c.parts.begin(), c.parts.end(), part) != c.parts.end();
      // Checks both directions: a listed part must exist and an unlisted one must not.
      ASSERT_EQ(root != nullptr, expected);
      if (!root) continue;
      EXPECT_EQ(root->transform().position(), Vector3::zero());
      EXPECT_GE(root->transform().childCount(), 3);
    }
  }
}

TEST_F(LevelsTest, ANumberWithNoRoadBuildsTheFirstOne) {
  // Taken from the constant, so it remains the first number past the end when main levels are
  // added.
  const int past = content::kMainLevels + 1;
  content::BuildMainLevel(past);
  EXPECT_TRUE(engine::Debug::Contains("LevelScene: no main level " + std::to_string(past) +
                                      "; building level 1"));
  ASSERT_TRUE(GetLevelReference::Instance);
  EXPECT_EQ(GetLevelReference::Instance->target.size(), 2u);
  content::BuildChallengeLevel(0);
  EXPECT_TRUE(engine::Debug::Contains("LevelScene: no challenge level 0; building level 1"));
  // Challenge markers have their own name prefix, so the main level built just before cannot
  // satisfy this search.
  EXPECT_TRUE(engine::GameObject::Find("TimerTarget3"));
}

}  // namespace
