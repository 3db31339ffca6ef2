/*
 * Animates one value between two ends. Capture fixes both ends when the tween first starts; each
 * Render then turns the time within a turn into an eased fraction and hands the blended value to
 * the setter. After Release the setter is empty and Render does nothing.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/platform/Debug.h"
#include "packages/tween/TweenCore.h"
#include "packages/tween/TweenValue.h"

namespace tween {

// A tween of one value through a getter and a setter: from its start (read when it first
// starts, or given with From) to its end over a duration.
template <TweenValue T>
class Tweener final : public TweenCore {
 public:
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        endValue_(end),
        duration_(duration > 0.0f ? duration : 0.0) {
    // Negated so that NaN warns as a negative does; both were stored as 0 above, while a plain 0
    // passes silently.
    if (!(duration >= 0.0f))
      engine::Debug::LogWarning("Tween duration " + std::to_string(duration) +
                                " is not valid; it jumps to its end");
  }

  void SetFrom(T from) {
    from_ = from;
    hasFrom_ = true;
  }

  double LoopDuration() const override { return duration_; }

  void Release() override {
    getter_ = {};
    setter_ = {};
    TweenCore::Release();
  }

 protected:
  void Capture() override {
    // A From value wins over the getter; with neither, the tween starts at its end value.
    start_ = hasFrom_ ? from_ : (getter_ ? getter_() : endValue_);
    // With start 2 and end value 3, a relative tween ends at 5.
    end_ = relative() ? values::Offset(start_, endValue_) : endValue_;
  }

  void Render(int loop, double time, bool) override {
    if (!setter_) return;
    const float t = duration_ > 0.0 ? Evaluate(ease(), static_cast<float>(time / duration_)) : 1.0f;
    if (loopType() != LoopType::Incremental || loop == 0) {
      setter_(values::Interpolate(start_, end_, t));
      return;
    }
    // Each turn shifts by the whole change: going from 0 to 10, loop 2 runs from 20 to 30, so t =
    // 0.5 sets 25.
    const T a = values::Advance(start_, end_, loop);
    const T b = values::Advance(start_, end_, loop + 1);
    setter_(values::Interpolate(a, b, t));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endValue_;
  T from_{};
  T start_{};
  T end_{};
  bool hasFrom_ = false;
  double duration_;
};

}  // namespace tween
