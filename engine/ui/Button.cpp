/*
 * Raises onClick for a left-button click, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
