/*
 * Builds a small gameplay world by hand and steps it in 0.05 s frames to check how the camera
 * handle sets the far clip, attaches to the vehicle, eases between level positions and swings the
 * look point on a gear switch. The fixture keeps pointers into that world; tests change it through
 * them and read results from the same objects. The automatic start waits for sceneLoaded, which
 * the tests raise themselves because the game manager is disabled. Tests that need a settled
 * camera call ReachFirstPosition before anything else.
 */
#include "game/Scripts/CameraHandle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/FollowOffset.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks each axis on its own, so a failure names the one that is off. The default tolerance
// covers float error only; the check made in the middle of an ease passes a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The gameplay camera's world: the locator with its game manager switched off (the test plays
// the level flow by hand), the virtual camera rig, the gear meshes and path targets, the
// dashboard with two shifters, a level reference with three camera positions and a vehicle at
// the origin with its look points and path points.
class CameraHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    engine::Debug::ClearLines();
    auto& root = GameObject::Create("Refrence");
    auto& locator = root.AddComponent<Refrence>();
    game = &root.AddComponent<GameManager>();
    // Disabled before the first step, so no level flow of its own competes with the sceneLoaded
    // value the tests set.
    game->SetEnabled(false);
    locator.GameManager = game;

    auto& rig = GameObject::Create("CM vcam");
    virtualCamera = &rig.AddComponent<vcam::VirtualCamera>();
    virtualCamera->lens.farClipPlane = 600.0f;
    body = &rig.AddComponent<vcam::FollowOffset>();
    // This offset differs from all three level positions below, so reaching one of them proves
    // that the camera really moved.
    body->followOffset = {0.0f, 4.0f, -10.0f};

    auto& dashBoardObject = GameObject::Create("DashBoard");
    dashBoard = &dashBoardObject.AddComponent<DashBoard>();
    for (int i = 0; i < 2; ++i) {
      auto& shifter = GameObject::Create("Shifter" + std::to_string(i));
      // The 30 degree yaw is there to be preserved: a gear switch may change only the shifter's x
      // angle, and a zero yaw could not show that.
      shifter.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
      dashBoard->shifters.emplace_back(&shifter);
    }

    auto& levelObject = GameObject::Create("LevelReference");
    level = &levelObject.AddComponent<GetLevelReference>();
    level->SetEnabled(false);
    level->cameraPositions = {{0.0f, 0.1f, -2.7f}, {0.0f, 1.5f, -7.0f}, {0.0f, 3.0f, -9.0f}};

    car = &GameObject::Create("Car");
    sheet = &car->AddComponent<SetReferenceCarGameObject>();
    sheet->cameraFrontLook = &Child("CameraFrontLook", {0.0f, 1.2f, 3.0f});
    sheet->cameraReverseLook = &Child("CameraReverseLook", {0.0f, 1.2f, -4.0f});
    // Starts exactly on the front look point, which matches the forward gear the handle begins in.
    game->lookAtProxy = &Child("LookAtProxy", {0.0f, 1.2f, 3.0f});
    game->frontPathPoint = &Child("FrontPathPoint", {0.0f, 0.0f, 6.0f});
    game->reversePathPoint = &Child("ReversePathPoint", {0.0f, 0.0f, -6.0f});
    game->GetCar = car;

    frontMesh = &GameObject::Create("FrontGearMesh");
    backMesh = &GameObject::Create("ReverseGearMesh");
    // Meshes and targets start in their forward-gear state, front shown and reverse hidden, so the
    // first gear switch has to swap both pairs.
    backMesh->SetActive(false);
    frontTarget = &GameObject::Create("FrontTarget");
    reverseTarget = &GameObject::Create("ReverseTarget");
    reverseTarget->SetActive(false);

    // The root is already active here. The far clip test adds its handle to an inactive object
    // instead, because it needs the camera assigned before the handle wakes.
    handle = &root.AddComponent<CameraHandle>();
    handle->virtualCamera = virtualCamera;
    handle->frontMesh = frontMesh;
    handle->backMesh = backMesh;
    handle->frontTarget = &frontTarget->transform();
    handle->reverseTarget = &reverseTarget->transform();
    locator.CameraHandle = handle;
  }

  // Parents the point to the car, so it moves and turns with the vehicle. The car must exist
  // before the first call.
  engine::Transform& Child(const std::string& name, Vector3 local) {
    auto& object = GameObject::Create(name, &car->transform());
    object.transform().SetLocalPosition(local);
    return object.transform();
  }

  // The level is in place and the camera has reached its first position.
  void ReachFirstPosition() {
    game->sceneLoaded = true;
    // Covers the one-second wait after the flag and the ease that follows it, with a little to
    // spare.
    stepper.StepFor(2.1);
  }

  engine::testing::Stepper stepper{0.05};
  GameManager* game = nullptr;
  vcam::VirtualCamera* virtualCamera = nullptr;
  vcam::FollowOffset* body = nullptr;
  DashBoard* dashBoard = nullptr;
  GetLevelReference* level = nullptr;
  GameObject* car = nullptr;
  SetReferenceCarGameObject* sheet = nullptr;
  GameObject* frontMesh = nullptr;
  GameObject* backMesh = nullptr;
  GameObject* frontTarget = nullptr;
  GameObject* reverseTarget = nullptr;
  CameraHandle* handle = nullptr;
};

