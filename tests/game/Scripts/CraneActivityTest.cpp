/*
 * Exercises a crane made of three cooperating components. The handle turns pointer drags into a
 * tilt, and the tilt into a heading for the crane top and a length for the line; the hook answers
 * trigger contacts and a button to pick up and drop wood; the activity holds what they share, such
 * as the top, the line, the lamp and the list of pieces. Tests either go through the pointer and
 * trigger handlers or write the handle's state directly, then advance frames of fixed length and
 * read the result.
 */
#include "game/Scripts/CraneActivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/PointerEventData.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CranePicker.h"
#include "packages/outline/Outline.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// The expected numbers below depend on this length: in one frame 50 degrees a second is 5 degrees,
// lowering at 2 units a second is 0.2 and drawing in at 4 is 0.4. Changing it means working out
// the frame counts again.
constexpr double kFrame = 0.1;
// Expected on the lamp while there is something to pick or a place to drop, and on the outline of
// the wood under the hook.
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
// Differs from both green and white, so a restored lamp can be told from one set to a plain
// default.
const engine::Color kLamp{1.0f, 0.9f, 0.6f, 1.0f};

float Yaw(const engine::Transform& t) {
  return t.eulerAngles().y;
}

// The crane with its hook, its handle, a load bed and four pieces of wood, as the crane level
// has them, without the gameplay scene around it.
class CraneActivityTest : public ::testing::Test {
 protected:
  // Wires all references before the single step at the end, because the first frame is when the
  // handle takes the top and the line from the activity and when the lamp's own colour is
  // remembered.
  void SetUp() override {
    activity = &GameObject::Create("CraneActivity").AddComponent<CraneActivity>();
    activity->craneRotate = &top.transform();
    activity->craneLazer = &line.transform();
    auto& bed = GameObject::Create("LoadBed");
    // Made a child of the bed on purpose: a dropped piece is given the marker's parent as its own,
    // which is how it ends up on the bed.
    drop = &GameObject::Create("DropWoodVFX", &bed.transform());
    drop->SetActive(false);
    activity->dropWoodVFX = drop;
    auto& lamp = GameObject::Create("SpotLight").AddComponent<engine::Light>();
    lamp.color = kLamp;
    activity->spotLight = &lamp;
    activity->vfxWood = &GameObject::Create("VfxWood");
    for (int i = 0; i < 4; ++i) activity->pickWoodPieces.emplace_back(&Wood(i));

    auto& hookObject = GameObject::Create("Hook");
    // The claws are created ahead of the store point so that they are children 0 and 1 of the
    // hook, the indices the tests read.
    GameObject::Create("ClawLeft", &hookObject.transform());
    GameObject::Create("ClawRight", &hookObject.transform());
    hook = &hookObject.AddComponent<CranePicker>();
    hook->storeParentPoint = &GameObject::Create("Store", &hookObject.transform()).transform();

    auto& handleObject = GameObject::Create("Handle");
    model = &GameObject::Create("HandleModel", &handleObject.transform()).transform();
    handle = &handleObject.AddComponent<CaraneControler>();
    handle->HandleRotate = model;
    handle->arrow = &GameObject::Create("HandleArrow", &handleObject.transform());
    handle->arrow->SetActive(false);

    areaObject = &GameObject::Create("DropArea");
    areaObject->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    areaObject->AddComponent<TagComponent>().Tag = Tag::Create(AllTags::WoodDrop);
    stepper.Step();
  }

