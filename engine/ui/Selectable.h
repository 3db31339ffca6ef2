#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// A widget the player works by touch. It takes the press and the release (so they stop here on
// their way up the hierarchy) and does nothing with them while it is not interactable.
class Selectable : public Behaviour, public PointerHandler {
 public:
  Selectable() : Selectable(PointerEvent::Down | PointerEvent::Up) {}

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own flag, enabled and active, and no canvas group above forbids it.
  bool IsInteractable() const;
  // A finger is down on the widget.
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnDisable() override;

 protected:
  explicit Selectable(PointerEvent handled) : PointerHandler(handled) {}

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
