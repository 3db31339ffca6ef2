#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"
#include "packages/tween/Sequence.h"

// The 3-D push button in the cockpit: the siren of the police car or the fire truck, the
// crane on other vehicles. Pressed on its own collider.
class PushBTN : public engine::Behaviour, public engine::PointerHandler {
 public:
  PushBTN();

  // The button takes a press; cleared by a press until the finger is lifted.
  bool isPress = true;
  // Siren presses since the last start.
  int32_t counter = 0;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void ToggleSiren(const std::string& clip, float volume);
  // Down to `pressed` and back to `rest` along one local axis (0 x, 1 y, 2 z).
  void Move(int axis, float pressed, float rest);

  tween::Sequence motion_;
};
