/*
 * Drives pedestrian walkers through scenes built from code and checks when something in their
 * look-ahead trigger stops them and when they go again. The shared fixture builds walkers on
 * straight splines and kinematic boxes as blockers; a test teleports a box into the trigger or out
 * of it, steps the frames, then reads the walker's pause flag, follower, animator and pending
 * resume. A walker has to be settled before a blocker is placed relative to it, and moving a
 * blocker already uses up two frames, which the timing margins allow for. The player's car holds a
 * walker for 5 s of real time after leaving, while other blockers release it at once.
 */
#include "game/Scripts/AICharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/AIPlayerTrigger.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "packages/splines/SplineComputer.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// One fixed step per frame.
constexpr double kFrame = 0.02;
// In metres per second, so a freely walking figure covers about 1 m in 1 s and 0.04 m in the two
// frames of one blocker move.
constexpr float kWalkSpeed = 1.0f;
// Well away from every walker and its trigger.
constexpr Vector3 kFarAway{100.0f, 0.0f, -100.0f};

// Plain pointers into the scene, owning nothing. The follower and the animator stay null when
// MakeWalker is told to leave them out, so such a walker must not be asked walking() or
// walkAnimation() respectively.
struct Walker {
  GameObject* figure = nullptr;
  AICharacter* ai = nullptr;
  splines::SplineFollower* follower = nullptr;
  engine::Animator* animator = nullptr;
  AIPlayerTrigger* lookAhead = nullptr;

  // Reads the follower's switch, not actual movement, so it also answers while game time is
  // stopped.
  bool walking() const { return follower->follow; }
  bool walkAnimation() const { return animator->GetBool("IsWalk"); }
  // A point inside the look-ahead trigger: 2 m in front of the figure, at chest height.
  Vector3 ahead() const {
    // Worked out from the figure's present position. Keep the result in a variable if the same
    // spot is needed again after the walker has moved.
    return figure->transform().position() + figure->transform().forward() * 2.0f +
           Vector3{0.0f, 1.0f, 0.0f};
  }
};

// Shared by walkers and by OtherWalker blockers, so that a blocking box carries the same tag
// component as a real walker.
void AddWalkerTag(GameObject& object) {
  object.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::CharacterAI);
}

// What may step into a walker's way. The engine tag and the tag component are what the walker
// tells them apart by.
enum class Kind { PlayerCar, TrafficCar, OtherWalker, Untagged };

// A resumeAfter of 0 means the walker must be going again by the time Remove returns. The value is
// not read when pauses is false.
struct BlockerCase {
  Kind kind;
  const char* name;
  bool pauses;
  // Seconds from its leaving to the walker walking on.
  double resumeAfter;
};

// Makes a failed case print its name instead of the raw bytes of the struct.
void PrintTo(const BlockerCase& c, std::ostream* out) {
  *out << c.name;
}

class WalkerTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the stepper exists before the first object
  // is created. The locator and its game manager are in place before a test can make a walker.
  WalkerTest() {
    engine::Debug::ClearLines();
    auto& locator = GameObject::Create("Refrence");
    auto& refrence = locator.AddComponent<Refrence>();
    game = &locator.AddComponent<GameManager>();
    // The manager is switched off after being added; the tests use it just as the holder of
    // isFailed.
    game->SetEnabled(false);
    refrence.GameManager = game;
  }

  // A figure on a straight spline along +z from `start`, with its trigger in front.
  Walker MakeWalker(const std::string& name, Vector3 start, float speed = kWalkSpeed,
                    bool withFollower = true, bool withAnimator = true) {
    // The path is 200 m long, so no test reaches its end: the longest run is 30 s at no more than
    // 1.5 m/s, which is 45 m.
    auto& path = GameObject::Create(name + "Path").AddComponent<splines::SplineComputer>();
    path.SetType(splines::SplineComputer::Type::Linear);
    path.SetPoints({start, start + Vector3{0.0f, 0.0f, 200.0f}});
    Walker walker;
    walker.figure = &GameObject::Create(name);
    GameObject& figure = *walker.figure;
    figure.SetTag("Character");
    figure.transform().SetPosition(start);
    auto& body = figure.AddComponent<engine::Rigidbody>();
    // Kinematic without gravity, so the spline alone moves the figure and neither falling nor
    // contact with a blocker can shift it.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& capsule = figure.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.7f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    AddWalkerTag(figure);
    if (withFollower) {
      walker.follower = &figure.AddComponent<splines::SplineFollower>();
      walker.follower->spline = path;
      walker.follower->followSpeed = speed;
    }
    if (withAnimator) {
      walker.animator = &figure.AddComponent<engine::Animator>();
      walker.animator->AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
      walker.animator->SetBool("IsWalk", true);
    }
    // Added after the follower and the animator, so both are already on the object, and before the
    // look-ahead child, whose trigger has to find a walker above it.
    walker.ai = &figure.AddComponent<AICharacter>();
    auto& trigger = GameObject::Create(name + "LookAhead", &figure.transform());
    trigger.transform().SetLocalPosition({0.0f, 1.0f, 2.0f});
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    // Centred 2 m ahead at a height of 1 m, the box covers 1 m to either side and heights from 0
    // to 2 m.
    box.SetSize({2.0f, 2.0f, 3.0f});
    box.SetIsTrigger(true);
    walker.lookAhead = &trigger.AddComponent<AIPlayerTrigger>();
    return walker;
  }

  // A box that moves where it is put, far away until then.
  GameObject& MakeBlocker(Kind kind, const std::string& name = "Blocker") {
    // Put far away before it gets its tag and collider, so making a blocker cannot set off a
    // trigger. An Untagged one gets neither an engine tag nor a tag component.
    auto& blocker = GameObject::Create(name);
    blocker.transform().SetPosition(kFarAway);
    if (kind == Kind::PlayerCar) blocker.SetTag("Player");
    if (kind == Kind::TrafficCar) blocker.SetTag("AI_Car");
    if (kind == Kind::OtherWalker) AddWalkerTag(blocker);
    auto& body = blocker.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    blocker.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    return blocker;
  }

  // Moves it and lets a fixed step see it there.
  void Put(GameObject& blocker, Vector3 at) {
    // The target is computed by the caller before the two steps run, so a walker still on its way
    // comes up to 0.04 m closer to it at the default speed.
    blocker.transform().SetPosition(at);
    stepper.Step(2);
  }
  // Moves the blocker out instead of destroying it, so the trigger sees an ordinary exit. Blockers
  // that vanish have a test of their own.
  void Remove(GameObject& blocker) { Put(blocker, kFarAway); }

  // The walker is on its way and its first frame is behind it.
  void Settle() { stepper.Step(3); }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
};

// Takes its parameter through WithParamInterface so that it can still derive from the common
// walker fixture.
class BlockerKindTest : public WalkerTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(BlockerKindTest, PausesWhileInsideAndResumesAsItsKindAllows) {
  const BlockerCase& c = GetParam();
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& blocker = MakeBlocker(c.kind);
  Settle();
  ASSERT_TRUE(walker.walking());

  Put(blocker, walker.ahead());
  EXPECT_EQ(walker.ai->isPaused, c.pauses);
  EXPECT_EQ(walker.walking(), !c.pauses);
  EXPECT_EQ(walker.walkAnimation(), !c.pauses);
  if (!c.pauses) return;
  // Taken after the pause, then compared exactly: a blocked walker may not creep even slightly
  // during the 2 s.
  const Vector3 stoppedAt = walker.figure->transform().position();
  stepper.StepFor(2.0);
  EXPECT_EQ(walker.figure->transform().position(), stoppedAt) << "stands still while blocked";

  Remove(blocker);
  // For the player's car, Remove has used 0.04 s, so the first wait ends at about 4.84 s, still
  // paused, and the second at about 5.14 s, past the 5 s delay. With no delay, Remove's two frames
  // have to be enough.
  if (c.resumeAfter > 0.0) {
    stepper.StepFor(c.resumeAfter - 0.2);
    EXPECT_TRUE(walker.ai->isPaused) << "not before the delay";
    EXPECT_FALSE(walker.walking());
    stepper.StepFor(0.3);
  }
  EXPECT_FALSE(walker.ai->isPaused);
  EXPECT_TRUE(walker.walking());
  EXPECT_TRUE(walker.walkAnimation());
  stepper.StepFor(1.0);
  // One second of walking gives about 1 m, so half of that leaves room for frame timing.
  EXPECT_GT(walker.figure->transform().position().z, stoppedAt.z + 0.5f) << "walks on";
}

