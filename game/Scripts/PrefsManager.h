#pragma once

#include <cstdint>
#include <limits>

// The preference keys that several parts of the game share, and the safe arithmetic on the
// counters stored under them.
struct PrefsManager {
  // Changing a string here leaves values already saved under the old key unread.
  static constexpr const char* TOTALCASH = "TotalCash";
  static constexpr const char* CLASSIC_LEVEL = "ClassicLevel";
  static constexpr const char* TIMER_LEVEL = "TimerLevel";
  static constexpr const char* UNLOCKCHALLENGE_MODE = "UnlockChallengeMode";
  static constexpr const char* FIRSTLEVEL_DONE = "FirstLevel_Done";
  static constexpr const char* SECONDLEVEL_DONE = "SecondLevel_Done";
  static constexpr const char* THIRDLEVEL_DONE = "ThirdLevel_Done";
  static constexpr const char* PRIVACYACCEPT = "PrivacyAccept";

  // The stored counter, or `defaultValue` when absent. A damaged value outside
  // [lowest, highest] (a level below 1, coins below 0) is repaired to the nearest end, with one
  // warning, and the repair is stored.
  static int32_t ReadCounter(const char* key, int32_t defaultValue, int32_t lowest,
                             int32_t highest = std::numeric_limits<int32_t>::max());
  // value + amount, held at the integer limits instead of overflowing.
  static int32_t Add(int32_t value, int32_t amount);
  // The whole number a count-up from `from` to `to` shows at `t` (0 to 1): truncated, never
  // past either end.
  static int32_t Between(int32_t from, int32_t to, float t);
};
