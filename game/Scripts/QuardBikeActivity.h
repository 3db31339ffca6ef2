#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace tween {
class TweenComponent;
}  // namespace tween

// The quad-bike level's ending: the train zone parks the bike on the wagon, and the train
// carries it off while the level is won. Also lights the bike's pedal markers with the gear.
class QuardBikeActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<QuardBikeActivity> Instance;

  // The train's departure, played from its start at the ride.
  engine::Ref<tween::TweenComponent> train;
  // The bike's handlebar, turned by the cockpit with the on-screen wheel.
  engine::Ref<engine::GameObject> quardBike_Handle;
  std::shared_ptr<engine::Material> whiteMaterial;
  std::shared_ptr<engine::Material> redMaterial;
  engine::Ref<engine::MeshRenderer> rightPress;
  engine::Ref<engine::MeshRenderer> leftPress;
  // The orbit's circle if the level ends in a failure (the train ride keeps the camera still).
  float cameraRotation_Radious = 0.0f;
  float cameraRotation_Height = 0.0f;
  // The wagon that carries the bike.
  engine::Ref<engine::Transform> trainDuba;

  void Awake() override;
  void Start() override;

  void PlayTrain();
  // The pedal markers, from the camera's gear switch: the right one red going forward, the
  // left one red in reverse.
  void ForwardPressBTN();
  void BackwardPressBTN();

 private:
  void LightPedals(const std::shared_ptr<engine::Material>& right,
                   const std::shared_ptr<engine::Material>& left);
};