INSTANTIATE_TEST_SUITE_P(Blockers, BlockerKindTest,
                         ::testing::Values(BlockerCase{Kind::PlayerCar, "PlayerCar", true, 5.0},
                                           BlockerCase{Kind::TrafficCar, "TrafficCar", true, 0.0},
                                           BlockerCase{Kind::OtherWalker, "OtherWalker", true, 0.0},
                                           BlockerCase{Kind::Untagged, "Untagged", false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walker would otherwise walk into the player's car, which still stands in front of it.
TEST_F(WalkerTest, ATrafficCarLeavingWhileThePlayersCarIsInsideKeepsTheWalkerStill) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  GameObject& traffic = MakeBlocker(Kind::TrafficCar, "Traffic");
  Settle();
  // Offset sideways and in depth, both boxes fit in the trigger: the car reaches from 1.5 to 2.5 m
  // ahead and the traffic car from 2.5 to 3.5 m.
  Put(car, walker.ahead() + Vector3{-0.4f, 0.0f, 0.0f});
  Put(traffic, walker.ahead() + Vector3{0.4f, 0.0f, 1.0f});
  EXPECT_EQ(walker.lookAhead->blockersInside(), 2u);

  Remove(traffic);
  // Longer than the 5 s delay, so this also rules out that the traffic car's exit started a
  // delayed resume.
  stepper.StepFor(6.0);
  EXPECT_TRUE(walker.ai->isPaused);
  EXPECT_FALSE(walker.walking());

  Remove(car);
  stepper.StepFor(4.8);
  EXPECT_FALSE(walker.walking()) << "the player's car was the last: 5 s";
  stepper.StepFor(0.3);
  EXPECT_TRUE(walker.walking());
}

TEST_F(WalkerTest, WhenTheTrafficCarLeavesLastTheWalkerGoesAtOnce) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  GameObject& traffic = MakeBlocker(Kind::TrafficCar, "Traffic");
  Settle();
  Put(car, walker.ahead() + Vector3{-0.4f, 0.0f, 0.0f});
  Put(traffic, walker.ahead() + Vector3{0.4f, 0.0f, 1.0f});
  // The player's car leaves first here, while the traffic car still blocks. Its 5 s must not carry
  // over: the walker goes about 1 s later, as soon as the last blocker is out, so the kind of the
  // last one to leave decides the delay.
  Remove(car);
  stepper.StepFor(1.0);
  EXPECT_FALSE(walker.walking());
  Remove(traffic);
  EXPECT_TRUE(walker.walking());
}

TEST_F(WalkerTest, ThePlayersCarComingBackWithinTheDelayCancelsThePendingResume) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  Settle();
  // Kept so that the car can return to the same spot. The walker stops within centimetres, so the
  // spot stays inside its trigger.
  const Vector3 inFront = walker.ahead();
  Put(car, inFront);
  Remove(car);
  EXPECT_TRUE(walker.ai->resumeTween.IsActive());
  stepper.StepFor(3.0);
  Put(car, inFront);
  EXPECT_FALSE(walker.ai->resumeTween.IsActive()) << "cancelled";
  // About 7 s after the first exit, so a resume left over from it would have fired by now.
  stepper.StepFor(4.0);
  EXPECT_FALSE(walker.walking()) << "past the first exit's 5 s, the car inside again";

  Remove(car);
  stepper.StepFor(4.8);
  EXPECT_FALSE(walker.walking());
  stepper.StepFor(0.3);
  EXPECT_TRUE(walker.walking()) << "5 s after the last exit";
  EXPECT_FALSE(walker.ai->resumeTween.IsActive()) << "forgotten once run";
}

