/*
 * Keeps the children sorted by start time and turns each new position of the sequence into Goto or
 * Rewind calls on them. Building calls pass through Editable first, then place an entry or change
 * duration_. While it plays, Render eases the time, resets the children when a non-yoyo turn
 * changes, and moves the playhead from curPos_ to the new position. Children have no clock of
 * their own here: the sequence hands them absolute times, and passes its own kill and release on
 * to them.
 */
#include "packages/tween/SequenceCore.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/platform/Debug.h"
#include "packages/tween/DelayedCallCore.h"

namespace tween {
namespace {

constexpr double kEps = 1e-5;

void Warn(const std::string& what) {
  engine::Debug::LogWarning("Sequence: " + what);
}

}  // namespace

SequenceCore::SequenceCore() {
  SetEase(Ease::Linear);
}

// Turns are worked out from duration_ and children are found by start time, so both must stay
// fixed once playing has begun.
bool SequenceCore::Editable(const char* what) {
  if (killed()) {
    Warn(std::string(what) + " on a killed sequence is ignored");
    return false;
  }
  if (begun()) {
    Warn(std::string(what) + " after the sequence started is ignored");
    return false;
  }
  return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
  if (!Editable("adding a tween")) return false;
  if (!child || child.get() == this) {
    Warn("a missing tween, or the sequence itself, cannot go in");
    return false;
  }
  if (child->killed() || child->nested() || child->begun()) {
    Warn("a tween that was killed, is in another sequence or already plays cannot go in");
    return false;
  }
  // Written as a negation so that NaN, which fails every comparison, is caught along with negative
  // times.
  if (!(at >= 0.0)) {
    Warn("insert time " + std::to_string(at) + " is not valid; using 0");
    at = 0.0;
  }
  // Endless loops give an infinite Span, which would make duration_ infinite and leave no end to
  // append at.
  if (child->TotalLoops() == INT_MAX) {
    Warn("a tween with endless loops plays once inside a sequence");
    child->SetLoops(1, child->loopType());
  }
  // Set here and not in Place, so callbacks do not move the point Join uses: after Append at 0 and
  // AppendCallback at 2, Join still places at 0.
  lastStart_ = at;
  return Place(at, child);
}

bool SequenceCore::Place(double at, std::shared_ptr<TweenCore> child) {
  child->MarkNested();
  // Only a child that reaches past the end lengthens the timeline: with 2.5 seconds so far, a span
  // of 2 placed at 1 makes it 3, while placed at 0 it stays 2.5.
  duration_ = std::max(duration_, at + child->Span());
  // The first entry with a later start, so children with equal starts keep their insertion order.
  auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                              [](double t, const Entry& e) { return t < e.start; });
  entries_.insert(pos, Entry{at, std::move(child)});
  return true;
}

bool SequenceCore::AppendInterval(double seconds) {
  if (!Editable("an interval")) return false;
  if (!(seconds >= 0.0)) {
    Warn("interval " + std::to_string(seconds) + " is not valid; ignored");
    return false;
  }
  // An interval has no entry; the longer duration_ alone moves the place of the next Append.
  duration_ += seconds;
  return true;
}

bool SequenceCore::PrependInterval(double seconds) {
  if (!Editable("an interval")) return false;
  if (!(seconds >= 0.0)) {
    Warn("interval " + std::to_string(seconds) + " is not valid; ignored");
    return false;
  }
  for (Entry& e : entries_) e.start += seconds;
  duration_ += seconds;
  // Join must still line up with the last tween, which has just moved too.
  lastStart_ += seconds;
  return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (!Editable("a callback")) return false;
  if (!(at >= 0.0)) {
    Warn("callback time " + std::to_string(at) + " is not valid; using 0");
    at = 0.0;
  }
  // No owner of its own: the sequence stops before it when the sequence's owner goes, and
  // SetLink may move the sequence to another owner after this.
  auto call = std::make_shared<DelayedCallCore>(0.0f, std::move(callback));
  return Place(at, std::move(call));
}

void SequenceCore::Render(int loop, double time, bool fire) {
  // A child's callback may drop the last other reference to this sequence; this one keeps it alive
  // until the method ends.
  auto self = shared_from_this();
  double t = time;
  // An ease may overshoot: 1.1 on a 2 second timeline gives 2.2, which the clamp brings back to 2.
  if (ease() != Ease::Linear && duration_ > 0.0)
    t = std::clamp(Evaluate(ease(), static_cast<float>(t / duration_)) * duration_, 0.0, duration_);
  if (loop != curLoop_) {
    // Yoyo turns carry on from where the last one ended; the others begin afresh.
    if (loopType() != LoopType::Yoyo) {
      RewindChildren();
      // Starting from 0 makes the coming move a forward one, although the new position is usually
      // below the last.
      curPos_ = 0.0;
    }
    curLoop_ = loop;
  }
  const double from = curPos_;
  curPos_ = t;
  MovePlayhead(from, t, fire);
}

void SequenceCore::RenderStart() {
  RewindChildren();
  curLoop_ = 0;
  curPos_ = 0.0;
}

// `from` only decides the direction. Going forwards, each child that has started gets its own
// local time, capped at its span: with the playhead at 4, a child of span 2 placed at 1 goes to 2,
// its end. A child already there returns from Goto at once, so passing it again costs no second
// callback.
void SequenceCore::MovePlayhead(double from, double to, bool fire) {
  if (to >= from) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].start > to + kEps) break;
      // A copy, because a callback may lead to Release, which clears entries_ while the child is
      // still running.
      std::shared_ptr<TweenCore> child = entries_[i].core;
      child->Goto(std::clamp(to - entries_[i].start, 0.0, child->Span()), fire);
      if (!Alive()) return;
    }
    return;
  }
  // Backwards the later children go first, so the earlier ones have the last word.
  for (size_t i = entries_.size(); i-- > 0;) {
    std::shared_ptr<TweenCore> child = entries_[i].core;
    if (!child->touched()) continue;
    if (to <= entries_[i].start + kEps)
      child->Rewind();
    else
      child->Goto(std::min(to - entries_[i].start, child->Span()), false);
    if (!Alive()) return;
  }
}

// Last to first, so where two children change the same value, the start of the earlier one is what
// remains.
void SequenceCore::RewindChildren() {
  for (size_t i = entries_.size(); i-- > 0;) {
    std::shared_ptr<TweenCore> child = entries_[i].core;
    if (child->touched()) child->Rewind();
  }
}

void SequenceCore::OnKilled() {
  for (Entry& e : entries_) e.core->Kill();
}

void SequenceCore::Release() {
  for (Entry& e : entries_) e.core->Release();
  entries_.clear();
  TweenCore::Release();
}

}  // namespace tween
