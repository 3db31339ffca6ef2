#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mirthwood::Essentials::Audio {

// The Android vibrator through the engine's bridge: the effect interface from API level 26,
// predefined effects from 29, the plain vibrate calls below. The game uses one call,
// Vibrate(milliseconds, -1, false); the rest is kept for completeness.
class Vibration {
 public:
  enum class logLevel { Disabled = 0, Info = 1, Warning = 2 };

  // Predefined effect ids; 0 until initialised on API level 29 and later.
  struct PredefinedEffect {
    static inline int32_t EFFECT_CLICK = 0;
    static inline int32_t EFFECT_DOUBLE_CLICK = 0;
    static inline int32_t EFFECT_HEAVY_CLICK = 0;
    static inline int32_t EFFECT_TICK = 0;
  };

  static inline logLevel LogLevel = logLevel::Disabled;

  static void Vibrate(int64_t milliseconds, int32_t amplitude = -1, bool cancel = false);
  static void Vibrate(const std::vector<int64_t>& pattern,
                      std::optional<std::vector<int32_t>> amplitudes = std::nullopt,
                      int32_t repeat = -1, bool cancel = false);
  static void VibratePredefined(int32_t effectId, bool cancel = false);
  static std::vector<int64_t> ParsePattern(const std::string& pattern);

  static void Initialize();
  static bool HasVibrator();
  static bool HasAmplitudeControl();
  static void Cancel();
  static int32_t GetApiLevel();
  static int32_t GetDefaultAmplitude();

  // Back to the uninitialised state of a fresh start (the engine's reset calls it too).
  static void Reset();

 private:
  static bool Ready(const std::string& call);
  static void LogInfo(const std::string& line);
  static void LogWarning(const std::string& line);
};

}  // namespace Mirthwood::Essentials::Audio
