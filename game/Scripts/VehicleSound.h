#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/PointerHandler.h"

class CarController;
class GetLevelReference;

// The running engine loop: started by a press on its HUD element, its loudness following the
// speed while held, faded out on letting go.
class VehicleSound : public engine::Behaviour, public engine::PointerHandler {
 public:
  VehicleSound();

  static inline engine::Ref<VehicleSound> Instance;

  engine::Ref<::GetLevelReference> getLevelReference;
  engine::Ref<CarController> carController;
  bool isEngineSoundPlaying = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  engine::Routine LevelReady();
  // The crane's drag sound plays on the running-engine source while its activity runs.
  bool CraneActivityOn() const;
};
