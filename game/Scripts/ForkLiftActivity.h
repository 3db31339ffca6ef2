#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/TweenComponent.h"

// The fork-lift level: starts the level after the intro cut-scene and puts the load on the fork
// when the Up button lifts it. The vehicle's trigger writes the pick, drop and truck flags.
class ForkLiftActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<ForkLiftActivity> Instance;

  // The fork is at the load.
  bool isTrigger_PickUp = false;
  bool isTrigger_Drop = false;
  // The load the fork is at.
  engine::Ref<engine::GameObject> getPicUPObject;
  // Shown once the load rides on the fork; `stopCollider` is hidden then.
  engine::Ref<engine::GameObject> truckCollider;
  engine::Ref<engine::GameObject> stopCollider;
  // The fork touches the truck; blocks a Down tap.
  bool hitTruck = false;
  // The intro cut-scene's vehicles, and what its skip raises.
  engine::Ref<splines::SplineFollower> truck;
  engine::Ref<splines::SplineFollower> workerSpline;
  engine::Event<> skipCut_Scene;
  // The dashboard's entry animation.
  engine::Ref<tween::TweenComponent> dashBoard;
  float cameraOrbit_Radius = 11.0f;
  float cameraOrbit_Height = 14.0f;
  engine::Ref<engine::GameObject> cameraCollider;
  engine::Ref<engine::GameObject> dropCamera;
  // The pickup's target and camera step is still to come.
  bool handleClick = true;

  void Awake() override;
  void Start() override;

  // The load goes onto the fork.
  void TriggerDone();
  void SkipCutScene();

 private:
  void EndCutScene();
  void AdvanceTarget();
};