  // Makes a piece that stays where it is put: kinematic, with a trigger capsule and its outline
  // off. Pieces stand 2 units apart along x, so the third is at x = 4.
  GameObject& Wood(int i) {
    auto& piece = GameObject::Create("Wood" + std::to_string(i + 1));
    piece.transform().SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 10.0f});
    piece.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& capsule = piece.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    // Only the first piece can be met at the start; the capsule of the next one is switched on
    // when the piece before it is dropped.
    capsule.SetEnabled(i == 0);
    piece.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::Wood);
    piece.AddComponent<outline::Outline>().SetEnabled(false);
    return piece;
  }

  // The index counts in the current list. After a drop has removed the first piece, 0 means the
  // one that followed it.
  engine::Collider& ColliderOf(int piece) {
    return *activity->pickWoodPieces[piece]->GetComponent<engine::CapsuleCollider>();
  }
  engine::Collider& Area() { return *areaObject->GetComponent<engine::BoxCollider>(); }

  // Goes through the handle's own event, so its refusal during a pick applies; Hold sets the state
  // directly and skips that check.
  void Press() {
    engine::PointerEventData data;
    handle->OnPointerDown(data);
  }
  void Release() {
    engine::PointerEventData data;
    handle->OnPointerUp(data);
  }
  // The length of the line is the y scale of its transform, and 1 means fully drawn in.
  float LineLength() const { return line.transform().localScale().y; }
  void SetLineLength(float y) { line.transform().SetLocalScale({1.0f, y, 1.0f}); }

  // Holds the handle at a tilt (no pointer movement, so the tilt stays).
  void Hold(Vector2 tilt) {
    handle->isDragging = true;
    handle->currentInput = tilt;
  }

  // Picks up the first piece and waits until the line is drawn in.
  void PickFirst() {
    // The contact has to come first, since the button does nothing without wood under the hook.
    hook->OnTriggerEnter(ColliderOf(0));
    hook->PushButton();
    // The reach down, the grip and the draw-in are over within 2.7 seconds, so this leaves a few
    // frames to spare.
    stepper.StepFor(3.1);
  }

  engine::testing::Stepper stepper{kFrame};
  // These two are made by member initializers, after the stepper declared above them and before
  // SetUp hands their transforms to the activity.
  GameObject& top = GameObject::Create("CraneTop");
  GameObject& line = GameObject::Create("CraneLine");
  CraneActivity* activity = nullptr;
  CranePicker* hook = nullptr;
  CaraneControler* handle = nullptr;
  engine::Transform* model = nullptr;
  GameObject* drop = nullptr;
  GameObject* areaObject = nullptr;
};

TEST_F(CraneActivityTest, TheHandleTiltsWithThePointerWithinItsLimitsAndSpringsBack) {
  EXPECT_EQ(handle->craneTop.get(), &top.transform()) << "taken from the activity";
  EXPECT_EQ(handle->laser.get(), &line.transform());
  Press();
  EXPECT_TRUE(handle->isDragging);
  engine::InputSimulator::Press(0, {500.0f, 500.0f});
  engine::InputSimulator::Move(0, {510.0f, 500.0f});  // "Mouse X" reads 1
  engine::InputSimulator::Move(0, {510.0f, 490.0f});  // "Mouse Y" reads -1
  // Both moves fall before the first of these frames. The other two frames see no movement and
  // must add nothing, so the tilt is 2 and not 6.
  stepper.Step(3);
  // The axes are crossed: sideways movement goes to currentInput.y and the model's z angle,
  // vertical movement with its sign turned round to currentInput.x and the model's x angle.
  EXPECT_NEAR(handle->currentInput.y, 2.0f, 1e-4f) << "2 degrees per unit";
  EXPECT_NEAR(handle->currentInput.x, 2.0f, 1e-4f) << "down the screen tilts forward";
  EXPECT_NEAR(model->localEulerAngles().z, 2.0f, 1e-3f);
  EXPECT_NEAR(model->localEulerAngles().x, 2.0f, 1e-3f);

  // 1000 pixels to the right read as 100 units, or 200 degrees before the clamp to 30.
  engine::InputSimulator::Move(0, {1510.0f, -1000.0f});
  stepper.Step();
  EXPECT_FLOAT_EQ(handle->currentInput.y, 30.0f) << "clamped however far the pointer goes";
  EXPECT_FLOAT_EQ(handle->currentInput.x, 30.0f);

  Release();
  EXPECT_FALSE(handle->isDragging);
  stepper.Step();
  EXPECT_NEAR(handle->currentInput.y, 15.0f, 1e-3f) << "half the way back at rate 5, 0.1 s";
  stepper.Step();
  EXPECT_NEAR(handle->currentInput.y, 7.5f, 1e-3f);
  stepper.StepFor(3.0);
  EXPECT_LT(handle->currentInput.sqrMagnitude(), 0.01f);
}

// A handle tilt and the compass heading it asks for, in degrees: 0 looks along +z and 90 along +x.
struct HeadingCase {
  const char* name;
  Vector2 tilt;
  float yaw;
};

