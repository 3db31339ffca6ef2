#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// The touch screen and the named axes as of this frame. The state changes once a frame, in the
// input phase (before Update), from what the InputSimulator queued; the mouse follows the
// fingers as on a phone.
//
// Axes: "Mouse X" and "Mouse Y" are the primary finger's movement this frame in pixels times
// kMouseAxisPerPixel (a 10-pixel drag reads 1), 0 in a frame without movement; "Horizontal",
// "Vertical" and any other name read the value the simulator set (the keyboard stand-in, no
// ramp: GetAxis and GetAxisRaw agree). An unknown name reads 0 with one warning.
class Input {
 public:
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // The delivered touches, in the order their fingers went down.
  static int touchCount();
  // A default touch (finger -1, canceled) with a warning for an index past the end.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Off: at most one touch is delivered, the first finger down; other fingers are ignored
  // until they lift. Switching it off while several fingers are down cancels all but the first.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // The primary (earliest) finger's position; kept after it lifts.
  static Vector2 mousePosition();
  // Button 0 is held while a finger is down; other buttons are never pressed.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  // Installs the input phase; the simulator and the event system call it.
  static void EnsureInstalled();

 private:
  friend class InputSimulator;
  enum class Action { Press, Move, Release, Cancel };
  struct State;
  static State& state();
  static void Enqueue(Action action, int fingerId, std::optional<Vector2> position);
  static void SetAxis(const std::string& name, float value);
  static size_t queuedActions();
  static void Step();
  static void Apply(Action action, int fingerId, std::optional<Vector2> position);
  static void UpdateMouse();
  static void Reset();
};

}  // namespace engine
