/*
 * Tracks whether a widget is held down: only a left press while interactable sets the flag, and
 * release, disabling or loss of the own flag clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) pressed_ = false;
}

bool Selectable::IsInteractable() const {
  return interactable_ && !destroyed() && isActiveAndEnabled() &&
         CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  pressed_ = true;
}

// Does not ask IsInteractable, so a widget blocked during a press is still released.
void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  pressed_ = false;
}

void Selectable::OnDisable() {
  pressed_ = false;
}

}  // namespace engine
