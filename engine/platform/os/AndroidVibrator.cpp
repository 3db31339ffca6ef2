/*
 * Answers vibrator calls from stored flags and logs each one instead of vibrating. Call stamps the
 * kind and the current API level, the public method adds its arguments and checks them, and Record
 * files the entry and turns the failure text into the result. Refused calls are therefore logged
 * too, with their arguments.
 */
#include "engine/platform/os/AndroidVibrator.h"

#include "engine/platform/os/AndroidBridge.h"

namespace engine {
namespace {

VibratorCall Call(VibratorCall::Kind kind) {
  VibratorCall call;
  call.kind = kind;
  // Taken at the time of the call, so changing the level later leaves older entries as they were.
  call.apiLevel = AndroidBridge::apiLevel();
  return call;
}

std::string MissingMethod(const std::string& method, int32_t needed) {
  return "NoSuchMethodError: " + method + " needs API level " + std::to_string(needed) +
         ", the device has " + std::to_string(AndroidBridge::apiLevel());
}

}  // namespace

// An empty failure text means success. The text is copied into the entry first, because the last
// line moves it into the result.
AndroidResult AndroidVibrator::Record(VibratorCall call, std::string failure) {
  call.ok = failure.empty();
  call.message = failure;
  calls_.push_back(std::move(call));
  return failure.empty() ? AndroidResult::Ok() : AndroidResult::Fail(std::move(failure));
}

bool AndroidVibrator::hasVibrator() {
  Record(Call(VibratorCall::Kind::HasVibrator));
  return hasVibrator_;
}

bool AndroidVibrator::hasAmplitudeControl() {
  // The bridge does not throw, so below level 26 the caller just gets false, and the reason stands
  // only in the log.
  if (AndroidBridge::apiLevel() < 26) {
    Record(Call(VibratorCall::Kind::HasAmplitudeControl), MissingMethod("hasAmplitudeControl", 26));
    return false;
  }
  Record(Call(VibratorCall::Kind::HasAmplitudeControl));
  return hasVibrator_ && hasAmplitudeControl_;
}

AndroidResult AndroidVibrator::Vibrate(int64_t milliseconds) {
  VibratorCall call = Call(VibratorCall::Kind::Vibrate);
  call.milliseconds = milliseconds;
  return Record(std::move(call));
}

AndroidResult AndroidVibrator::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  VibratorCall call = Call(VibratorCall::Kind::VibratePattern);
  call.pattern = pattern;
  call.repeat = repeat;
  // Accepts -1 (no repeat) up to the last index: with 4 entries, -1 to 3 pass and 4 fails; an
  // empty pattern takes only -1. The cast matters, since compared as unsigned, -1 would become a
  // huge number and be refused.
  if (repeat < -1 || repeat >= static_cast<int32_t>(pattern.size()))
    return Record(std::move(call), "ArrayIndexOutOfBoundsException: repeat index " +
                                       std::to_string(repeat) + " of a pattern of " +
                                       std::to_string(pattern.size()));
  return Record(std::move(call));
}

AndroidResult AndroidVibrator::Vibrate(const VibrationEffect& effect) {
  VibratorCall call = Call(VibratorCall::Kind::VibrateEffect);
  call.effect = effect;
  const int32_t needed = effect.requiredApiLevel();
  // Checked before Validate, so an effect that is both too new and invalid reports the missing
  // method.
  if (AndroidBridge::apiLevel() < needed)
    return Record(std::move(call), MissingMethod("this vibration effect", needed));
  std::string invalid = effect.Validate();
  if (!invalid.empty()) return Record(std::move(call), "IllegalArgumentException: " + invalid);
  return Record(std::move(call));
}

AndroidResult AndroidVibrator::Cancel() {
  return Record(Call(VibratorCall::Kind::Cancel));
}

// Gives copies in call order, which stay usable after further calls or a Reset.
std::vector<VibratorCall> AndroidVibrator::CallsOf(VibratorCall::Kind kind) const {
  std::vector<VibratorCall> out;
  for (const VibratorCall& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

void AndroidVibrator::Reset() {
  hasVibrator_ = true;
  hasAmplitudeControl_ = true;
  calls_.clear();
}

}  // namespace engine
