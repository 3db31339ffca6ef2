#pragma once

#include <memory>
#include <vector>

#include "packages/tween/TweenCore.h"

namespace tween {

// A timeline of tweens, nested sequences and callbacks, each placed at a start time. It plays
// them as its own position moves: forwards in order of start, backwards (yoyo turns) in
// reverse, and a restarted turn first rewinds them all so every turn begins from the same
// state.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore();

  // Each returns false (with a warning) when the child cannot go in.
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool Append(const std::shared_ptr<TweenCore>& child) { return Insert(duration_, child); }
  bool Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastStart_, child); }
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);
  bool InsertCallback(double at, std::function<void()> callback);
  bool AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
  }

  double LoopDuration() const override { return duration_; }
  void Release() override;

 protected:
  void Render(int loop, double time, bool fire) override;
  void RenderStart() override;
  void OnKilled() override;

 private:
  struct Entry {
    double start;
    std::shared_ptr<TweenCore> core;
  };

  bool Editable(const char* what);
  bool Place(double at, std::shared_ptr<TweenCore> child);
  void MovePlayhead(double from, double to, bool fire);
  void RewindChildren();

  std::vector<Entry> entries_;  // by start time, then in insertion order
  double duration_ = 0.0;
  double lastStart_ = 0.0;  // where the last tween went, for Join
  int curLoop_ = 0;
  double curPos_ = 0.0;
};

}  // namespace tween
