#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenManager.h"
#include "packages/tween/TweenValue.h"

// The tweening package. Everything moves in the engine's tween phase, after routines and
// before the executor: tweens and sequences on game time unless told otherwise, delayed calls
// on real time. Every tween has an owner and dies with it, without running anything; it does
// not care whether the owner is active.
namespace tween {

// Runs `action` once, `delay` seconds of real time from now (SetUnscaled(false) for game
// time). Killed, without running, when `owner` is destroyed; Kill(owner) finds it too.
Tween DelayedCall(const engine::Object& owner, float delay, std::function<void()> action);

// Tweens a value through a getter and a setter to `end` over `duration` seconds; the start is
// read when the tween starts. `owner` is also its target for Kill(target).
template <TweenValue T>
Tween To(const engine::Object& owner, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  auto core = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
  TweenManager::Get().Add(core, owner, owner);
  return Tween(core);
}

// Counts from `from` to `to` over `duration` seconds, handing each step to `onValue`.
template <TweenValue T>
Tween Value(const engine::Object& owner, T from, T to, float duration,
            std::type_identity_t<std::function<void(T)>> onValue) {
  return To<T>(
             owner, [from] { return from; }, std::move(onValue), to, duration)
      .From(from);
}

// Top-level tweens, sequences and delayed calls only (not the tweens inside a sequence). Kill
// without complete stops them where they are, without callbacks; with complete they jump to
// their end and run their completion first. Each returns how many it found.
int Kill(const TweenId& id, bool complete = false);
// Those whose target is this object, or, for a game object, one of its components.
int Kill(const engine::Object& target, bool complete = false);
int KillAll(bool complete = false);
int Complete(const TweenId& id);
// Whether any live tween with this id (or this target) is playing.
bool IsTweening(const TweenId& id);
bool IsTweening(const engine::Object& target);
// Live top-level tweens, sequences and delayed calls.
int ActiveCount();

}  // namespace tween
