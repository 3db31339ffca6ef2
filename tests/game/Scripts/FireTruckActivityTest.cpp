/*
 * Runs the fire fight activity with just an orbit camera, an activity camera and a dashboard
 * around it. The first frame copies the activity's radius and height to the orbit; starting the
 * fight switches the two objects on at once and leaves the hint for a later step.
 */
#include "game/Scripts/FireTruckActivity.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/CameraOrbit.h"

namespace {

using engine::GameObject;

// The activity on its own, without the gameplay scene or a vehicle around it.
class FireTruckActivityTest : public ::testing::Test {
 protected:
  // The fields are filled in before the first step because that frame reads them. The camera and
  // the dashboard start switched off, so a test can see the fight switch them on.
  void SetUp() override {
    engine::Debug::ClearLines();
    orbit = &GameObject::Create("CM vcam").AddComponent<CameraOrbit>();
    activity = &GameObject::Create("FireTruckActivity").AddComponent<FireTruckActivity>();
    activity->cameraRotation_Radious = 16.0f;
    activity->cameraRotation_Height = 8.0f;
    camera = &GameObject::Create("ActivityCamera");
    camera->SetActive(false);
    activity->activityCamera = camera;
    board = &GameObject::Create("WaterHandleDashBoard");
    board->SetActive(false);
    activity->waterHandleDashBoard = board;
    stepper.Step();
  }

  engine::testing::Stepper stepper{0.1};
  CameraOrbit* orbit = nullptr;
  FireTruckActivity* activity = nullptr;
  GameObject* camera = nullptr;
  GameObject* board = nullptr;
};

TEST_F(FireTruckActivityTest, TheFirstFrameTunesTheGameplayOrbit) {
  EXPECT_EQ(FireTruckActivity::Instance.get(), activity);
  EXPECT_FLOAT_EQ(orbit->radius, 16.0f);
  EXPECT_FLOAT_EQ(orbit->height, 8.0f);
}

// What the level lacks is warned about; the fight still comes up and nothing else happens.
TEST_F(FireTruckActivityTest, AFightWithoutTheGameplaySceneOnlyWarns) {
  activity->FireTruckActivity_ON();
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_TRUE(board->activeSelf());
  EXPECT_TRUE(engine::Debug::Contains("FireTruckActivity: no vehicle, so no water jet"));
  // The hint's step is delayed, so its warning can be expected only after this wait.
  stepper.StepFor(3.1);
  EXPECT_TRUE(engine::Debug::Contains("FireTruckActivity: no Tutorial for the fire fight's hint"));
}

TEST_F(FireTruckActivityTest, TheHintStepDiesWithTheActivity) {
  activity->FireTruckActivity_ON();
  // Destroyed right after the start, while the hint is still pending. The wait is the same as in
  // the test above, where the warning does appear, so its absence here shows that the step was
  // dropped. The activity pointer must not be used after this.
  engine::Destroy(&activity->gameObject());
  stepper.StepFor(3.1);
  EXPECT_FALSE(engine::Debug::Contains("FireTruckActivity: no Tutorial"));
}

}  // namespace
