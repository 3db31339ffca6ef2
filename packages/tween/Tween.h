#pragma once

#include <memory>

#include "engine/platform/Debug.h"
#include "packages/tween/BasicTween.h"
#include "packages/tween/Tweener.h"

namespace tween {

// The handle of a single tween or delayed call, as the factory functions return it.
class Tween : public BasicTween<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : BasicTween(std::move(core)) {}

  // Starts from this value instead of the one it finds when it starts; set it before then. The
  // type must be the one the tween animates (a rotation tween takes a Quaternion).
  template <TweenValue T>
  Tween& From(T value) {
    if (auto* tweener = dynamic_cast<Tweener<T>*>(core_.get()))
      tweener->SetFrom(value);
    else if (core_)
      engine::Debug::LogWarning("From: the tween does not animate this kind of value; ignored");
    return *this;
  }
};

}  // namespace tween