struct ClipCase {
  int memory;
  float farClip;
};

// The rows stand on both sides of each threshold: 3499 MB still gives 90 while 3500 gives 150, and
// 4499 gives 150 while 4500 gives 600.
TEST(CameraHandleClipTest, TheFarClipFollowsTheDevicesMemory) {
  const ClipCase cases[] = {{2000, 90.0f},  {3000, 90.0f},  {3499, 90.0f},  {3500, 150.0f},
                            {4000, 150.0f}, {4499, 150.0f}, {4500, 600.0f}, {6000, 600.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " MB");
    engine::testing::Stepper stepper;
    // Must come before the holder is activated. No frame is stepped in this test, so the clip has
    // to be chosen during activation, from the size reported at that moment.
    engine::SystemInfo::SetSystemMemorySize(c.memory);
    auto& rig = GameObject::Create("CM vcam");
    auto& virtualCamera = rig.AddComponent<vcam::VirtualCamera>();
    virtualCamera.lens.farClipPlane = 600.0f;
    auto& holder = GameObject::Create("Holder");
    holder.SetActive(false);
    auto& handle = holder.AddComponent<CameraHandle>();
    handle.virtualCamera = &virtualCamera;
    holder.SetActive(true);  // created now, with its scene fields in place
    EXPECT_EQ(virtualCamera.lens.farClipPlane, c.farClip);
  }
  // The memory size is static state; without the reset, later tests would still see the last row's
  // 6000 MB.
  engine::SystemInfo::Reset();
}

TEST_F(CameraHandleTest, OneSecondAfterTheLevelIsReadyTheCameraAttachesAndEasesToItsFirstPosition) {
  // Longer than the one-second delay, so a delay wrongly counted from the scene's start would show
  // up here.
  stepper.StepFor(3.0);
  EXPECT_FALSE(virtualCamera->follow) << "nothing happens before the level is ready";
  ExpectNear(body->followOffset, {0.0f, 4.0f, -10.0f});

  game->sceneLoaded = true;
  stepper.Step();
  EXPECT_EQ(handle->GameManager.get(), game);
  EXPECT_EQ(handle->DashBoard.get(), dashBoard);
  EXPECT_EQ(handle->followOffset.get(), body);
  // Counted from the flag, the single step and this 0.9 s make 0.95 s, just short of the delay.
  // The next 0.15 s brings it to 1.1 s, when the camera must be attached.
  stepper.StepFor(0.9);
  EXPECT_FALSE(virtualCamera->follow);
  stepper.StepFor(0.15);
  EXPECT_EQ(virtualCamera->follow.get(), game->lookAtProxy.get());
  EXPECT_EQ(virtualCamera->lookAt.get(), game->lookAtProxy.get());
  stepper.StepFor(0.4);
  EXPECT_NE(body->followOffset, level->cameraPositions[0]) << "still on its way";
  stepper.StepFor(0.7);
  // Compared exactly, since the ease has to finish on the listed position and not merely near it.
  EXPECT_EQ(body->followOffset, level->cameraPositions[0]);
}