// A car is inside while any of its colliders is.
TEST_F(WalkerTest, ACarOfTwoCollidersIsInsideUntilBothHaveLeft) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  auto& bonnet = GameObject::Create("Bonnet", &car.transform());
  // The child box carries the Player tag itself, so both colliders count as the player's car.
  bonnet.SetTag("Player");
  bonnet.transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
  bonnet.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
  Settle();
  // The trigger reaches from 0.5 m to 3.5 m in front of the walker: both boxes inside...
  const Vector3 inFront = walker.ahead();
  // The car's box now reaches from about 0.7 to 1.7 m ahead and the bonnet's from 2.7 to 3.7 m, so
  // both overlap the trigger. The count is of colliders, hence 2 for one car.
  Put(car, inFront + Vector3{0.0f, 0.0f, -0.8f});
  EXPECT_EQ(walker.lookAhead->blockersInside(), 2u);
  // ... then the car 1.5 m on, its bonnet out of the trigger.
  Put(car, inFront + Vector3{0.0f, 0.0f, 0.7f});
  EXPECT_EQ(walker.lookAhead->blockersInside(), 1u);
  // Outlasts the delay: the bonnet's exit alone must not let the walker go while the car's main
  // box, now about 2.2 to 3.2 m ahead, is inside.
  stepper.StepFor(6.0);
  EXPECT_FALSE(walker.walking());
  Remove(car);
  stepper.StepFor(5.2);
  EXPECT_TRUE(walker.walking());
}

// The way of vanishing is a plain function pointer, which the lambdas in the table can fill
// because they capture nothing. resumeAfter is read as in BlockerCase.
struct VanishCase {
  Kind kind;
  const char* name;
  void (*vanish)(GameObject&);
  double resumeAfter;
};

void PrintTo(const VanishCase& c, std::ostream* out) {
  *out << c.name;
}

class VanishingBlockerTest : public WalkerTest, public ::testing::WithParamInterface<VanishCase> {};

