/*
 * Sets up the layers' names and collision pairs, then files scenes and vehicle templates under the
 * string names by which they are looked up. Scenes are handed over as builder functions, not
 * called here, while each vehicle template is obtained during registration itself. The level parts
 * follow through their own function.
 */
#include "content/Content.h"

#include <string>

#include "content/levels/LevelParts.h"
#include "content/levels/LevelScene.h"
#include "content/scenes/GamePlay.h"
#include "content/scenes/Splash.h"
#include "content/templates/Vehicles.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace content {

void RegisterAll() {
  engine::LayerMask::SetLayerName(kSceneryLayer, "Scenery");
  engine::LayerMask::SetLayerName(kCameraVolumeLayer, "CameraVolume");
  engine::LayerMask::SetLayerName(kCockpitLayer, "Cockpit");
  for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer) {
    // The flag is false only at layer 8, which keeps the camera volume meeting scenery; at other
    // layers, such as its own 9, it is true and the pair is ignored.
    engine::Physics::IgnoreLayerCollision(kCameraVolumeLayer, layer, layer != kSceneryLayer);
    engine::Physics::IgnoreLayerCollision(kCockpitLayer, layer);
  }
  engine::SceneManager::Register("Splash", BuildSplash);
  engine::SceneManager::Register("GamePlay", BuildGamePlay);
  // Numbers start at 1, giving "lvl1" to "lvl13". Each lambda copies its number, because the loop
  // variable is gone when the scene is built.
  for (int level = 1; level <= kMainLevels; ++level)
    engine::SceneManager::Register("lvl" + std::to_string(level),
                                   [level](engine::Scene) { BuildMainLevel(level); });
  for (int level = 1; level <= kChallengeLevels; ++level)
    engine::SceneManager::Register("timer_lvl" + std::to_string(level),
                                   [level](engine::Scene) { BuildChallengeLevel(level); });
  engine::Resources::Register("Vehicles/Car", CarTemplate());
  engine::Resources::Register("Vehicles/Jeep", JeepTemplate());
  engine::Resources::Register("Vehicles/ForkLift", ForkLiftTemplate());
  engine::Resources::Register("Vehicles/ZooCar", ZooCarTemplate());
  engine::Resources::Register("Vehicles/Ambulance", AmbulanceTemplate());
  engine::Resources::Register("Vehicles/FireTruck", FireTruckTemplate());
  engine::Resources::Register("Vehicles/PoliceCar", PoliceCarTemplate());
  engine::Resources::Register("Vehicles/QuadBike", QuadBikeTemplate());
  RegisterLevelParts();
}

}  // namespace content
