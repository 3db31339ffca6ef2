#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "sdk/common/StandIns.h"
#include "sdk/common/Timing.h"

namespace sdk {

// One scripted answer: its value and when it comes, or no answer at all.
template <class T>
struct Reply {
  T value{};
  Timing timing = Timing::NextFrame();
  bool answers = true;
};

// What a stand-in call answers in the scripted face: queued one-shot replies first, then the
// standing reply. The default face only takes queued replies and otherwise behaves by itself.
// Safe from any thread.
template <class T>
class Script {
 public:
  explicit Script(T standing = T{}, Timing timing = Timing::NextFrame())
      : initial_{std::move(standing), timing, true}, standing_(initial_) {}
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  void Push(T value, Timing timing = Timing::NextFrame()) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(value), timing, true});
  }
  void PushNoAnswer() {
    std::lock_guard lock(mutex_);
    queue_.push_back({T{}, Timing::NextFrame(), false});
  }
  void SetStanding(T value, Timing timing = Timing::NextFrame()) {
    std::lock_guard lock(mutex_);
    standing_ = {std::move(value), timing, true};
  }
  void SetStandingNoAnswer() {
    std::lock_guard lock(mutex_);
    standing_.answers = false;
  }

  std::optional<Reply<T>> PopQueued() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Reply<T> next = std::move(queue_.front());
    queue_.pop_front();
    return next;
  }
  Reply<T> standing() const {
    std::lock_guard lock(mutex_);
    return standing_;
  }
  // The next queued reply, else the standing one.
  Reply<T> Next() {
    if (auto queued = PopQueued()) return *queued;
    return standing();
  }
  // What the stand-in goes by: a queued reply, else the standing one in the scripted face; none
  // in the default face, where the stand-in answers by itself.
  std::optional<Reply<T>> Take() {
    if (auto queued = PopQueued()) return queued;
    if (StandIns::defaultFace()) return std::nullopt;
    return standing();
  }
  std::size_t queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    standing_ = initial_;
  }

 private:
  mutable std::mutex mutex_;
  const Reply<T> initial_;
  Reply<T> standing_;
  std::deque<Reply<T>> queue_;
};

}  // namespace sdk
