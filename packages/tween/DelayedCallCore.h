#pragma once

#include <functional>

#include "packages/tween/TweenCore.h"

namespace tween {

// Waits, then runs its action; with no wait it is the callback step of a sequence.
class DelayedCallCore final : public TweenCore {
 public:
  DelayedCallCore(float wait, std::function<void()> action);

  double LoopDuration() const override { return wait_; }
  void Release() override;

 protected:
  void Render(int, double, bool) override {}
  void Finished() override;

 private:
  double wait_;
  std::function<void()> action_;
};

}  // namespace tween
