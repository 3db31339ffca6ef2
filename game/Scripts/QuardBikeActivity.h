#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The quad-bike level's train ride. Only what the train zone uses is here so far; the ride
// writes a console line until the activity comes.
class QuardBikeActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<QuardBikeActivity> Instance;

  // The wagon that carries the bike.
  engine::Ref<engine::Transform> trainDuba;
  // The bike's handlebar, turned by the cockpit with the on-screen wheel.
  engine::Ref<engine::GameObject> quardBike_Handle;

  void Awake() override;

  void PlayTrain();
  // The handlebar's gear lights, from the camera's gear switch.
  void ForwardPressBTN();
  void BackwardPressBTN();
};
