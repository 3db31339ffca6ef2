#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"

class GameManager;

// The crane level's wood loading: the crane zone starts it, the last drop ends it with the wood
// truck as the level's vehicle.
class CraneActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<CraneActivity> Instance;

  engine::Ref<engine::Transform> craneRotate;
  // The hook line; its local y scale is its length (1 = drawn in).
  engine::Ref<engine::Transform> craneLazer;
  // Still to deliver; the first is the one whose capsule collider is on.
  std::vector<engine::Ref<engine::GameObject>> pickWoodPieces;
  engine::Ref<engine::GameObject> craneDashBoard;
  engine::Ref<engine::GameObject> craneActivityCamera;
  // Over the drop area; its parent is the load bed that takes the dropped pieces.
  engine::Ref<engine::GameObject> dropWoodVFX;
  engine::Ref<engine::Light> spotLight;
  engine::Color originalSpotLightColor;
  engine::Ref<engine::GameObject> vfxWood;
  // A part of the wood truck; its parent is the truck.
  engine::Ref<engine::Transform> woodVehicleBody;
  engine::Ref<::GameManager> GameManager;

  void Awake() override;
  void Start() override;

  void CraneActivityOn();
  void ActivityComplete();

  // Green while a pick or a drop is possible, else the colour it had at the start.
  void SetSpotLightGreen(bool green);
};
