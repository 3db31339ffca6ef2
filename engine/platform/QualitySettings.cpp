/*
 * Keeps the quality level and a log of the requests behind one mutex. SetQualityLevel logs a
 * request before checking its range, so a refused one shows in the list while the level stays as
 * it was. The list in names() sets that range; it is constant, so it is read without the lock.
 */
#include "engine/platform/QualitySettings.h"

#include <mutex>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  int level = 0;
  std::vector<int> requested;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void QualitySettings::SetQualityLevel(int level, [[maybe_unused]] bool applyExpensiveChanges) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.requested.push_back(level);
  if (level < 0 || level >= static_cast<int>(names().size())) {
    Debug::LogWarning("QualitySettings: no quality level " + std::to_string(level) + "; ignored");
    return;
  }
  s.level = level;
}

int QualitySettings::GetQualityLevel() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.level;
}

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> levels{"Low", "Medium", "High"};
  return levels;
}

std::vector<int> QualitySettings::RequestedLevels() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Returned as a copy, so later requests do not change the caller's list.
  return s.requested;
}

void QualitySettings::Reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.level = 0;
  s.requested.clear();
}

}  // namespace engine
