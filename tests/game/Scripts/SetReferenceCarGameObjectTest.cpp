/*
 * Checks the vehicle component that publishes itself as the current car, builds and hitches a
 * trailer, and plays tyre effects when the steering wheel is grabbed or released. Nothing happens
 * in these scenes until a Stepper advances frames, so each test builds its objects and sets the
 * component's fields first, then steps, then compares. The static Instance is the one piece of
 * state shared between vehicles. The trailer and the scene lookups belong to the first frame,
 * while the tyre effects follow the wheel from frame to frame.
 */
#include "game/Scripts/SetReferenceCarGameObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "tests/game/vehicle/DriveScene.h"

namespace {

using engine::GameObject;
using engine::InputSimulator;
using engine::Vector3;

class SetReferenceCarGameObjectTest : public ::testing::Test {
 protected:
  // Log lines outlive a test, so they are cleared here; otherwise a warning from an earlier test
  // could satisfy a Contains check.
  void SetUp() override { engine::Debug::ClearLines(); }
  void TearDown() override { engine::Screen::Reset(); }

  engine::testing::Stepper stepper{0.02};
};

// Adding the component is enough to claim Instance: the callers compare it right after this
// returns, before any frame has run.
GameObject& MakeVehicle(const char* name) {
  auto& go = GameObject::Create(name);
  go.AddComponent<SetReferenceCarGameObject>();
  return go;
}

TEST_F(SetReferenceCarGameObjectTest, TheVehicleEnabledLastIsTheInstance) {
  auto& first = MakeVehicle("First");
  auto* firstSheet = first.GetComponent<SetReferenceCarGameObject>();
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(), firstSheet);
  auto& second = MakeVehicle("Second");
  auto* secondSheet = second.GetComponent<SetReferenceCarGameObject>();
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(), secondSheet);

  // A zone takes the controls of the first and gives them back: it claims the field again.
  firstSheet->SetEnabled(false);
  // Only the component is switched here, while the second vehicle is switched below as a whole
  // object; both ways of enabling must claim Instance.
  firstSheet->SetEnabled(true);
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(), firstSheet);
  second.SetActive(false);
  second.SetActive(true);
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(), secondSheet);

  // Without the gameplay scene's locator the first frame warns and the tyres stay idle.
  stepper.Step(3);
  EXPECT_TRUE(engine::Debug::Contains("SetReferenceCarGameObject: no Refrence in the scene"));
  EXPECT_FALSE(secondSheet->tireMarksFlag);

  // The first vehicle is still alive and enabled at this point, yet Instance becomes empty and
  // does not fall back to it.
  engine::DestroyImmediate(&second);
  EXPECT_FALSE(SetReferenceCarGameObject::Instance) << "a destroyed vehicle is no longer current";
}

// One row of the trailer test: the switches to set, whether a trailer must appear, and where. Rows
// without a trailer leave position empty because the loop leaves them before reading it.
struct TrailerCase {
  const char* name;
  bool hinge;
  bool instantiateVehicle;
  bool woodTruck;
  bool trailer;
  Vector3 position;
};

TEST(SetReferenceCarGameObjectTrailerTest,
     AVehicleWithAHingeGetsItsTrailerJustBehindItOnItsFirstFrame) {
  const TrailerCase cases[] = {
      {"truck", true, true, false, true, {0, 2, -3}},
      {"wood truck", true, true, true, true, {0.02f, 0.75f, -3.1f}},
      {"hinge, trailer switched off", true, false, false, false, {}},
      {"no hinge", false, true, false, false, {}},
  };
  for (const TrailerCase& row : cases) {
    SCOPED_TRACE(row.name);
    engine::testing::Stepper stepper{0.02};  // a clean engine for each row
    int built = 0;
    auto& vehicle = GameObject::Create("Truck");
    auto& body = vehicle.AddComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity or by the joint, so the vehicle stays where it was
    // created and the expected trailer positions can be written as constants.
    body.SetIsKinematic(true);
    vehicle.AddComponent<engine::BoxCollider>();
    engine::HingeJoint* hinge = row.hinge ? &vehicle.AddComponent<engine::HingeJoint>() : nullptr;
    auto& sheet = vehicle.AddComponent<SetReferenceCarGameObject>();
    sheet.instantiateVehicle = row.instantiateVehicle;
    sheet.woodTruck = row.woodTruck;
    // The template counts its calls through a reference to built, which therefore has to outlive
    // every step of the row. It starts the trailer at (5, 5, 5) turned by 90 degrees, so the later
    // checks pass only if the component really moved and turned it.
    sheet.TruckTrailer = engine::Template("Trailer", [&built]() -> GameObject& {
      ++built;
      auto& trailer = GameObject::Create("Trailer");
      trailer.transform().SetPosition({5, 5, 5});
      trailer.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
      trailer.AddComponent<engine::BoxCollider>();
      // Without gravity the trailer keeps the height it was given; at 9.81 a single 0.02 s step
      // could already sink it by about 0.004, far more than the 1e-4 allowed below.
      trailer.AddComponent<engine::Rigidbody>().SetUseGravity(false);
      return trailer;
    });
    EXPECT_EQ(built, 0) << "nothing before the first frame";

    stepper.Step();
    ASSERT_EQ(built, row.trailer ? 1 : 0);
    if (!row.trailer) {
      EXPECT_FALSE(sheet.trailer);
      if (hinge) {
        EXPECT_EQ(hinge->connectedBody(), nullptr);
      }
      continue;
    }
    ASSERT_TRUE(sheet.trailer);
    const engine::Transform& placed = sheet.trailer->transform();
    EXPECT_NEAR((placed.position() - row.position).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(placed.rotation(), engine::Quaternion::identity()), 0.0f,
                1e-3f);
    EXPECT_EQ(hinge->connectedBody(), sheet.trailer->GetComponent<engine::Rigidbody>());
    // Ten more frames show that the joint holds and that the trailer is built on the first frame
    // only.
    stepper.Step(10);
    EXPECT_TRUE(hinge->connected());
    EXPECT_EQ(built, 1) << "one trailer per vehicle";
  }
}

