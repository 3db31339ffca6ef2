#pragma once

#include <cstddef>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// Feeds the touch screen and the axes: tests script it, a window would feed it the same way.
// Finger actions are queued and take effect in the input phase of the next frame, one action
// per finger per frame (a press, a move and a release queued together span three frames);
// different fingers act in the same frame. Points are screen pixels, origin bottom left, y up.
class InputSimulator {
 public:
  static void Press(int fingerId, Vector2 screenPoint);
  static void Move(int fingerId, Vector2 screenPoint);
  static void Release(int fingerId, Vector2 screenPoint);
  // Releases where the finger is.
  static void Release(int fingerId);
  // The system took the touch away: a release that clicks nothing.
  static void Cancel(int fingerId);

  // Press, then release at the same point in the next frame.
  static void Tap(int fingerId, Vector2 screenPoint);
  // Press at `from`, `moves` even steps to `to` (one per frame), release at `to`.
  static void Drag(int fingerId, Vector2 from, Vector2 to, int moves);

  // The keyboard stand-in: "Horizontal", "Vertical" or any other named axis holds this value,
  // in [-1, 1], from now until set again. "Mouse X" and "Mouse Y" come from the fingers only.
  static void SetAxis(const std::string& name, float value);

  // Finger actions still waiting for their frame.
  static size_t pendingCount();
};

}  // namespace engine
