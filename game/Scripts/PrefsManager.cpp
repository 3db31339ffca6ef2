/*
 * Keeps the stored counters inside their allowed range and does the arithmetic on them without
 * integer overflow.
 */
#include "game/Scripts/PrefsManager.h"

#include <algorithm>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"

int32_t PrefsManager::ReadCounter(const char* key, int32_t defaultValue, int32_t lowest,
                                  int32_t highest) {
  const int32_t stored = engine::PlayerPrefs::GetInt(key, defaultValue);
  if (stored >= lowest && stored <= highest) return stored;
  const int32_t repaired = stored < lowest ? lowest : highest;
  engine::Debug::LogWarning("PrefsManager: stored \"" + std::string(key) + "\" is " +
                            std::to_string(stored) + ", out of range; repaired to " +
                            std::to_string(repaired));
  // Stored back, so the damage is told once and not met again.
  engine::PlayerPrefs::SetInt(key, repaired);
  return repaired;
}

int32_t PrefsManager::Add(int32_t value, int32_t amount) {
  // Added in 64 bits, because signed 32-bit overflow is undefined: 2147483647 + 5 becomes
  // 2147483652 here and is then clamped back to 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t PrefsManager::Between(int32_t from, int32_t to, float t) {
  // The difference can exceed 32 bits: -2000000000 to 2000000000 is 4000000000 apart. Counting
  // down works too: 100 to 50 at 0.5 has a distance of -50 and shows 75.
  const float distance = static_cast<float>(static_cast<int64_t>(to) - from);
  const float shown = static_cast<float>(from) + distance * t;
  // A float near the integer limit rounds past it; the ends bound what is shown.
  const double bounded = std::clamp<double>(shown, std::min(from, to), std::max(from, to));
  return static_cast<int32_t>(bounded);
}
