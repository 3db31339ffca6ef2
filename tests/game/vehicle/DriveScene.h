#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vehicle/WheelController.h"
#include "tests/packages/vehicle/CarFixture.h"

// The part of "GamePlay" that driving needs: the HUD's wheel at the centre of a 1080 x 1920
// screen and the locator with its managers, which stay disabled so that only the calls made on
// them run. Vehicles come later, as in the game.
namespace drive_test {

inline constexpr engine::Vector2 kWheelCentre{540, 960};

struct DriveScene {
  engine::GameObject* wheelObject = nullptr;
  SteeringWheelC* wheel = nullptr;
  Refrence* refrence = nullptr;
  GameManager* gameManager = nullptr;
  UIManager* uiManager = nullptr;
  CameraHandle* cameraHandle = nullptr;
  // Hidden by the level start.
  engine::GameObject* menuPanel = nullptr;
};

inline DriveScene MakeDriveScene() {
  engine::PlayerPrefs::UseMemory();
  engine::Screen::SetResolution(1080, 1920);
  DriveScene scene;
  auto& locator = engine::GameObject::Create("Refrence");
  scene.refrence = &locator.AddComponent<Refrence>();
  scene.gameManager = &locator.AddComponent<GameManager>();
  scene.gameManager->SetEnabled(false);
  scene.uiManager = &locator.AddComponent<UIManager>();
  scene.uiManager->SetEnabled(false);
  scene.cameraHandle = &locator.AddComponent<CameraHandle>();
  scene.refrence->GameManager = scene.gameManager;
  scene.refrence->UIManager = scene.uiManager;
  scene.refrence->CameraHandle = scene.cameraHandle;
  scene.uiManager->GameManager = scene.gameManager;

  auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& menu = engine::GameObject::CreateWith<engine::RectTransform>("Menu", &canvas.transform());
  scene.menuPanel = &menu;
  scene.uiManager->menuPanel = static_cast<engine::RectTransform*>(&menu.transform());
  auto& wheelObject =
      engine::GameObject::CreateWith<engine::RectTransform>("Steering", &canvas.transform());
  static_cast<engine::RectTransform&>(wheelObject.transform()).SetSizeDelta({500, 500});
  wheelObject.AddComponent<engine::Image>();
  scene.wheelObject = &wheelObject;
  scene.wheel = &wheelObject.AddComponent<SteeringWheelC>();
  scene.wheel->isSteeringControl = true;
  return scene;
}

// A flat road, its top at y = 0.
inline engine::GameObject& MakeGround() {
  auto& ground = engine::GameObject::Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
  return ground;
}

struct TestCar {
  engine::GameObject* object = nullptr;
  engine::Rigidbody* body = nullptr;
  CarController* controller = nullptr;
  // Front left, front right, rear left, rear right.
  std::vector<vehicle::WheelController*> wheels;
};

// A 1200 kg car on four wheels with the editor's default wheel list: all powered, the front two
// steering, the rear two with the handbrake.
inline TestCar MakeCar(engine::Vector3 position = {0, 0, 0}) {
  TestCar car;
  auto& go = engine::GameObject::Create("Car");
  go.SetTag("Player");
  go.transform().SetPosition(position);
  car.object = &go;
  car.body = &go.AddComponent<engine::Rigidbody>();
  car.body->SetMass(1200.0f);
  car.wheels = car_test::AddShellAndWheels(go);
  car.controller = &go.AddComponent<CarController>();
  car.controller->centerOfMass = {0, 0.5f, 0};
  car.controller->Reset();
  return car;
}

}  // namespace drive_test
