#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A list of listeners that scenes and code wire up. A listener tied to an owner object is
// skipped once that owner is destroyed, so a persistent event never calls into a dead scene.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
  ListenerId AddListener(const Object& owner, Listener listener) {
    return Add(std::move(listener), owner.lifeline());
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t listenerCount() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Listeners added while it runs wait for the next Invoke; removed ones are skipped.
  void Invoke(Args... args) const {
    // The ids of this moment, on the stack for the usual handful of listeners.
    constexpr size_t kInline = 8;
    ListenerId inlineIds[kInline];
    std::vector<ListenerId> moreIds;
    const size_t n = entries_.size();
    if (n > kInline) moreIds.resize(n);
    ListenerId* ids = n > kInline ? moreIds.data() : inlineIds;
    for (size_t i = 0; i < n; ++i) ids[i] = entries_[i].id;
    for (size_t i = 0; i < n; ++i) {
      const Entry* e = Find(ids[i]);
      if (!e || (e->owner && !e->owner->object)) continue;
      // Held while it runs: a listener may remove itself.
      const std::shared_ptr<const Listener> listener = e->listener;
      (*listener)(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<const Listener> listener;
    std::shared_ptr<Lifeline> owner;
  };

  ListenerId Add(Listener listener, std::shared_ptr<Lifeline> owner) {
    if (!listener) return 0;
    // A persistent event wired again at every scene load would otherwise keep every dead entry.
    std::erase_if(entries_, [](const Entry& e) { return e.owner && !e.owner->object; });
    entries_.push_back(
        {++nextId_, std::make_shared<const Listener>(std::move(listener)), std::move(owner)});
    return nextId_;
  }
  const Entry* Find(ListenerId id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return &e;
    return nullptr;
  }

  std::vector<Entry> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace engine
