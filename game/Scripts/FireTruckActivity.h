#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The fire-truck level's fire fight: the fire zone hands over to it, the activity camera takes
// the view and the player aims the truck's water jet with the handle on the water-handle
// dashboard. The fires going out and the win are the vehicle trigger's.
class FireTruckActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<FireTruckActivity> Instance;

  // The fires still burning; the vehicle's water jet puts them out one by one.
  std::vector<engine::Ref<engine::GameObject>> fireVFX;
  // Carries the orbit that ends the fire fight.
  engine::Ref<engine::GameObject> activityCamera;
  engine::Ref<engine::GameObject> waterHandleDashBoard;
  // The end orbit's size, written into the gameplay orbit on the first frame.
  float cameraRotation_Radious = 0.0f;
  float cameraRotation_Height = 0.0f;

  void Awake() override;
  void Start() override;

  void FireTruckActivity_ON();

 private:
  void HideCurrentTarget();
  void NextHint();
};
