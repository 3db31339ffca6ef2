#pragma once

#include <functional>
#include <memory>

#include "packages/tween/BasicTween.h"
#include "packages/tween/SequenceCore.h"
#include "packages/tween/Tween.h"

namespace tween {

// The handle of a sequence: tweens, nested sequences, intervals and callbacks laid out on one
// timeline and played, looped and killed as one. Build it in the call that makes it; once it
// has started, further additions are refused with a warning. A tween that goes in stops being
// a tween of its own: the sequence moves it, and controls on its handle are refused.
//
// A sequence runs its timeline linearly unless given an ease, which then bends the whole
// timeline; incremental loops act as restarts on a sequence. Callbacks inside a sequence, and the
// callbacks of its tweens, run when the sequence passes them going forwards (so at every forward
// turn of a loop), never on the way back of a yoyo.
class Sequence : public BasicTween<Sequence> {
 public:
  Sequence() = default;

  // An empty sequence owned by `owner`: killed, without callbacks, when the owner is destroyed.
  static Sequence Create(const engine::Object& owner);

  // At the end of the timeline so far.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  // At the start of the tween added last.
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  // At `at` seconds from the start.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& Insert(float at, const Sequence& sequence);
  Sequence& AppendInterval(float seconds);
  // Pushes everything so far back by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

  // The same sequence through a plain tween handle.
  Tween AsTween() const { return Tween(core_); }

 private:
  explicit Sequence(std::shared_ptr<TweenCore> core) : BasicTween(std::move(core)) {}
  SequenceCore* sequence() const;
};

}  // namespace tween
