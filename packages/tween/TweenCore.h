#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/tween/Ease.h"
#include "packages/tween/LoopType.h"
#include "packages/tween/TweenId.h"

namespace tween {

// The running state of one tween, sequence or delayed call, shared by its handles. The tween
// manager drives the top-level ones, a sequence its children. Game code goes through the
// handles (Tween, Sequence); this is their common engine room.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  Ease ease() const { return ease_; }
  void SetEase(Ease ease) { ease_ = ease; }
  float delay() const { return static_cast<float>(delay_); }
  void SetDelay(float seconds);
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  void SetLoops(int loops, LoopType type);
  bool unscaled() const { return unscaled_; }
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  const TweenId& id() const { return id_; }
  void SetId(TweenId id) { id_ = std::move(id); }
  bool relative() const { return relative_; }
  void SetRelative(bool relative) { relative_ = relative; }
  bool autoKill() const { return autoKill_; }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetOwner(const engine::Object& owner);
  void SetTarget(const engine::Object& target);
  const engine::Ref<const engine::Object>& owner() const { return owner_; }

  void SetOnStart(std::function<void()> fn) { onStart_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
  void SetOnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

  // The target itself, or the game object whose component the target is.
  bool MatchesTarget(const engine::Object& object) const;

  // Not killed and its owner still there; a dead owner kills it on the spot.
  bool Alive();
  bool killed() const { return killed_; }
  bool playing() const { return playing_ && !killed_ && !complete_; }
  bool complete() const { return complete_; }
  bool nested() const { return nested_; }
  // Taken to some point since its last rewind.
  bool touched() const { return lastE_ >= 0.0; }
  // Already under way, so no longer free to go into a sequence.
  bool begun() const { return elapsed_ > 0.0 || captured_; }
  uint64_t holdFrame() const { return holdFrame_; }

  // One turn, without delay or loops.
  virtual double LoopDuration() const = 0;
  // Delay plus every turn; infinite for endless loops.
  double Span() const;
  int TotalLoops() const;

  // Top level: by one frame's time. The caller (the tween manager) keeps it alive meanwhile.
  void Advance(double seconds);
  // To `e` seconds from its start, delay included; callbacks only when `fire` and going forward.
  void Goto(double e, bool fire);
  // Back to its start (showing the start values if it has them) without playing.
  void Rewind();
  // Top level: from the start again, delay included.
  void Restart();
  void Play();
  void Pause();
  // To the end (endless loops: the end of the current turn), with the completion callbacks.
  void CompleteNow();
  // Stops for good, no callbacks.
  void Kill();
  void MarkNested() {
    nested_ = true;
    ++leavings_;
  }
  // Counts kills and nestings: while it, the hierarchy (an owner destroyed) and the list hold,
  // every tween found alive and top level is still so.
  static uint64_t leavings() { return leavings_; }
  // Drops callbacks and setters once nothing can run them any more.
  virtual void Release();

 protected:
  TweenCore();
  // Reads the start values; called once, when it first starts.
  virtual void Capture() {}
  // Shows the state at `time` into turn `loop` (time already mirrored for yoyo turns).
  virtual void Render(int loop, double time, bool fire) = 0;
  virtual void RenderStart() { Render(0, 0.0, false); }
  // Runs at the end, before the completion callback (a delayed call's action).
  virtual void Finished() {}
  virtual void OnKilled() {}

 private:
  bool Fire(const std::function<void()>& fn);
  // TotalLoops for the loop duration already asked.
  int TotalLoopsOf(double loopDuration) const;
  void RenderLoop(int loop, double pos, bool fire);
  void GoBack(double local);
  void ResetToStart();
  void Finish(bool fire);
  void Hold();

  Ease ease_ = kDefaultEase;
  double delay_ = 0.0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool relative_ = false;
  bool autoKill_ = true;
  TweenId id_;
  bool hasOwner_ = false;
  engine::Ref<const engine::Object> owner_;
  engine::Ref<const engine::Object> target_;
  engine::Ref<const engine::GameObject> targetObject_;
  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onStepComplete_;
  std::function<void()> onComplete_;

  double elapsed_ = 0.0;  // top level: seconds since play began, delay included
  double lastE_ = -1.0;   // where Goto last took it; -1 before its first step after a rewind
  int completedLoops_ = 0;
  uint64_t holdFrame_ = 0;  // advances only in frames after this one
  bool playing_ = true;
  bool killed_ = false;
  bool complete_ = false;
  bool captured_ = false;
  bool startFired_ = false;
  bool nested_ = false;
  static inline uint64_t leavings_ = 0;
};

}  // namespace tween
