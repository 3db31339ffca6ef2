/*
 * Starts delayed calls and acts on groups of tweens. The group functions differ in the predicate
 * and action they pass to the manager's ForEach, whose count they return or compare with zero.
 */
#include "packages/tween/Tweening.h"

#include "packages/tween/DelayedCallCore.h"

namespace tween {
namespace {

// Completion has to come first, since Kill stops the core for good without callbacks. The kill
// follows in either case, so a core with auto-kill off does not stay behind.
void Finish(TweenCore& core, bool complete) {
  if (complete) core.CompleteNow();
  core.Kill();
}

}  // namespace

Tween DelayedCall(const engine::Object& owner, float delay, std::function<void()> action) {
  auto core = std::make_shared<DelayedCallCore>(delay, std::move(action));
  core->SetUnscaled(true);
  TweenManager::Get().Add(core, owner, owner);
  return Tween(core);
}

int Kill(const TweenId& id, bool complete) {
  // Untagged tweens carry an empty id and two empty ids compare equal, so without this check an
  // empty id would kill every untagged tween.
  if (id.empty()) return 0;
  return TweenManager::Get().ForEach([&](TweenCore& c) { return c.id() == id; },
                                     [complete](TweenCore& c) { Finish(c, complete); });
}

int Kill(const engine::Object& target, bool complete) {
  return TweenManager::Get().ForEach([&](TweenCore& c) { return c.MatchesTarget(target); },
                                     [complete](TweenCore& c) { Finish(c, complete); });
}

int KillAll(bool complete) {
  return TweenManager::Get().ForEach([](TweenCore&) { return true; },
                                     [complete](TweenCore& c) { Finish(c, complete); });
}

int Complete(const TweenId& id) {
  if (id.empty()) return 0;
  // Cores already complete are left out of both the count and the action.
  return TweenManager::Get().ForEach([&](TweenCore& c) { return c.id() == id && !c.complete(); },
                                     [](TweenCore& c) { c.CompleteNow(); });
}

// The empty action turns ForEach into a plain count; paused and completed tweens are not playing
// and do not count.
bool IsTweening(const TweenId& id) {
  if (id.empty()) return false;
  return TweenManager::Get().ForEach([&](TweenCore& c) { return c.id() == id && c.playing(); },
                                     [](TweenCore&) {}) > 0;
}

bool IsTweening(const engine::Object& target) {
  return TweenManager::Get().ForEach(
             [&](TweenCore& c) { return c.MatchesTarget(target) && c.playing(); },
             [](TweenCore&) {}) > 0;
}

int ActiveCount() {
  return TweenManager::Get().ActiveCount();
}

}  // namespace tween
