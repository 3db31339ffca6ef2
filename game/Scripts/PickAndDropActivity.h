#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The passenger pickup and drop, the zoo view and the zebra crossing of a level. Only what the
// objective zones call is here so far; each step writes a console line until the steps come.
class PickAndDropActivity : public engine::Behaviour {
 public:
  static inline engine::Ref<PickAndDropActivity> Instance;

  bool isZooLevel = false;

  void Awake() override;

  void Pick_Passengers();
  void ZooActivity();
  // Called by the photo panel when the photo step ends.
  void ZooPicComplete();
  // `target` is the drop zone's object.
  void Drop_Passengers(engine::GameObject& target);
  void ZebraCrossingTrigger();
};
