/*
 * Appends event lines to a file through a queue that outlives failed writes. Each call queues its
 * line, tries to write the entire queue and empties it only on success.
 */
#include "sdk/analytics/Outbox.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace sdk::analytics {
namespace {

struct State {
  std::mutex mutex;
  std::deque<std::string> waiting;
  std::set<std::filesystem::path> warned;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Outbox::Append(const std::string& jsonLine) {
  // Asked for on each call, so waiting lines go to whichever file the settings name now.
  const std::filesystem::path file = engine::Settings::Current().AnalyticsOutboxFile();
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Queued behind older waiting lines before writing, which keeps the order of acceptance.
  s.waiting.push_back(jsonLine);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  for (const auto& line : s.waiting) out << line << '\n';
  out.flush();
  if (out) {
    s.waiting.clear();
    return;
  }
  // The insertion succeeds only the first time a path fails; Reset makes it warn again.
  if (s.warned.insert(file).second) {
    engine::Debug::LogWarning("Analytics: cannot write the outbox " + file.string() +
                              "; events are kept until it can be written");
  }
}

void Outbox::Reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.waiting.clear();
  s.warned.clear();
}

}  // namespace sdk::analytics
