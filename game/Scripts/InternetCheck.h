#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

// The popup that asks the player to go online on some levels: shown when the gameplay scene
// starts offline on such a level, and hidden once the device is online, found by a watch once
// a second or by the retry button.
class InternetCheck : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> popupPanel;
  // Shown for a while after a retry that found no connection.
  engine::Ref<engine::GameObject> connectingPanel;
  // The connection watch; empty while none runs.
  engine::RoutineHandle internetCheckCoroutine;

  void Start() override;

  void CheckInternet();
  // The popup's retry button.
  void Ok_Button();
  void StopInternetCoroutine();

 private:
  engine::Routine InternetWatch();
};
