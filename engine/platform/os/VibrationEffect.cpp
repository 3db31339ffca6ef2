/*
 * Describes vibrations and checks them against the limits of the phone's effect interface. Each
 * factory sets the fields of its own kind and takes whatever it is given, so a bad argument shows
 * up later, when Validate applies the rules for that kind. The answer is text: empty when the
 * effect passes, else the first rule broken.
 */
#include "engine/platform/os/VibrationEffect.h"

#include <algorithm>

namespace engine {
namespace {

// An amplitude of 0 fails here but passes in a waveform, where it makes a silent step.
bool IsOneShotAmplitude(int32_t a) {
  return a == VibrationEffect::DefaultAmplitude || (a >= 1 && a <= 255);
}
bool IsWaveformAmplitude(int32_t a) {
  return a == VibrationEffect::DefaultAmplitude || (a >= 0 && a <= 255);
}

std::string ValidateWaveform(const VibrationEffect& e) {
  // Testing for non-zero rather than positive lets {-5} through to the more exact message below.
  // An empty list of timings stops here.
  const bool anyNonZero =
      std::any_of(e.timings.begin(), e.timings.end(), [](int64_t t) { return t != 0; });
  if (!anyNonZero) return "A waveform needs at least one non-zero timing";
  if (std::any_of(e.timings.begin(), e.timings.end(), [](int64_t t) { return t < 0; }))
    return "Waveform timings must not be negative";
  if (!e.amplitudes.empty() && e.amplitudes.size() != e.timings.size())
    return "Waveform timings and amplitudes must have the same length";
  if (!std::all_of(e.amplitudes.begin(), e.amplitudes.end(), IsWaveformAmplitude))
    return "Waveform amplitudes must be DefaultAmplitude or between 0 and 255";
  // The index must name an existing timing: with three timings, -1 to 2 pass and 3 fails. The cast
  // keeps the comparison signed; against an unsigned size, -1 would become huge and be refused.
  if (e.repeat < -1 || e.repeat >= static_cast<int32_t>(e.timings.size()))
    return "Waveform repeat index " + std::to_string(e.repeat) + " is out of range";
  return {};
}

}  // namespace

VibrationEffect VibrationEffect::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
  VibrationEffect e;
  e.kind = Kind::OneShot;
  e.milliseconds = milliseconds;
  e.amplitude = amplitude;
  return e;
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
  return CreateWaveform(std::move(timings), {}, repeat);
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings,
                                                std::vector<int32_t> amplitudes, int32_t repeat) {
  VibrationEffect e;
  e.kind = Kind::Waveform;
  e.timings = std::move(timings);
  e.amplitudes = std::move(amplitudes);
  e.repeat = repeat;
  return e;
}

VibrationEffect VibrationEffect::CreatePredefined(int32_t effectId) {
  VibrationEffect e;
  e.kind = Kind::Predefined;
  e.effectId = effectId;
  return e;
}

std::string VibrationEffect::Validate() const {
  switch (kind) {
    case Kind::OneShot:
      if (milliseconds <= 0)
        return "A one-shot needs a positive length, got " + std::to_string(milliseconds) + " ms";
      if (!IsOneShotAmplitude(amplitude))
        return "A one-shot amplitude must be DefaultAmplitude or between 1 and 255, got " +
               std::to_string(amplitude);
      return {};
    case Kind::Waveform:
      return ValidateWaveform(*this);
    case Kind::Predefined:
      // The known ids have a gap (0, 1, 2, 5), so a range test would let 3 and 4 through.
      if (effectId == EffectClick || effectId == EffectDoubleClick || effectId == EffectTick ||
          effectId == EffectHeavyClick)
        return {};
      return "Unknown predefined effect " + std::to_string(effectId);
  }
  return {};
}

}  // namespace engine