// A tyre effect that leaves one particle each time it is played.
engine::ParticleSystem& MakeTireEffect(GameObject& vehicle, const char* name) {
  auto& go = GameObject::Create(name, &vehicle.transform());
  auto& effect = go.AddComponent<engine::ParticleSystem>();
  // One play emits for 0.02 s at 75 particles a second, which is 1.5 and so one whole particle.
  // Without looping it ends there, and the 100 s lifetime keeps old particles alive, so the
  // particle count equals the number of plays.
  effect.looping = false;
  effect.duration = 0.02f;
  effect.rateOverTime = 75.0f;
  effect.startLifetime = 100.0f;
  effect.startSpeed = 0.0f;
  // Stopping and clearing make the count start from zero, whatever the new component had already
  // begun to do.
  effect.Stop();
  effect.Clear();
  return effect;
}

TEST_F(SetReferenceCarGameObjectTest,
       TyreEffectsPlayOnceAtEachGrabAndReleaseInTheCamerasForwardGear) {
  const drive_test::DriveScene scene = drive_test::MakeDriveScene();
  auto& vehicle = GameObject::Create("Car");
  auto& sheet = vehicle.AddComponent<SetReferenceCarGameObject>();
  std::vector<engine::ParticleSystem*> effects{&MakeTireEffect(vehicle, "TyreL"),
                                               &MakeTireEffect(vehicle, "TyreR")};
  for (auto* e : effects) sheet.tireEffectOnBreak.emplace_back(e);
  sheet.tireEffectOnBreak.emplace_back();  // an empty slot is skipped
  const auto plays = [&] {
    std::vector<int> counts;
    for (auto* e : effects) counts.push_back(e->particleCount());
    return counts;
  };
  const auto hold = [&] {
    InputSimulator::Press(0, drive_test::kWheelCentre);
    stepper.Step(2);
  };
  // Ends the press that hold() began on the same pointer 0, so the two helpers are used in turn.
  const auto letGo = [&] {
    InputSimulator::Release(0);
    stepper.Step(2);
  };

  // The first step finds the wheel released: the car standing at the start plays them once.
  stepper.Step();
  EXPECT_EQ(sheet.SteeringWheelC.get(), scene.wheel);
  EXPECT_EQ(sheet.GameManager.get(), scene.gameManager);
  EXPECT_EQ(sheet.cameraHandle.get(), scene.cameraHandle);
  EXPECT_EQ(plays(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(sheet.tireMarksFlag);
  stepper.Step(5);
  EXPECT_EQ(plays(), (std::vector<int>{1, 1})) << "only changes play";

  // Each change adds one play to both effects: the start gave 1, the grab makes 2 and the release
  // 3. The flag is false while the wheel is held and true once it is free.
  hold();
  EXPECT_EQ(plays(), (std::vector<int>{2, 2}));
  EXPECT_FALSE(sheet.tireMarksFlag);
  letGo();
  EXPECT_EQ(plays(), (std::vector<int>{3, 3}));

  // In the camera's reverse gear the wheel is not followed ...
  scene.cameraHandle->ForwardGear = false;
  // The sequence ends held on purpose. The last state followed in forward gear was released, so
  // the next forward step sees one difference and plays once, from 3 to 4; ending released would
  // leave nothing to play.
  hold();
  letGo();
  hold();
  EXPECT_EQ(plays(), (std::vector<int>{3, 3}));
  // ... so the first forward step after a change plays them.
  scene.cameraHandle->ForwardGear = true;
  stepper.Step();
  EXPECT_EQ(plays(), (std::vector<int>{4, 4}));
  EXPECT_FALSE(sheet.tireMarksFlag);
}

}  // namespace
