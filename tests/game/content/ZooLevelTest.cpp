#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PhotoCapture.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/ZoneTrigger.h"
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
    ASSERT_TRUE(game && game->GetCar);
    ASSERT_TRUE(PhotoCapture::Instance);
  }

  PhotoCapture& Photo() const { return *PhotoCapture::Instance; }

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
    ASSERT_TRUE(at.z > 0 && at.x >= 0 && at.y >= 0 && at.x < 1080 && at.y < 1920) << name;
    const engine::Color32 seen(picture.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
    const engine::Color32 paint(body->GetComponent<engine::MeshRenderer>()->sharedMaterial->color);
    // Lit, not painted: the shade may change, the hue does not.
    EXPECT_EQ(seen.r >= seen.b, paint.r >= paint.b) << name;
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

}  // namespace
