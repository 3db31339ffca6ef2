/*
 * Stores a wait and an action, runs the action from Finished and drops it on Release.
 */
#include "packages/tween/DelayedCallCore.h"

#include <string>

#include "engine/platform/Debug.h"

namespace tween {

DelayedCallCore::DelayedCallCore(float wait, std::function<void()> action)
    : wait_(wait), action_(std::move(action)) {
  // Written as a negation so that NaN, which fails every comparison, is caught too.
  if (!(wait >= 0.0f)) {
    engine::Debug::LogWarning("Delayed call wait " + std::to_string(wait) +
                              " is not valid; it runs at the next step");
    wait_ = 0.0;
  }
}

void DelayedCallCore::Release() {
  action_ = {};
  TweenCore::Release();
}

void DelayedCallCore::Finished() {
  if (!action_) return;
  // Runs a copy, so a Release during the call cannot destroy the function being executed.
  auto action = action_;
  action();
}

}  // namespace tween
