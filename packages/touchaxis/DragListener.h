#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace touchaxis {

class Draggable;

// Put on a UI graphic (or a collider's object): forwards the press, every drag and the release
// of the finger that pressed it to its listener. Drags follow the finger from the first pixel
// (no drag threshold). Nothing is forwarded while the listener is disabled or gone.
class DragListener : public engine::Behaviour, public engine::PointerHandler {
 public:
  DragListener();

  // The listener must be a component that implements Draggable; others are refused with a
  // warning.
  void SetListener(engine::Component& listener);
  const engine::Ref<engine::Component>& listener() const { return listener_; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  Draggable* Target() const;

  engine::Ref<engine::Component> listener_;
  Draggable* draggable_ = nullptr;  // the listener as a Draggable, used only while it is alive
};

}  // namespace touchaxis
