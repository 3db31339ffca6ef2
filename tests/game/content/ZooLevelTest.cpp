/*
 * Plays the zoo level in the running game scene, from the pickup through the photo step to the
 * win, and checks scene objects, logged events and saved files on the way. The fixture starts the
 * level, then replaces real driving with placing the car on the level's targets, whose index order
 * is pickup, viewpoint, drop. Each helper steps the game until the expected state shows or a time
 * limit runs out, so the order of calls matters: driving has to start before a target is visited,
 * and the targets are visited in turn. Photos go to a temporary data directory that belongs to the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PhotoCapture.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/ZoneTrigger.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/content/LevelHarness.h"
#include "tests/sdk/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;

// The zoo level in the real "GamePlay".
class ZooLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = leveltest::StartLevel(stepper, {"lvl9", false, content::kZooLevel});
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the game,
    // its car and the photo object without checking them again.
    ASSERT_TRUE(game && game->GetCar);
    ASSERT_TRUE(PhotoCapture::Instance);
  }

  PhotoCapture& Photo() const { return *PhotoCapture::Instance; }

  // The level starts as the driver holds the wheel; then the car is moved by hand.
  void StartDriving() {
    // The touch stays down until the start event is logged, since holding the wheel is what starts
    // the level; releasing it earlier could end the wait without a start.
    engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_9_start_of"); }, 2.0));
    engine::InputSimulator::Release(0);
    stepper.Step(2);
    // A kinematic body is not moved by forces or gravity, so the car stays where DriveTo puts it
    // instead of rolling or falling off the marker.
    game->GetCar->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    stepper.StepFor(0.2);
  }

  // Puts the car on a target with the marker's position and rotation, then runs four frames so the
  // level can react to it. The target has to be active already, which also checks that the step
  // before it has unlocked it. A failed ASSERT leaves only this helper, not the test that called
  // it.
  void DriveTo(int target) {
    const auto& marker = GetLevelReference::Instance->target[static_cast<size_t>(target)];
    ASSERT_TRUE(marker && marker->gameObject().activeInHierarchy()) << "target " << target;
    game->GetCar->transform().SetPosition(marker->position());
    game->GetCar->transform().SetRotation(marker->rotation());
    stepper.Step(4);
  }

  // Boards the visitors and stops at the viewpoint until the photo panel is up.
  void OpenZooView() {
    StartDriving();
    DriveTo(0);
    ASSERT_TRUE(stepper.StepUntil([&] { return Driving(); }, 15.0)) << "the visitors board";
    DriveTo(1);
    ASSERT_TRUE(
        stepper.StepUntil([&] { return Photo().showPhoto_Panel->activeInHierarchy(); }, 3.0));
  }

  bool Driving() const { return game->GetCar->GetComponent<CarController>()->enabled(); }
  // False both for an object that is hidden and for one that Find does not return, so a misspelt
  // name would satisfy an EXPECT_FALSE; the names checked as hidden are worth pairing with a check
  // that they show at another time.
  bool Shown(const char* name) const {
    GameObject* object = GameObject::Find(name);
    return object && object->activeInHierarchy();
  }
  int Count(const std::string& event) const {
    int n = 0;
    // The comparison yields 0 or 1, which is added up. It matches whole names, so
    // "level_9_capture_next" does not count towards "level_9_capture".
    for (const auto& logged : gameplaytest::LoggedEvents()) n += logged == event;
    return n;
  }

  // Declared before the stepper and so destroyed after it: the directory outlives the game that
  // writes into it.
  sdk::testing::TempDataDir dataDir;
  engine::testing::Stepper stepper{1.0 / 60.0};
  GameManager* game = nullptr;
};

TEST_F(ZooLevelTest, ThePanelWaitsHiddenWithItsCameraOff) {
  const GetLevelReference& reference = *GetLevelReference::Instance;
  ASSERT_EQ(reference.target.size(), 3u);
  const ZoneType kinds[] = {ZoneType::Pickup, ZoneType::ZooActivity, ZoneType::Drop};
  for (size_t i = 0; i < 3; ++i) {
    auto* zone = reference.target[i]->gameObject().GetComponentInChildren<ZoneTrigger>(true);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->zoneType, kinds[i]) << "target " << i;
  }
  ASSERT_TRUE(PickAndDropActivity::Instance);
  EXPECT_TRUE(PickAndDropActivity::Instance->isZooLevel);
  EXPECT_FALSE(Photo().showPhoto_Panel->activeInHierarchy());
  ASSERT_TRUE(Photo().captureCamera);
  EXPECT_FALSE(Photo().captureCamera->enabled());
  EXPECT_NE(engine::Camera::main(), Photo().captureCamera.get());
  EXPECT_EQ(Photo().captureWidth, 1080);
  EXPECT_EQ(Photo().captureHeight, 1920);
  EXPECT_EQ(Photo().photoShow.size(), 3u);
  ASSERT_FALSE(Photo().hideControlUI_Zoo.empty());
  EXPECT_EQ(Photo().hideControlUI_Zoo[0]->name(), "RestartBTN");
}

// The buttons a player taps: the photo is of the zoo, and the save lands in the album.
TEST_F(ZooLevelTest, ThePhotoShowsTheAnimalsAndIsSavedToTheAlbum) {
  // The panel is opened by hand and the net is hidden by hand, because this test skips the drive
  // to the viewpoint, where the level does both itself.
  Photo().showPhoto_Panel->SetActive(true);
  if (GameObject* net = GameObject::Find("ZooJali")) net->SetActive(false);
  stepper.Step();
  ASSERT_TRUE(gameplaytest::TapWidget("CaptureBTN"));
  stepper.Step(3);
  ASSERT_NE(Photo().capturedPhoto, nullptr);
  EXPECT_TRUE(GameObject::Find("PhotoPopUp"));
  const engine::Texture2D& picture = *Photo().capturedPhoto;
  EXPECT_EQ(picture.width(), 1080);
  EXPECT_EQ(picture.height(), 1920);
  // Each animal's body is in the picture, in its own colour family.
  const engine::Camera& camera = *Photo().captureCamera;
  for (const char* name : {"GiraffeBody", "ElephantBody", "ZebraBody", "LionBody"}) {
    GameObject* body = GameObject::Find(name);
    ASSERT_NE(body, nullptr) << name;
    const Vector3 at = camera.WorldToScreenPoint(body->transform().position());
    // A positive z means the body is in front of the camera. The bounds are half open, 0 to 1079
    // across and 0 to 1919 up, so that the cast coordinates below are valid pixels of the picture.
    ASSERT_TRUE(at.z > 0 && at.x >= 0 && at.y >= 0 && at.x < 1080 && at.y < 1920) << name;
    const engine::Color32 seen(picture.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
    const engine::Color32 paint(body->GetComponent<engine::MeshRenderer>()->sharedMaterial->color);
    // Lit, not painted: the shade may change, the hue does not.
    EXPECT_EQ(seen.r >= seen.b, paint.r >= paint.b) << name;
    // Pure black would pass the colour comparison for any paint with at least as much red as blue,
    // since 0 >= 0 holds, so an unrendered picture has to be ruled out separately.
    EXPECT_NE(seen, engine::Color32(0, 0, 0, 255)) << name;
  }

  ASSERT_TRUE(gameplaytest::TapWidget("SaveBTN"));
  stepper.Step(2);
  EXPECT_EQ(Photo().SavedPhotoCount(), 1);
  const fs::path album = dataDir.path() / "MyPhotos";
  ASSERT_TRUE(fs::is_directory(album));
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(album)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("MyPhoto_") && name.ends_with(".png")) << name;
    ++pngs;
  }
  EXPECT_EQ(pngs, 1);
}

// The whole level as a player meets it: the visitors board, the zoo view opens at the
// viewpoint, a photo is taken and saved, the view closes 2 s later and the drop wins.
TEST_F(ZooLevelTest, PlayedThroughTheZooToTheWin) {
  StartDriving();
  // These are the figures sitting in the car, separate objects from Visitor1 and Visitor2 at the
  // roadside. Boarding shows as a swap: the roadside pair goes hidden and the seated pair becomes
  // active.
  const auto& seated = SetReferenceCarGameObject::Instance->vehicleCharacters;
  ASSERT_EQ(seated.size(), 2u);
  DriveTo(0);
  ASSERT_TRUE(stepper.StepUntil([&] { return Driving(); }, 15.0)) << "the visitors board";
  EXPECT_TRUE(gameplaytest::Logged("level_9_pickup"));
  EXPECT_FALSE(Shown("Visitor1") || Shown("Visitor2")) << "off the roadside";
  EXPECT_TRUE(seated[0]->activeSelf() && seated[1]->activeSelf());

  DriveTo(1);
  EXPECT_FALSE(Driving());
  ASSERT_TRUE(stepper.StepUntil([&] { return Photo().showPhoto_Panel->activeInHierarchy(); }, 3.0));
  EXPECT_TRUE(gameplaytest::Logged("level_9_viewpoint"));
  EXPECT_TRUE(engine::Input::multiTouchEnabled());
  EXPECT_FALSE(Shown("ZooJali"));
  EXPECT_FALSE(Shown("RestartBTN"));
  EXPECT_FALSE(seated[0]->activeSelf());
  stepper.Step();
  ASSERT_NE(vcam::VirtualCamera::Live(), nullptr);
  EXPECT_EQ(vcam::VirtualCamera::Live()->gameObject().name(), "VirtualZooCamera");
  // Kept from before the photo, so that the end of the step can be seen to advance the tutorial by
  // exactly one, whatever number it had reached.
  const int hint = Tutorial::Instance->dialougeCounter;

  ASSERT_TRUE(gameplaytest::TapWidget("CaptureBTN"));
  stepper.Step(3);
  EXPECT_TRUE(Shown("PhotoPopUp"));
  EXPECT_TRUE(Shown("PhotoShow1"));
  ASSERT_TRUE(gameplaytest::TapWidget("SaveBTN"));
  stepper.Step(2);
  EXPECT_EQ(Photo().SavedPhotoCount(), 1);
  EXPECT_FALSE(Photo().PhotoStepEnded());
  // The limit is the 2 s closing delay plus 0.1 s, or six frames, of margin. The check just above
  // shows that saving alone does not end the step at once.
  ASSERT_TRUE(stepper.StepUntil([&] { return Photo().PhotoStepEnded(); }, 2.1));
  EXPECT_FALSE(Photo().showPhoto_Panel->activeInHierarchy());
  EXPECT_FALSE(Shown("PhotoPopUp"));
  EXPECT_TRUE(Shown("ZooJali"));
  EXPECT_FALSE(Shown("ViewpointBarrier"));
  EXPECT_TRUE(Shown("RestartBTN"));
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_TRUE(seated[0]->activeSelf());
  EXPECT_TRUE(Driving());
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, hint + 1);
  // Three more seconds give a late or repeated ending time to appear; the event counts and the
  // tutorial counter must still stand at a single step.
  stepper.StepFor(3.0);
  EXPECT_EQ(Count("level_9_capture"), 1);
  EXPECT_EQ(Count("level_9_capture_next"), 1);
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, hint + 1);

  DriveTo(2);
  EXPECT_TRUE(game->isWin);
  EXPECT_TRUE(gameplaytest::Logged("level_9_win"));
  stepper.StepFor(1.2);
  EXPECT_TRUE(Shown("Visitor1")) << "the visitors get out at the gate";
  EXPECT_FALSE(seated[0]->activeSelf());
}

TEST_F(ZooLevelTest, TheSkipButtonEndsTheStepWithoutAPhoto) {
  OpenZooView();
  ASSERT_TRUE(gameplaytest::TapWidget("PhotoSkipBTN"));
  stepper.Step(2);
  EXPECT_TRUE(Photo().PhotoStepEnded());
  EXPECT_FALSE(Photo().showPhoto_Panel->activeInHierarchy());
  EXPECT_EQ(Photo().capturedPhoto, nullptr);
  // Skipping logs the same closing event as a saved photo, so the event alone does not tell that a
  // photo was taken; the null picture and the absent album folder do.
  EXPECT_EQ(Count("level_9_capture_next"), 1);
  EXPECT_FALSE(fs::exists(dataDir.path() / "MyPhotos"));
  ASSERT_TRUE(stepper.StepUntil([&] { return Driving(); }, 1.0));
  // The drop target must be open after a skip as well, otherwise the level could not be finished
  // without a photo.
  EXPECT_TRUE(GetLevelReference::Instance->target[2]->gameObject().activeInHierarchy());
}

}  // namespace
