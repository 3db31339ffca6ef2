#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The fire-truck level's fire fight. Only the start that the fire-truck zone calls is here so
// far; it writes a console line until the activity comes.
class FireTruckActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<FireTruckActivity> Instance;

  // The fires still burning; the vehicle's water jet puts them out one by one.
  std::vector<engine::Ref<engine::GameObject>> fireVFX;
  // Carries the orbit that ends the fire fight.
  engine::Ref<engine::GameObject> activityCamera;
  engine::Ref<engine::GameObject> waterHandleDashBoard;

  void Awake() override;

  void FireTruckActivity_ON();
};