void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << c.name;
}

class CraneHeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(CraneHeadingTest, TheTiltAsksForAHeadingAboutTheVerticalOnly) {
  const HeadingCase& c = GetParam();
  // The cases fit the angle atan2(-tilt.y, tilt.x): for {-10, -10} that is atan2(10, -10), or 135
  // degrees. That case is also tilted less than the others, as only the direction of the tilt
  // counts.
  const engine::Quaternion q = CaraneControler::HeadingFor(c.tilt);
  const Vector3 forward = q * Vector3::forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  // Compares the direction vector instead of an angle, so a heading of 0 that reads back as nearly
  // 360 cannot fail the test.
  const float expected = c.yaw * engine::Mathf::Deg2Rad;
  EXPECT_NEAR(forward.x, std::sin(expected), 1e-4f);
  EXPECT_NEAR(forward.z, std::cos(expected), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tilts, CraneHeadingTest,
                         ::testing::Values(HeadingCase{"Forward", {30.0f, 0.0f}, 0.0f},
                                           HeadingCase{"Left", {0.0f, 30.0f}, 270.0f},
                                           HeadingCase{"Right", {0.0f, -30.0f}, 90.0f},
                                           HeadingCase{"Back", {-30.0f, 0.0f}, 180.0f},
                                           HeadingCase{"BackRight", {-10.0f, -10.0f}, 135.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CraneAngleTest, TheAllZeroStartIsHalfATurnFromAnyHeading) {
  // The dot product of this value with any rotation is 0, and twice the arc cosine of 0 is 180
  // degrees. It is no valid rotation, only a start that counts as far from each heading.
  const engine::Quaternion zero{0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(CaraneControler::AngleBetween(CaraneControler::HeadingFor({1, 0}), zero), 180.0f);
  EXPECT_FLOAT_EQ(
      CaraneControler::AngleBetween(engine::Quaternion::identity(), engine::Quaternion::identity()),
      0.0f);
  EXPECT_NEAR(CaraneControler::AngleBetween(engine::Quaternion::identity(),
                                            engine::Quaternion::Euler(0, 90, 0)),
              90.0f, 1e-3f);
}

TEST_F(CraneActivityTest, TheTopTurnsAtFiftyDegreesASecondAndTheLineWaitsForTheHeading) {
  Hold({0.0f, -30.0f});  // heading 90
  stepper.Step();
  EXPECT_NEAR(Yaw(top.transform()), 5.0f, 1e-3f) << "the first drag turns at once";
  EXPECT_FALSE(handle->forceReset);
  EXPECT_FLOAT_EQ(LineLength(), 1.0f) << "no lowering while turning";
  // With the first frame this makes 17 frames of 5 degrees, or 85; the eighteenth arrives at 90.
  stepper.Step(16);
  EXPECT_NEAR(Yaw(top.transform()), 85.0f, 1e-3f);
  EXPECT_FALSE(handle->targetReached);
  stepper.Step();
  EXPECT_NEAR(Yaw(top.transform()), 90.0f, 1e-3f);
  EXPECT_TRUE(handle->targetReached);
  EXPECT_FLOAT_EQ(LineLength(), 1.0f) << "measured against the heading before this frame";
  // Five frames of 0.2 on top of the drawn-in length of 1.
  stepper.Step(5);
  EXPECT_NEAR(LineLength(), 2.0f, 1e-4f) << "2 units a second over a reached heading";
  // Ten seconds at this rate would add 20 units, so the line is stopped by its limit. A pick goes
  // further, down to 25.
  stepper.StepFor(10.0);
  EXPECT_FLOAT_EQ(LineLength(), 15.0f) << "never past what steering reaches";

  handle->isDragging = false;
  stepper.Step();
  EXPECT_FLOAT_EQ(LineLength(), 15.0f) << "a released handle leaves the line";
  EXPECT_NEAR(Yaw(top.transform()), 90.0f, 1e-3f);
}

TEST_F(CraneActivityTest, AReversalDrawsTheLineInBeforeTheTopTurns) {
  Hold({0.0f, -30.0f});
  // Twenty frames are more than the 18 the quarter turn needs. The line has begun to lower by
  // then, so its length is set to a known 3 afterwards.
  stepper.StepFor(2.0);
  SetLineLength(3.0f);
  Hold({0.0f, 30.0f});  // heading 270: half a turn away
  stepper.Step();
  EXPECT_TRUE(handle->forceReset);
  EXPECT_NEAR(LineLength(), 2.6f, 1e-4f) << "drawn in at 4 units a second";
  EXPECT_NEAR(Yaw(top.transform()), 90.0f, 1e-3f) << "the top waits";
  // Four more frames of 0.4 take 2.6 down to exactly 1. The top still has not moved, because the
  // turn waits for a frame that begins with the line drawn in.
  stepper.Step(4);
  EXPECT_FLOAT_EQ(LineLength(), 1.0f) << "never past 1";
  EXPECT_NEAR(Yaw(top.transform()), 90.0f, 1e-3f);
  stepper.Step();
  EXPECT_FALSE(handle->forceReset);
  // Half a turn is equally long both ways, so the test accepts 5 degrees in either direction.
  EXPECT_NEAR(std::fabs(Yaw(top.transform()) - 90.0f), 5.0f, 1e-3f) << "then it turns";
}

TEST_F(CraneActivityTest, BetweenTenAndNinetyDegreesTheLineNeitherLowersNorDrawsIn) {
  Hold({30.0f, 0.0f});  // heading 0
  stepper.StepFor(1.0);
  SetLineLength(3.0f);
  // The tangent of 45 degrees is 1, which makes both tilts 30 in size and the heading 45.
  Hold({30.0f, -30.0f * std::tan(45.0f * engine::Mathf::Deg2Rad)});  // heading 45
  // The remaining angle goes from 45 to 30 over these frames, inside the band throughout.
  stepper.Step(3);
  EXPECT_FLOAT_EQ(LineLength(), 3.0f);
  EXPECT_FALSE(handle->forceReset);
  EXPECT_NEAR(Yaw(top.transform()), 15.0f, 1e-3f);
}

TEST_F(CraneActivityTest, ALoadedHookIsNeverLoweredBySteering) {
  // A plain object without a tag is enough: what counts as a load is a child under the store
  // point.
  GameObject::Create("Carried", hook->storeParentPoint.get());
  Hold({30.0f, 0.0f});
  // The heading is 0 from the start, so an empty hook would have lowered the line during this
  // time.
  stepper.StepFor(3.0);
  EXPECT_TRUE(handle->targetReached);
  EXPECT_FLOAT_EQ(LineLength(), 1.0f);
}

TEST_F(CraneActivityTest, AStillHandleDoesNothingEvenInAForcedDrawIn) {
  Hold({0.0f, -30.0f});
  stepper.StepFor(2.0);
  SetLineLength(3.0f);
  Hold({0.0f, 30.0f});
  stepper.Step();
  ASSERT_TRUE(handle->forceReset);
  handle->isDragging = false;
  // Too small a tilt to count as steering. Had the draw-in gone on, three frames of 0.4 would have
  // left the line at 1.4.
  handle->currentInput = {0.05f, 0.05f};
  stepper.Step(3);
  EXPECT_NEAR(LineLength(), 2.6f, 1e-4f) << "paused until the handle is tilted again";
}

TEST_F(CraneActivityTest, TheHookSeesTheWoodUnderItAndTheDropAreaOnlyWhenLoaded) {
  auto& outline = *activity->pickWoodPieces[0]->GetComponent<outline::Outline>();
  // The trigger handlers are called directly throughout these hook tests, so no collider has to be
  // moved into contact.
  hook->OnTriggerEnter(Area());
  EXPECT_FALSE(hook->isDrop) << "an empty hook has nothing to drop";
  hook->OnTriggerEnter(ColliderOf(0));
  EXPECT_TRUE(hook->isWood);
  EXPECT_EQ(hook->currantWood.get(), &activity->pickWoodPieces[0]->transform());
  EXPECT_EQ(outline.outlineColor, kGreen);
  EXPECT_EQ(activity->spotLight->color, kGreen);
  hook->OnTriggerExit(ColliderOf(0));
  EXPECT_FALSE(hook->isWood);
  EXPECT_EQ(outline.outlineColor, engine::Color::white());
  EXPECT_EQ(activity->spotLight->color, kLamp) << "the colour read on the first frame";

  // pickSoundPlay doubles as the sign that a pick is under way, so its staying false shows that
  // none was started.
  hook->PushButton();
  EXPECT_FALSE(hook->pickSoundPlay) << "nothing under the hook: nothing happens";
  EXPECT_FLOAT_EQ(LineLength(), 1.0f);
}

TEST_F(CraneActivityTest, APickReachesDownTakesThePieceAndDrawsIn) {
  GameObject& piece = *activity->pickWoodPieces[0];
  hook->OnTriggerEnter(ColliderOf(0));
  hook->PushButton();
  EXPECT_TRUE(hook->pickSoundPlay);
  Press();
  EXPECT_FALSE(handle->isDragging) << "the handle is ignored during a pick";
  // Five frames take the line from 1 to 25; the piece is attached in the frame after that.
  stepper.StepFor(0.5);
  EXPECT_NEAR(LineLength(), 25.0f, 1e-3f);
  stepper.Step();
  EXPECT_EQ(piece.transform().parent(), hook->storeParentPoint.get());
  EXPECT_EQ(piece.transform().localPosition(), Vector3::zero());
  EXPECT_FALSE(hook->isWood);
  EXPECT_FALSE(piece.GetComponent<outline::Outline>()->enabled());
  stepper.StepFor(0.6);
  // The claws close by 45 degrees in opposite directions, and -45 reads back as 315.
  EXPECT_NEAR(hook->transform().GetChild(0)->localEulerAngles().z, 315.0f, 1e-2f);
  EXPECT_NEAR(hook->transform().GetChild(1)->localEulerAngles().z, 45.0f, 1e-2f);
  EXPECT_TRUE(hook->pickSoundPlay) << "until the line is drawn in";
  EXPECT_FALSE(drop->activeSelf());
  stepper.StepFor(1.5);
  EXPECT_FLOAT_EQ(LineLength(), 1.0f);
  EXPECT_FALSE(hook->pickSoundPlay);
  EXPECT_TRUE(drop->activeSelf()) << "the drop marker shows";
  EXPECT_TRUE(handle->arrow->activeSelf());
  // The carried piece is still in the list at this point; it leaves on the drop, not on the pick.
  EXPECT_TRUE(activity->vfxWood->activeSelf()) << "more than one piece is left";
}

TEST_F(CraneActivityTest, ADropLetsThePieceFallOntoTheBedForGood) {
  PickFirst();
  // Bound before the drop, because afterwards index 0 names the next piece.
  GameObject& piece = *activity->pickWoodPieces[0];
  hook->OnTriggerEnter(Area());
  EXPECT_TRUE(hook->isDrop);
  EXPECT_EQ(activity->spotLight->color, kGreen);
  // The new parent, the physics switches, the list and the lamp are checked with no frame in
  // between, so the drop has to do all of them within this call.
  hook->PushButton();
  EXPECT_EQ(piece.transform().parent(), drop->transform().parent()) << "on the load bed";
  // Being neither kinematic nor a trigger any more is what lets the piece fall and come to rest on
  // something.
  EXPECT_FALSE(piece.GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_FALSE(piece.GetComponent<engine::CapsuleCollider>()->isTrigger());
  EXPECT_EQ(hook->currantWood.get(), nullptr);
  EXPECT_EQ(activity->pickWoodPieces.size(), 3u);
  EXPECT_TRUE(ColliderOf(0).enabled()) << "the next piece can be picked";
  EXPECT_EQ(activity->spotLight->color, kLamp);
  // Removing the tag and opening the claws take some frames, unlike the changes checked above.
  stepper.StepFor(0.6);
  EXPECT_EQ(piece.GetComponent<TagComponent>(), nullptr) << "never taken for wood again";
  EXPECT_NEAR(hook->transform().GetChild(0)->localEulerAngles().z, 0.0f, 1e-2f);
  EXPECT_NEAR(hook->transform().GetChild(1)->localEulerAngles().z, 0.0f, 1e-2f);

  hook->OnTriggerExit(Area());
  EXPECT_FALSE(hook->isDrop);
  // The hook now has neither wood under it nor a load, so this press must not remove another
  // piece.
  hook->PushButton();
  EXPECT_EQ(activity->pickWoodPieces.size(), 3u) << "nothing carried: nothing happens";
}

}  // namespace
