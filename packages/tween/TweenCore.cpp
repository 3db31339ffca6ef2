/*
 * Moves a tween along its own time line and turns each position into a turn, a place within it and
 * the callbacks due. Advance adds frame time to elapsed_ and passes it to Goto, which compares it
 * with lastE_ to tell forwards from backwards. Forward steps render the end of each turn they
 * cross, up to a cap, then the current place; backward steps go through GoBack without callbacks.
 * Any callback may kill the tween, so Alive is asked again after each one.
 */
#include "packages/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/time/Time.h"

namespace tween {
namespace {

// Frame times add up with rounding; a turn that ends within this of a frame ends on it.
constexpr double kEps = 1e-5;
// A frame longer than this many turns of a very short loop skips the turns in between.
constexpr int kMaxTurnsPerStep = 1000;

uint64_t CurrentFrame() {
  return engine::Time::State().frameCount;
}

}  // namespace

// Holding the current frame makes the manager skip a new tween until the next one.
TweenCore::TweenCore() : holdFrame_(CurrentFrame()) {}

void TweenCore::SetDelay(float seconds) {
  // Written as a negated test so that NaN is refused as well.
  if (!(seconds >= 0.0f)) {
    engine::Debug::LogWarning("Tween delay " + std::to_string(seconds) + " is not valid; using 0");
    seconds = 0.0f;
  }
  delay_ = seconds;
}

void TweenCore::SetLoops(int loops, LoopType type) {
  if (loops == 0 || loops < -1) {
    engine::Debug::LogWarning("Tween loops " + std::to_string(loops) +
                              " is not valid (a count from 1, or -1 for endless); using 1");
    loops = 1;
  }
  loops_ = loops;
  loopType_ = type;
}

void TweenCore::SetOwner(const engine::Object& owner) {
  owner_ = engine::Ref<const engine::Object>(owner);
  // Tells a tween that never had an owner from one whose owner is gone; only the latter dies in
  // Alive.
  hasOwner_ = true;
}

void TweenCore::SetTarget(const engine::Object& target) {
  target_ = engine::Ref<const engine::Object>(target);
  if (auto* go = dynamic_cast<const engine::GameObject*>(&target))
    targetObject_ = engine::Ref<const engine::GameObject>(go);
  else if (auto* c = dynamic_cast<const engine::Component*>(&target))
    targetObject_ = engine::Ref<const engine::GameObject>(&c->gameObject());
}

bool TweenCore::MatchesTarget(const engine::Object& object) const {
  return target_.get() == &object || targetObject_.get() == &object;
}

bool TweenCore::Alive() {
  if (killed_) return false;
  if (hasOwner_ && !owner_) {
    Kill();
    return false;
  }
  return true;
}

// A delay of 0.5 and three turns of 2 seconds give 6.5.
double TweenCore::Span() const {
  if (TotalLoops() == INT_MAX) return std::numeric_limits<double>::infinity();
  return delay_ + LoopDuration() * TotalLoops();
}

int TweenCore::TotalLoops() const {
  return TotalLoopsOf(LoopDuration());
}

// A turn of no length runs once whatever loops_ says, since endless turns would take up no time.
// INT_MAX stands for endless.
int TweenCore::TotalLoopsOf(double loopDuration) const {
  if (loopDuration <= kEps) return 1;
  return loops_ < 0 ? INT_MAX : loops_;
}

void TweenCore::Advance(double seconds) {
  elapsed_ += seconds;
  Goto(elapsed_, true);
}

bool TweenCore::Fire(const std::function<void()>& fn) {
  if (fn) {
    // A callback may replace or drop itself; run a copy.
    auto copy = fn;
    copy();
  }
  return Alive();
}

void TweenCore::RenderLoop(int loop, double pos, bool fire) {
  const double d = LoopDuration();
  // Rounding of the frame times must not leave a hair's breadth off either end of a turn.
  if (pos < kEps) pos = 0.0;
  if (pos > d - kEps) pos = d;
  // Odd yoyo turns run backwards: 0.5 into turn 1 of a 2 second tween shows time 1.5.
  const bool mirrored = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  Render(loop, mirrored ? d - pos : pos, fire);
}

void TweenCore::Goto(double e, bool fire) {
  if (!Alive()) return;
  const double old = lastE_;
  if (e == old) return;
  const bool forward = e > old;
  lastE_ = e;
  if (e < delay_ - kEps) {
    // Stepping back from the turns into the delay shows the start values again.
    if (!forward && old >= delay_ - kEps) ResetToStart();
    return;
  }
  // Start values are read when the delay ends, so changes made to the target during the delay
  // count, unless Restart has read them earlier.
  if (!captured_) {
    captured_ = true;
    Capture();
    if (!Alive()) return;
  }
  if (!startFired_) {
    startFired_ = true;
    if (fire && !Fire(onStart_)) return;
  }
  const double local = std::max(0.0, e - delay_);
  if (!forward) {
    GoBack(local);
    return;
  }
  const double d = LoopDuration();
  const int total = TotalLoopsOf(d);
  // With turns of 2 seconds, local = 5 gives 2 finished turns and leaves 1 second in the third.
  // The limit is applied before the cast, so a huge quotient cannot overflow the int.
  const int reached =
      d <= kEps ? total : static_cast<int>(std::min<double>(total, std::floor((local + kEps) / d)));
  if (reached - completedLoops_ > kMaxTurnsPerStep) {
    int skip = reached - completedLoops_ - kMaxTurnsPerStep;
    // Skips an even number so that yoyo turns keep their direction: an excess of 7 skips 6.
    completedLoops_ += skip - skip % 2;
  }
  while (completedLoops_ < reached) {
    RenderLoop(completedLoops_, d, fire);
    if (!Alive()) return;
    ++completedLoops_;
    if (completedLoops_ >= total) {
      Finish(fire);
      return;
    }
    if (fire && !Fire(onStepComplete_)) return;
  }
  // Landing exactly on a turn shows that turn's end, already rendered above.
  const double pos = local - completedLoops_ * d;
  // Before the first turn is done even position 0 is rendered, so the start shows as soon as the
  // delay is over.
  if (pos > kEps || completedLoops_ == 0) {
    RenderLoop(completedLoops_, std::max(0.0, pos), fire);
    if (!Alive()) return;
  }
  if (fire) Fire(onUpdate_);
}

void TweenCore::GoBack(double local) {
  const double d = LoopDuration();
  const int total = TotalLoopsOf(d);
  if (d <= kEps) return;
  // Rounding up puts an exact boundary at the end of the earlier turn: with d = 2, local = 4 gives
  // turn 1 at position 2, and 2 completed turns.
  int loop = std::max(0, static_cast<int>(std::ceil((local - kEps) / d)) - 1);
  loop = std::min(loop, total - 1);
  const double pos = std::clamp(local - loop * d, 0.0, d);
  completedLoops_ = pos >= d - kEps ? loop + 1 : loop;
  complete_ = completedLoops_ >= total;
  RenderLoop(loop, pos, false);
}

void TweenCore::ResetToStart() {
  if (captured_) RenderStart();
  completedLoops_ = 0;
  complete_ = false;
}

void TweenCore::Rewind() {
  if (!Alive()) return;
  ResetToStart();
  // Below any real position, so a following Goto(0) counts as a forward step instead of returning
  // early.
  lastE_ = -1.0;
  // A sequence rewinds its tweens for each forward turn, and each turn starts them again.
  if (nested_) startFired_ = false;
}

// Marks completion before the callbacks run, so that a Restart made inside one can clear it.
// Nested tweens are not killed here because their sequence may play them again.
void TweenCore::Finish(bool fire) {
  complete_ = true;
  if (fire) {
    if (!Fire(onUpdate_) || !Fire(onStepComplete_)) return;
    Finished();
    if (!Alive() || !Fire(onComplete_)) return;
  }
  // A completion callback may have restarted it.
  if (complete_ && autoKill_ && !nested_) Kill();
}

void TweenCore::Hold() {
  holdFrame_ = CurrentFrame();
}

void TweenCore::Restart() {
  if (!Alive()) return;
  // Keeps the tween alive should the last handle go meanwhile; it must already be held by a
  // shared_ptr.
  auto self = shared_from_this();
  elapsed_ = 0.0;
  // Reads the start values without waiting for the delay, as Rewind shows them only once captured.
  if (!captured_) {
    captured_ = true;
    Capture();
  }
  Rewind();
  playing_ = true;
  Hold();
}

void TweenCore::Play() {
  if (!Alive() || complete_ || playing_) return;
  playing_ = true;
  Hold();
}

void TweenCore::Pause() {
  playing_ = false;
}

void TweenCore::CompleteNow() {
  if (!Alive() || complete_) return;
  auto self = shared_from_this();
  // A finite tween simply travels to its end, so the turns in between and their callbacks run on
  // the way.
  if (TotalLoops() != INT_MAX) {
    elapsed_ = std::max(elapsed_, Span());
    Goto(elapsed_, true);
    return;
  }
  // An endless tween still in its delay is started first, so that start values exist before the
  // turn's end is rendered.
  if (!touched() || lastE_ < delay_) Goto(delay_, true);
  if (!Alive()) return;
  RenderLoop(completedLoops_, LoopDuration(), true);
  if (!Alive()) return;
  ++completedLoops_;
  Finish(true);
}

void TweenCore::Kill() {
  if (killed_) return;
  killed_ = true;
  // The changed count makes the manager's next Compact look through its list and drop this tween.
  ++leavings_;
  playing_ = false;
  OnKilled();
}

// A callback holding a handle to its own tween would otherwise keep both alive.
void TweenCore::Release() {
  onStart_ = {};
  onUpdate_ = {};
  onStepComplete_ = {};
  onComplete_ = {};
}

}  // namespace tween
