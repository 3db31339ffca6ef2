#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/platform/Debug.h"
#include "packages/tween/TweenCore.h"

namespace tween {

// What Tween and Sequence handles share: fluent settings, callbacks and controls. A handle is
// a small shared value; it stays safe to keep and to call after its tween finished or was
// killed (the calls then do nothing and the queries answer false). An empty handle behaves the
// same way.
template <class Self>
class BasicTween {
 public:
  BasicTween() = default;
  explicit BasicTween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Self& SetEase(Ease ease) {
    return Set([&](TweenCore& c) { c.SetEase(ease); });
  }
  // Seconds before it starts, once (not at every loop).
  Self& SetDelay(float seconds) {
    return Set([&](TweenCore& c) { c.SetDelay(seconds); });
  }
  // A count from 1, or -1 for endless.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](TweenCore& c) { c.SetLoops(loops, type); });
  }
  // Real time instead of game time (delayed calls start on real time).
  Self& SetUnscaled(bool unscaled = true) {
    return Set([&](TweenCore& c) { c.SetUnscaled(unscaled); });
  }
  Self& SetId(TweenId id) {
    return Set([&](TweenCore& c) { c.SetId(std::move(id)); });
  }
  // The end value is taken as a change from the start value.
  Self& SetRelative(bool relative = true) {
    return Set([&](TweenCore& c) { c.SetRelative(relative); });
  }
  // With false it stays (complete, restartable) after it ends, until killed or its owner goes.
  Self& SetAutoKill(bool autoKill) {
    return Set([&](TweenCore& c) { c.SetAutoKill(autoKill); });
  }
  // Ties it to another owner: it is killed, without callbacks, when that object is destroyed.
  Self& SetLink(const engine::Object& owner) {
    return Set([&](TweenCore& c) { c.SetOwner(owner); });
  }

  Self& OnStart(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.SetOnStart(std::move(fn)); });
  }
  Self& OnUpdate(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.SetOnUpdate(std::move(fn)); });
  }
  // At the end of every turn, the last one included.
  Self& OnStepComplete(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.SetOnStepComplete(std::move(fn)); });
  }
  Self& OnComplete(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.SetOnComplete(std::move(fn)); });
  }

  Self& Play() {
    return Control([](TweenCore& c) { c.Play(); });
  }
  Self& Pause() {
    return Control([](TweenCore& c) { c.Pause(); });
  }
  // From the start again, delay included; the start values show at once.
  Self& Restart() {
    return Control([](TweenCore& c) { c.Restart(); });
  }
  // To the end now, with its completion callbacks (endless loops: the end of this turn).
  void Complete() {
    Control([](TweenCore& c) { c.CompleteNow(); });
  }
  // Stops it where it is without callbacks; with complete, jumps to the end first.
  void Kill(bool complete = false) {
    Control([complete](TweenCore& c) {
      if (complete) c.CompleteNow();
      c.Kill();
    });
  }

  bool valid() const { return core_ != nullptr; }
  // Not killed, its owner alive (a finished tween with auto-kill is no longer active).
  bool IsActive() const { return core_ && core_->Alive(); }
  bool IsPlaying() const { return IsActive() && core_->playing(); }
  bool IsComplete() const { return core_ && core_->complete(); }
  // One turn, without delay or loops.
  float Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0.0f; }

  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  template <class Fn>
  Self& Set(Fn&& fn) {
    if (core_ && !core_->killed()) fn(*core_);
    return static_cast<Self&>(*this);
  }
  // Nested tweens follow their sequence; their own controls are refused.
  template <class Fn>
  Self& Control(Fn&& fn) {
    // Held here: a callback run by the control may drop the handle that called it.
    std::shared_ptr<TweenCore> core = core_;
    if (core && core->nested())
      WarnNested();
    else if (core && !core->killed())
      fn(*core);
    return static_cast<Self&>(*this);
  }
  static void WarnNested() {
    engine::Debug::LogWarning(
        "A tween inside a sequence follows its sequence; control that instead");
  }

  std::shared_ptr<TweenCore> core_;
};

}  // namespace tween
