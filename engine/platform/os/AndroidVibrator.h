#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/os/AndroidResult.h"
#include "engine/platform/os/VibrationEffect.h"

namespace engine {

// One call made on the vibrator service, with its arguments, the API level it met and what the
// phone answered.
struct VibratorCall {
  enum class Kind {
    HasVibrator,
    HasAmplitudeControl,
    Vibrate,
    VibratePattern,
    VibrateEffect,
    Cancel
  };
  Kind kind = Kind::Vibrate;
  int64_t milliseconds = 0;      // Vibrate
  std::vector<int64_t> pattern;  // VibratePattern
  int32_t repeat = -1;           // VibratePattern
  VibrationEffect effect;        // VibrateEffect
  int32_t apiLevel = 0;
  bool ok = true;
  std::string message;  // the failure, when not ok
};

// The phone's vibrator service, simulated: nothing moves, every call is recorded. Methods that
// the phone's API level lacks fail as the phone would (the effect interface needs 26,
// predefined effects 29).
class AndroidVibrator {
 public:
  bool hasVibrator();
  // Always false below API level 26, where the method does not exist (recorded as failed).
  bool hasAmplitudeControl();
  // The plain calls of every API level.
  AndroidResult Vibrate(int64_t milliseconds);
  AndroidResult Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  AndroidResult Vibrate(const VibrationEffect& effect);
  AndroidResult Cancel();

  // The device, as a test sets it up; by default a vibrator with amplitude control.
  void SetHasVibrator(bool has) { hasVibrator_ = has; }
  void SetHasAmplitudeControl(bool has) { hasAmplitudeControl_ = has; }

  const std::vector<VibratorCall>& calls() const { return calls_; }
  std::vector<VibratorCall> CallsOf(VibratorCall::Kind kind) const;
  void ClearCalls() { calls_.clear(); }
  void Reset();

 private:
  AndroidResult Record(VibratorCall call, std::string failure = {});

  bool hasVibrator_ = true;
  bool hasAmplitudeControl_ = true;
  std::vector<VibratorCall> calls_;
};

}  // namespace engine