// Destroyed, hidden or switched off inside, a blocker raises no exit; it has gone all the same.
TEST_P(VanishingBlockerTest, ABlockerThatVanishesInsideCountsAsGone) {
  const VanishCase& c = GetParam();
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& blocker = MakeBlocker(c.kind);
  Settle();
  Put(blocker, walker.ahead());
  ASSERT_TRUE(walker.ai->isPaused);
  c.vanish(blocker);
  stepper.Step(2);
  if (c.resumeAfter > 0.0) {
    stepper.StepFor(c.resumeAfter - 0.2);
    EXPECT_FALSE(walker.walking());
    stepper.StepFor(0.3);
  }
  EXPECT_TRUE(walker.walking());
  // The vanished blocker must also drop out of the count, or it would hold the walker back after
  // later exits.
  EXPECT_EQ(walker.lookAhead->blockersInside(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Vanishing, VanishingBlockerTest,
    ::testing::Values(VanishCase{Kind::TrafficCar, "DestroyedTrafficCar",
                                 [](GameObject& blocker) { engine::Destroy(blocker); }, 0.0},
                      VanishCase{Kind::PlayerCar, "DestroyedPlayerCar",
                                 [](GameObject& blocker) { engine::Destroy(blocker); }, 5.0},
                      VanishCase{Kind::OtherWalker, "HiddenWalker",
                                 [](GameObject& blocker) { blocker.SetActive(false); }, 0.0},
                      VanishCase{Kind::PlayerCar, "PlayerCarColliderOff",
                                 [](GameObject& blocker) {
                                   // The object itself stays active and in place here, so noticing
                                   // the departure takes a look at the collider, not just at the
                                   // object.
                                   blocker.GetComponent<engine::BoxCollider>()->SetEnabled(false);
                                 },
                                 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two walkers on one path, the one behind faster: it stops each time it closes up and goes on
// as soon as the one ahead has walked out of its trigger, never touching it.
TEST_F(WalkerTest, AWalkerBehindAnotherStopsAndGoesWithoutEverTouchingIt) {
  // The one behind closes the gap at 0.9 m/s. Its trigger ends 3.5 m ahead and the other's capsule
  // starts 0.3 m before its centre, so it should stop at a gap of about 3.8 m.
  Walker ahead = MakeWalker("Ahead", {0.0f, 0.0f, 4.0f}, 0.6f);
  Walker behind = MakeWalker("Behind", {0.0f, 0.0f, 0.0f}, 1.5f);
  Settle();
  int pauses = 0;
  int resumes = 0;
  bool wasPaused = false;
  // Larger than any gap in the scene, so the first frame replaces it.
  float closest = 1e9f;
  // 1500 frames of 0.02 s are 30 s. Pauses and resumes are counted on the change from one frame to
  // the next, so a long pause counts once.
  for (int frame = 0; frame < 1500; ++frame) {
    stepper.Step();
    const bool paused = behind.ai->isPaused;
    if (paused && !wasPaused) ++pauses;
    if (!paused && wasPaused) ++resumes;
    wasPaused = paused;
    closest = std::min(
        closest, ahead.figure->transform().position().z - behind.figure->transform().position().z);
    ASSERT_TRUE(ahead.walking()) << "nothing is in front of the one ahead";
  }
  EXPECT_GE(pauses, 2);
  EXPECT_GE(resumes, 2) << "each time at once, not 5 s later";
  // Two radii of 0.3 m would touch at a gap of 0.6 m, so 1 m leaves a margin.
  EXPECT_GT(closest, 1.0f) << "the capsules (0.3 m) never meet";
}

// The crossing sets its walkers going itself: one whose way is blocked stops again at once.
TEST_F(WalkerTest, AWalkerSetGoingWhileItsWayIsBlockedStopsAgain) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  // Halted before the first step, so the walker is still at z = 0 when it is set going. Two frames
  // of walking would bring it to 0.04 m, which the 0.1 m bound below allows.
  walker.follower->follow = false;
  walker.animator->SetBool("IsWalk", false);
  Settle();
  Put(car, walker.ahead());
  walker.follower->follow = true;
  walker.animator->SetBool("IsWalk", true);
  stepper.Step(2);
  EXPECT_FALSE(walker.walking());
  EXPECT_FALSE(walker.walkAnimation());
  EXPECT_LT(walker.figure->transform().position().z, 0.1f);
  Remove(car);
  stepper.StepFor(5.2);
  EXPECT_TRUE(walker.walking());
}

// The trigger may sit on the walker's own object; one with no walker above it does nothing.
TEST_F(WalkerTest, TheTriggerFindsItsWalkerOnItsOwnObjectAndIgnoresCarsWithoutOne) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  auto& own = walker.figure->AddComponent<engine::BoxCollider>();
  // This second trigger spans 5 to 7 m ahead, clear of the look-ahead box that ends at 3.5 m, so a
  // car put 6 m ahead is outside the look-ahead box.
  own.SetCenter({0.0f, 1.0f, 6.0f});
  own.SetSize({2.0f, 2.0f, 2.0f});
  own.SetIsTrigger(true);
  auto& ownTrigger = walker.figure->AddComponent<AIPlayerTrigger>();
  auto& lone = GameObject::Create("LoneTrigger");
  lone.transform().SetPosition({20.0f, 1.0f, 0.0f});
  auto& loneBody = lone.AddComponent<engine::Rigidbody>();
  loneBody.SetIsKinematic(true);
  loneBody.SetUseGravity(false);
  auto& loneBox = lone.AddComponent<engine::BoxCollider>();
  loneBox.SetSize({2.0f, 2.0f, 2.0f});
  loneBox.SetIsTrigger(true);
  auto& loneTrigger = lone.AddComponent<AIPlayerTrigger>();
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  Settle();
  EXPECT_EQ(ownTrigger.aiCharacter.get(), walker.ai);
  EXPECT_FALSE(loneTrigger.aiCharacter);

  Put(car, {20.0f, 1.0f, 0.0f});
  // Without a walker the car is not even counted, though it stands right in the trigger.
  EXPECT_EQ(loneTrigger.blockersInside(), 0u);
  EXPECT_TRUE(walker.walking());
  Put(car, walker.figure->transform().position() + Vector3{0.0f, 1.0f, 6.0f});
  EXPECT_TRUE(walker.ai->isPaused) << "through the trigger on its own object";
}

TEST_F(WalkerTest, AWalkerWithoutASplineFollowerNeitherPausesNorResumes) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f}, kWalkSpeed, false, true);
  GameObject& car = MakeBlocker(Kind::TrafficCar, "Traffic");
  Settle();
  // Forgets the SetBool made while building the walker, so the check at the end covers just what
  // happens from here on.
  walker.animator->ClearCalls();
  Put(car, walker.ahead());
  EXPECT_FALSE(walker.ai->isPaused);
  // Set by hand because such a walker does not pause by itself. Both the car's exit and the direct
  // call then have a paused state they must leave alone.
  walker.ai->isPaused = true;
  Remove(car);
  walker.ai->ResumeMovement();
  EXPECT_FALSE(walker.ai->resumeTween.valid());
  EXPECT_TRUE(walker.ai->isPaused) << "nothing to resume";
  EXPECT_TRUE(walker.animator->calls().empty()) << "the animation is left alone";
}

