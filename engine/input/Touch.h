#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as of this frame. Positions are screen pixels, origin bottom left.
struct Touch {
  int fingerId = -1;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
