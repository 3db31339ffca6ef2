#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/Scripts/ZoneType.h"

namespace engine {
class Collider;
}  // namespace engine

// An objective zone: a trigger volume under its visible marker. Once enough of the vehicle is
// inside, it fires once and acts by its type. It polls its overlap once a frame instead of
// waiting for contacts, so a car that creeps in slowly still counts.
class ZoneTrigger : public engine::Behaviour {
 public:
  // The first zone of the level scene.
  static inline engine::Ref<ZoneTrigger> Instance;

  ZoneType zoneType = ZoneType::Win;
  engine::Ref<engine::Collider> carCollider;
  // The share of the vehicle's box that must lie inside the zone, 0 to 1.
  float triggerPersantage = 0.7f;
  engine::Ref<engine::Collider> zoneCollider;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // The action of the zone's type; runs once, however often it is asked.
  void HandleZoneAction();
  bool IsTarget70PercentInside() const;
  // Takes the player's controls away (the zebra crossing uses it too).
  void DeactiveControler();
  // The fork-lift load was reached: this zone's marker goes.
  void ForkLiftTriggerBox();
  // The marker shrinks away and is hidden.
  void DeActiveVFX();

 private:
  engine::Routine Watch(bool fromNextFrame);
  void BeginWatching(bool fromNextFrame);
  void ZoneOff();
  void NextTarget(bool showMarker);
  void BoardTrain();
  void StopCar();

  bool started_ = false;
  bool fired_ = false;
  engine::RoutineHandle watch_;
};
