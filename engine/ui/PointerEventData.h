#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

// One pointer (a finger) as the event system sees it. The same object is handed to every
// callback of one press, from the press to the release, so a handler may keep settings on it
// (useDragThreshold) during OnPointerDown.
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  // Screen pixels, origin at the bottom left, y up.
  Vector2 position;
  Vector2 delta;  // movement of this frame
  Vector2 pressPosition;

  // The camera that sees the pressed widget: a camera-mode canvas's camera, else empty
  // (overlay canvases and 3-D hits through the world raycaster).
  Ref<Component> pressEventCamera;
  // The first object up from the hit that took the press (or the click when none took the
  // press); it gets the release. Empty between presses.
  Ref<GameObject> pointerPress;
  // The object hit by the press, before the search for a handler.
  Ref<GameObject> rawPointerPress;
  // The object that gets the drags of this press.
  Ref<GameObject> pointerDrag;
  // The object hit under the pointer at the last press, move or release.
  Ref<GameObject> pointerCurrentHit;

  int clickCount = 0;      // 1, 2, ... for presses on the same object within 0.3 s
  float clickTime = 0.0f;  // unscaled time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  // Cleared by a handler in OnPointerDown to have drags follow the finger from the first
  // pixel; otherwise a drag begins once the finger is EventSystem::dragThreshold() away.
  bool useDragThreshold = true;

  // Set by a handler that consumed the event; cleared before each delivery.
  bool used = false;
  void Use() { used = true; }
};

}  // namespace engine
