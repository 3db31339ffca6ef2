#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/splines/SplineFollower.h"

// The fork-lift level's activity. Only the state the vehicle's trigger writes is here so far;
// the activity itself comes later.
class ForkLiftActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<ForkLiftActivity> Instance;

  // The fork is at the load.
  bool isTrigger_PickUp = false;
  bool isTrigger_Drop = false;
  // The load the fork is at.
  engine::Ref<engine::GameObject> getPicUPObject;
  // The fork touches the truck.
  bool hitTruck = false;
  engine::Ref<engine::GameObject> dropCamera;
  // The level-5 intro cut-scene's vehicles, and what its skip raises.
  engine::Ref<splines::SplineFollower> truck;
  engine::Ref<splines::SplineFollower> workerSpline;
  engine::Event<> skipCut_Scene;

  void Awake() override;
};