TEST_F(CameraHandleTest, ThePathTargetsFollowTheVehiclesPathPointsOnceTheLevelIsReady) {
  car->transform().SetPositionAndRotation({3.0f, 0.0f, 2.0f},
                                          engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  stepper.Step(2);
  EXPECT_EQ(frontTarget->transform().position(), Vector3::zero());
  game->sceneLoaded = true;
  stepper.Step(2);
  // At 90 degrees of yaw the car's local z axis points along world x. The front point, 6 ahead of
  // a car at (3, 0, 2), lands at (9, 0, 2), and the reverse point at (-3, 0, 2). The reverse
  // target is hidden but is moved all the same.
  ExpectNear(frontTarget->transform().position(), {9.0f, 0.0f, 2.0f});
  ExpectNear(reverseTarget->transform().position(), {-3.0f, 0.0f, 2.0f});
  EXPECT_NEAR(frontTarget->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CameraHandleTest, EachPositionChangeEasesToTheNextOffsetAndPastTheLastTheCameraStays) {
  ReachFirstPosition();
  handle->CameraPosChange();
  EXPECT_EQ(level->cameraPositionCounter, 1);
  EXPECT_TRUE(tween::IsTweening("CameraOffsetTween"));
  // The offset runs from (0, 0.1, -2.7) to (0, 1.5, -7.0), so its midpoint has y 0.8 and z -4.85.
  stepper.StepFor(1.5);
  // Half-way through the 3 s in-out ease, half-way there.
  ExpectNear(body->followOffset, {0.0f, 0.8f, -4.85f}, 0.1f);
  stepper.StepFor(1.6);
  EXPECT_EQ(body->followOffset, level->cameraPositions[1]);

  handle->CameraPosChange();
  stepper.StepFor(3.1);
  EXPECT_EQ(level->cameraPositionCounter, 2);
  EXPECT_EQ(body->followOffset, level->cameraPositions[2]);

  // Cleared so that the warning checked below can only come from the two calls that follow.
  engine::Debug::ClearLines();
  handle->CameraPosChange();
  handle->CameraPosChange();
  EXPECT_EQ(level->cameraPositionCounter, 2) << "the counter never leaves the list";
  EXPECT_TRUE(engine::Debug::Contains("no camera position 3"));
  stepper.StepFor(1.0);
  EXPECT_EQ(body->followOffset, level->cameraPositions[2]);
}

TEST_F(CameraHandleTest, MoveNormalCutsARunningChangeShortAndReturnsToTheFirstPositionIn21s) {
  ReachFirstPosition();
  handle->CameraPosChange();
  stepper.StepFor(1.0);
  const float x = body->followOffset.x;
  // Jumps at once to y 20 and z -40, keeps the current x, and eases from there to the first
  // position.
  handle->CameraMoveNormal();
  ExpectNear(body->followOffset, {x, 20.0f, -40.0f});
  EXPECT_EQ(level->cameraPositionCounter, 1) << "the counter stays";
  stepper.StepFor(1.0);
  // A change left running would have pulled it down to its own 1.5 m by now.
  EXPECT_GT(body->followOffset.y, 5.0f) << "the change was stopped";
  // This makes 1.95 s since the jump, when the ease is still running; the last 0.2 s takes it to
  // 2.15 s, past its end.
  stepper.StepFor(0.95);
  EXPECT_NE(body->followOffset, level->cameraPositions[0]);
  stepper.StepFor(0.2);
  EXPECT_EQ(body->followOffset, level->cameraPositions[0]);
}

TEST_F(CameraHandleTest, WithoutAFollowOffsetOrLevelThePositionCallsOnlyWarn) {
  // The zones' counter moves on even when the camera cannot.
  handle->virtualCamera.reset();
  handle->CameraPosChange();
  EXPECT_EQ(level->cameraPositionCounter, 1);
  EXPECT_TRUE(engine::Debug::Contains("no follow offset"));
  handle->CameraMoveNormal();
  engine::DestroyImmediate(level->gameObject());
  handle->CameraPosChange();
  EXPECT_TRUE(engine::Debug::Contains("no GetLevelReference"));
  // Stepping on shows that the refused calls left nothing behind that fails in later frames.
  stepper.Step(2);
}

TEST_F(CameraHandleTest, TwoGearSwitchesSwingTheLookPointAndShifterThereAndBack) {
  ReachFirstPosition();
  engine::Transform& proxy = *game->lookAtProxy;
  engine::Transform& shifter = dashBoard->shifters[0]->transform();

  // Gear flag, meshes, targets and shifter change within the call; only the look point takes time,
  // about a second, to swing over.
  handle->VirtualCamera();
  EXPECT_FALSE(handle->ForwardGear);
  EXPECT_FALSE(frontMesh->activeSelf());
  EXPECT_TRUE(backMesh->activeSelf());
  EXPECT_FALSE(frontTarget->activeSelf());
  EXPECT_TRUE(reverseTarget->activeSelf());
  // Euler angles may read back as 290 instead of -70. DeltaAngle treats the two as equal, which a
  // plain comparison would not.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(shifter.localEulerAngles().x, -70.0f), 0.0f, 1e-2f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(shifter.localEulerAngles().y, 30.0f), 0.0f, 1e-2f);
  stepper.StepFor(1.05);
  ExpectNear(proxy.position(), sheet->cameraReverseLook->position());

  handle->VirtualCamera();
  EXPECT_TRUE(handle->ForwardGear);
  EXPECT_TRUE(frontMesh->activeSelf());
  EXPECT_FALSE(backMesh->activeSelf());
  EXPECT_TRUE(frontTarget->activeSelf());
  EXPECT_FALSE(reverseTarget->activeSelf());
  EXPECT_NEAR(engine::Mathf::DeltaAngle(shifter.localEulerAngles().x, 0.0f), 0.0f, 1e-2f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(shifter.localEulerAngles().y, 30.0f), 0.0f, 1e-2f);
  stepper.StepFor(1.05);
  ExpectNear(proxy.position(), sheet->cameraFrontLook->position());
}

TEST_F(CameraHandleTest, TheQuadBikeKeepsItsShifterAndAMissingLookPointOnlyWarns) {
  sheet->is_QuardBikeActivity = true;
  sheet->cameraReverseLook.reset();
  engine::Transform& shifter = dashBoard->shifters[0]->transform();
  const engine::Quaternion before = shifter.localRotation();
  const Vector3 proxy = game->lookAtProxy->position();

  handle->VirtualCamera();
  EXPECT_FALSE(handle->ForwardGear);
  EXPECT_EQ(shifter.localRotation(), before);
  EXPECT_TRUE(engine::Debug::Contains("no look point"));
  // Longer than a normal swing, so a proxy that is still in place was never set moving.
  stepper.StepFor(1.1);
  EXPECT_EQ(game->lookAtProxy->position(), proxy);
}

}  // namespace
