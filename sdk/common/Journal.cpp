#include "sdk/common/Journal.h"

#include <deque>
#include <mutex>

#include "engine/time/MainThreadExecutor.h"

namespace sdk {
namespace {

struct State {
  std::mutex mutex;
  std::deque<JournalEntry> entries;
  uint64_t next = 1;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::string JournalEntry::ToString() const {
  return detail.empty() ? call : call + ": " + detail;
}

void Journal::Record(std::string_view sdk, std::string_view call, std::string_view detail) {
  // The thread flag describes the caller of Record, so it must be taken on that thread.
  JournalEntry entry{0, std::string(sdk), std::string(call), std::string(detail),
                     engine::MainThreadExecutor::IsMainThread()};
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Numbered under the same lock as the append, so sequence numbers rise in list order.
  entry.sequence = s.next++;
  s.entries.push_back(std::move(entry));
  // With a capacity of 50000, the 50001st entry pushes out the oldest.
  if (s.entries.size() > kCapacity) s.entries.pop_front();
}

std::vector<JournalEntry> Journal::Entries() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return {s.entries.begin(), s.entries.end()};
}

std::vector<JournalEntry> Journal::Entries(std::string_view sdk) {
  std::vector<JournalEntry> out;
  // Moving out of `e` is fine here: the loop runs over a temporary copy, not the journal itself.
  for (auto& e : Entries())
    if (e.sdk == sdk) out.push_back(std::move(e));
  return out;
}

std::vector<std::string> Journal::Lines(std::string_view sdk) {
  std::vector<std::string> out;
  for (const auto& e : Entries(sdk)) out.push_back(e.ToString());
  return out;
}

std::size_t Journal::Count(std::string_view sdk, std::string_view call) {
  std::size_t n = 0;
  for (const auto& e : Entries())
    if (e.sdk == sdk && e.call == call) ++n;
  return n;
}

// Looks in each field separately, so a fragment spanning call and detail isn't found. An empty
// fragment matches as soon as there is one entry.
bool Journal::Contains(std::string_view fragment) {
  for (const auto& e : Entries())
    if (e.sdk.find(fragment) != std::string::npos || e.call.find(fragment) != std::string::npos ||
        e.detail.find(fragment) != std::string::npos)
      return true;
  return false;
}

void Journal::Clear() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The sequence counter isn't reset, so numbering continues after a clear.
  s.entries.clear();
}

}  // namespace sdk
