/*
 * Checks scripted input and passes it to Input as queued finger actions or immediate axis values.
 * Tap and Drag are sequences of the basic actions, spread over frames by Input's limit of one
 * action per finger and step.
 */
#include "engine/input/InputSimulator.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

bool Finite(Vector2 p) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
  Debug::LogWarning("InputSimulator: a touch at a point that is not a number is ignored");
  return false;
}

}  // namespace

void InputSimulator::Press(int fingerId, Vector2 screenPoint) {
  if (Finite(screenPoint)) Input::Enqueue(Input::Action::Press, fingerId, screenPoint);
}

void InputSimulator::Move(int fingerId, Vector2 screenPoint) {
  if (Finite(screenPoint)) Input::Enqueue(Input::Action::Move, fingerId, screenPoint);
}

void InputSimulator::Release(int fingerId, Vector2 screenPoint) {
  if (Finite(screenPoint)) Input::Enqueue(Input::Action::Release, fingerId, screenPoint);
}

void InputSimulator::Release(int fingerId) {
  // Without a point, the finger lifts where it is when the action is applied, after any moves
  // queued before it.
  Input::Enqueue(Input::Action::Release, fingerId, std::nullopt);
}

void InputSimulator::Cancel(int fingerId) {
  Input::Enqueue(Input::Action::Cancel, fingerId, std::nullopt);
}

void InputSimulator::Tap(int fingerId, Vector2 screenPoint) {
  Press(fingerId, screenPoint);
  Release(fingerId, screenPoint);
}

void InputSimulator::Drag(int fingerId, Vector2 from, Vector2 to, int moves) {
  // Both ends are checked before anything is queued, so a bad end point cannot leave a press
  // without its release.
  if (!Finite(from) || !Finite(to)) return;
  if (moves < 1) {
    Debug::LogWarning("InputSimulator.Drag: " + std::to_string(moves) +
                      " moves asked for; dragging in one");
    moves = 1;
  }
  Press(fingerId, from);
  // From x = 0 to 100 in 4 moves this gives 25, 50, 75 and 100; with press and release the drag
  // takes six frames.
  for (int i = 1; i <= moves; ++i)
    Move(fingerId, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / moves));
  Release(fingerId, to);
}

void InputSimulator::SetAxis(const std::string& name, float value) {
  if (name == "Mouse X" || name == "Mouse Y") {
    Debug::LogWarning("InputSimulator: '" + name + "' follows the fingers and cannot be set");
    return;
  }
  // Tested before the range, because NaN fails both comparisons below and would pass unclamped.
  if (!std::isfinite(value)) {
    Debug::LogWarning("InputSimulator: axis '" + name + "' set to a non-number; it reads 0");
    value = 0.0f;
  } else if (value < -1.0f || value > 1.0f) {
    Debug::LogWarning("InputSimulator: axis '" + name + "' set to " + std::to_string(value) +
                      "; clamped to [-1, 1]");
    value = Mathf::Clamp(value, -1.0f, 1.0f);
  }
  Input::EnsureInstalled();
  Input::SetAxis(name, value);
}

size_t InputSimulator::pendingCount() {
  return Input::queuedActions();
}

}  // namespace engine
