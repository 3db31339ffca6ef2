#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a press and a release on the button (a click) raise onClick, while it is
// interactable.
class Button : public Selectable {
 public:
  Button() : Selectable(PointerEvent::Down | PointerEvent::Up | PointerEvent::Click) {}

  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
