/*
 * Passes one pointer's press, drags and release on to a separate component that implements
 * Draggable. SetListener checks and casts the component once, and each event then goes through
 * Target, which decides whether it can be delivered at that moment.
 */
#include "packages/touchaxis/DragListener.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/ui/PointerEventData.h"
#include "packages/touchaxis/Draggable.h"

namespace touchaxis {

DragListener::DragListener()
    : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Drag |
                     engine::PointerEvent::Up) {}

void DragListener::SetListener(engine::Component& listener) {
  // A refused component leaves the former listener in place.
  if (!dynamic_cast<Draggable*>(&listener)) {
    engine::Debug::LogWarning(
        "DragListener: '" + listener.name() + "' does not implement Draggable; listener not set",
        this);
    return;
  }
  listener_ = &listener;
  draggable_ = dynamic_cast<Draggable*>(&listener);
}

Draggable* DragListener::Target() const {
  engine::Component* c = listener_.get();
  // Tested anew at each event, so a listener disabled in the middle of a drag gets neither the
  // remaining drags nor the release while it stays disabled.
  if (!c || !c->awoken() || !c->isActiveAndEnabled()) return nullptr;
  // The handle still reaches the object that was cast, so the cast still holds.
  return draggable_;
}

void DragListener::OnPointerDown(engine::PointerEventData& data) {
  // A wheel turns with the finger's first pixel of movement.
  data.useDragThreshold = false;
  if (Draggable* target = Target()) target->OnPointerPress(data);
}

void DragListener::OnDrag(engine::PointerEventData& data) {
  if (Draggable* target = Target()) target->OnPointerDrag(data);
}

void DragListener::OnPointerUp(engine::PointerEventData& data) {
  if (Draggable* target = Target()) target->OnPointerRelease(data);
}

}  // namespace touchaxis