TEST_F(WalkerTest, AWalkerWithoutAnAnimatorPausesAndResumesAllTheSame) {
  // No animator here, so only the pause flag and the follower are checked.
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f}, kWalkSpeed, true, false);
  GameObject& car = MakeBlocker(Kind::TrafficCar, "Traffic");
  Settle();
  Put(car, walker.ahead());
  EXPECT_TRUE(walker.ai->isPaused);
  EXPECT_FALSE(walker.walking());
  Remove(car);
  EXPECT_TRUE(walker.walking());
}

TEST_F(WalkerTest, NothingChangesOnceTheLevelHasFailed) {
  // One walker for each state at the moment of failure: walking, blocked, and waiting out the
  // delay. They stand 10 m apart, far more than the 2 m width of a trigger, so a blocker affects
  // just one of them.
  Walker walking = MakeWalker("Walking", {0.0f, 0.0f, 0.0f});
  Walker stopped = MakeWalker("Stopped", {10.0f, 0.0f, 0.0f});
  Walker pending = MakeWalker("Pending", {20.0f, 0.0f, 0.0f});
  GameObject& traffic = MakeBlocker(Kind::TrafficCar, "Traffic");
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  GameObject& late = MakeBlocker(Kind::PlayerCar, "Late");
  Settle();
  Put(traffic, stopped.ahead());
  Put(car, pending.ahead());
  Remove(car);
  ASSERT_TRUE(pending.ai->resumeTween.IsActive());

  game->isFailed = true;
  Put(late, walking.ahead());
  EXPECT_FALSE(walking.ai->isPaused) << "a walker walking at the failure walks on";
  EXPECT_TRUE(walking.walking());
  Remove(traffic);
  // Carries the pending resume past its 5 s as well, so one check covers both the exit after the
  // failure and the delay begun before it.
  stepper.StepFor(6.0);
  EXPECT_TRUE(stopped.ai->isPaused) << "a paused one never resumes";
  EXPECT_FALSE(stopped.walking());
  EXPECT_TRUE(pending.ai->isPaused) << "not even through a resume pending at the failure";
  EXPECT_FALSE(pending.walking());
}

// Delayed calls run on real time, owned by the walker's object.
TEST_F(WalkerTest, TheDelayedResumeCountsRealTimeAndDiesWithTheWalker) {
  Walker walker = MakeWalker("Walker", {0.0f, 0.0f, 0.0f});
  Walker other = MakeWalker("Other", {10.0f, 0.0f, 0.0f});
  GameObject& car = MakeBlocker(Kind::PlayerCar, "Car");
  GameObject& second = MakeBlocker(Kind::PlayerCar, "Second");
  Settle();
  Put(car, walker.ahead());
  Put(second, other.ahead());
  Remove(car);
  Remove(second);
  // Game time stops only after both cars have left, so both resumes are already pending and just
  // their countdown is under test.
  engine::Time::SetTimeScale(0.0f);
  stepper.StepFor(2.0);
  ASSERT_TRUE(other.ai->resumeTween.IsActive());
  // The count covers all running tweens, so it holds only while nothing else in the scene starts
  // one.
  EXPECT_EQ(tween::ActiveCount(), 2);
  engine::Destroy(*other.figure);
  stepper.Step();
  EXPECT_EQ(tween::ActiveCount(), 1) << "the gone walker's resume went with it";
  // With the 2 s and the single frame before it, this passes 5 s since the car left. The figure
  // cannot move at time scale 0, so the check is on the follower's switch.
  stepper.StepFor(3.2);
  EXPECT_TRUE(walker.walking()) << "game time stood still, the resume did not";
  EXPECT_EQ(tween::ActiveCount(), 0);
  // The time scale is global and would otherwise stay at zero for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
