#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "packages/tween/TweenCore.h"

namespace tween {

// Every top-level tween, sequence and delayed call, in the order they were made. It advances
// them in the engine's tween phase: game-time ones by the frame's game time (so they stand
// still at time scale 0), unscaled ones by real time. One made during a frame starts moving in
// the next.
class TweenManager {
 public:
  // Hooks into the frame (and the engine reset, which drops every tween) on first use.
  static TweenManager& Get();

  // Takes a new tween under `owner`, whose destruction kills it; `target` is what it moves.
  void Add(const std::shared_ptr<TweenCore>& core, const engine::Object& owner,
           const engine::Object& target);

  // Applies `action` to every live top-level tween that `match` picks; returns how many.
  int ForEach(const std::function<bool(TweenCore&)>& match,
              const std::function<void(TweenCore&)>& action);
  int ActiveCount();

 private:
  TweenManager() = default;
  void Update();
  void Reset();
  void Compact();
  // Takes a core off the list; one an update may still reach waits in dropped_. Returns true.
  bool Drop(const std::shared_ptr<TweenCore>& core);

  std::vector<std::shared_ptr<TweenCore>> roots_;
  // The room of the last frame's snapshot, kept for the next.
  std::vector<TweenCore*> spare_;
  int updating_ = 0;  // updates running (a callback may step a frame inside one)
  std::vector<std::shared_ptr<TweenCore>> dropped_;
  // What the last compaction saw: kills and nestings, the hierarchy, the list's length.
  std::array<uint64_t, 3> compacted_{};
};

}  // namespace tween
