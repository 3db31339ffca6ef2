#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A vibration as the phone's effect interface (API level 26 on) describes it. The factories
// only describe; AndroidVibrator::Vibrate checks the arguments as the phone does.
struct VibrationEffect {
  enum class Kind { OneShot, Waveform, Predefined };

  // The platform's values.
  static constexpr int32_t DefaultAmplitude = -1;
  static constexpr int32_t EffectClick = 0;
  static constexpr int32_t EffectDoubleClick = 1;
  static constexpr int32_t EffectTick = 2;
  static constexpr int32_t EffectHeavyClick = 5;

  Kind kind = Kind::OneShot;
  int64_t milliseconds = 0;              // one-shot
  int32_t amplitude = DefaultAmplitude;  // one-shot
  std::vector<int64_t> timings;          // waveform
  std::vector<int32_t> amplitudes;       // waveform; empty: on/off pattern
  int32_t repeat = -1;                   // waveform: index to repeat from, -1 none
  int32_t effectId = 0;                  // predefined

  static VibrationEffect CreateOneShot(int64_t milliseconds, int32_t amplitude);
  static VibrationEffect CreateWaveform(std::vector<int64_t> timings, int32_t repeat);
  static VibrationEffect CreateWaveform(std::vector<int64_t> timings,
                                        std::vector<int32_t> amplitudes, int32_t repeat);
  static VibrationEffect CreatePredefined(int32_t effectId);

  // The API level the effect's factory needs.
  int32_t requiredApiLevel() const { return kind == Kind::Predefined ? 29 : 26; }
  // Empty when the phone would accept it, else the platform's complaint.
  std::string Validate() const;
};

}  // namespace engine
