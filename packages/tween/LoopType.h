#pragma once

namespace tween {

// What a tween does at the end of each turn when it loops.
enum class LoopType {
  Restart,      // jumps back to its start and plays again
  Yoyo,         // plays back towards its start, then forwards again, and so on
  Incremental,  // plays again from where it ended, adding the same change each turn
};

}  // namespace tween
