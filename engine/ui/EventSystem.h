#pragma once

#include <functional>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;
class Graphic;

// Turns the touches of each frame into pointer events, in the input phase right after the
// touches are read.
//
// A press goes to the topmost thing under the finger: the UI first (the last-drawn graphic that
// is a raycast target, enabled, active and not under a canvas group that lets touches through),
// else the 3-D object the world raycaster finds. The receiver is the first object from the hit
// up the parent chain with an enabled, awoken component that handles the event (see
// PointerHandler); every such component on that object gets it. A hit with no receiver takes
// the press all the same: a blocking overlay stops the touch.
//
// The release, the drags and the end of the drag go to the objects that took the press, even
// when the finger has left them, but not while they are hidden or destroyed. A click is a press
// and a release on the same object. A drag begins once the finger is dragThreshold() pixels
// from where it went down (at once when a press handler cleared useDragThreshold); a drag that
// begins on another object than the pressed one releases the press without a click.
class EventSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;  // pixels

  // The seam for 3-D objects: the object whose collider the camera's ray through this screen
  // point hits first, or null. Kept across engine resets; set it once.
  using WorldRaycaster = std::function<GameObject*(Vector2 screenPosition)>;
  static void SetWorldRaycaster(WorldRaycaster raycaster);

  static float dragThreshold();
  // Negative thresholds are refused with a warning.
  static void SetDragThreshold(float pixels);

  // The topmost UI graphic under the point, or null.
  static Graphic* RaycastUI(Vector2 screenPoint);
  // The object a press at this point lands on: the UI first, then the world; null for none.
  static GameObject* Raycast(Vector2 screenPoint);
  // The first object from `from` up the parent chain that handles the event, or null.
  static GameObject* FindHandler(GameObject* from, PointerEvent event);

  // Installs the pointer step (after the input step) and its reset.
  static void EnsureInstalled();
};

}  // namespace engine
