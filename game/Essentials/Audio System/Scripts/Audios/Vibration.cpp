/*
 * Plays vibrations through the Android bridge and picks the kind of call by API level. Each play
 * method runs Initialize, builds a text of its arguments for the log, asks Ready, cancels the
 * running vibration if told to, and then plays. The state sits in one static struct that
 * Initialize fills only on Android, so elsewhere every play method ends at Ready. LogLevel filters
 * this class's own messages, while an error returned by the platform is logged whatever the level.
 */
#include "game/Essentials/Audio System/Scripts/Audios/Vibration.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/scene/FrameHooks.h"

namespace Mirthwood::Essentials::Audio {
namespace {

constexpr int32_t kEffectApiLevel = 26;
constexpr int32_t kPredefinedApiLevel = 29;
constexpr int32_t kMaxAmplitude = 255;

// The class's static state, one copy for the whole app.
struct VibrationState {
  bool vibrator = false;  // the vibrator service was taken
  bool vibrationEffectClass = false;
  int32_t defaultAmplitude = kMaxAmplitude;
  // GetApiLevel answers 1 until Initialize has run on Android.
  int32_t ApiLevel = 1;
  bool isInitialized = false;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
VibrationState& state() {
  static VibrationState s;
  return s;
}

std::string_view Trim(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which bytes outside ASCII can be.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

template <class T>
std::string Join(const std::vector<T>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]);
  }
  return text;
}

// A checked platform call: where the phone would throw, say so and go on.
bool Accepted(const engine::AndroidResult& result, const std::string& call) {
  if (!result) engine::Debug::LogWarning(call + ": " + result.message);
  return result.ok;
}

}  // namespace

// Clears isInitialized as well, so the next play call initialises again. LogLevel falls back to
// Disabled, and a caller who wants messages must set it anew.
void Vibration::Reset() {
  state() = VibrationState{};
  PredefinedEffect::EFFECT_CLICK = 0;
  PredefinedEffect::EFFECT_DOUBLE_CLICK = 0;
  PredefinedEffect::EFFECT_HEAVY_CLICK = 0;
  PredefinedEffect::EFFECT_TICK = 0;
  LogLevel = logLevel::Disabled;
}

void Vibration::LogInfo(const std::string& line) {
  if (LogLevel != logLevel::Disabled) engine::Debug::Log(line);
}

// Warning is the fuller level: it lets both kinds of line through, while Info lets through only
// the info lines.
void Vibration::LogWarning(const std::string& line) {
  if (LogLevel == logLevel::Warning) engine::Debug::LogWarning(line);
}

void Vibration::Initialize() {
  VibrationState& s = state();
  if (s.isInitialized) return;
  // isInitialized stays false here, which is what makes Ready refuse later.
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
  // Tests start each run on a fresh phone, so the state must start afresh with it.
  engine::FrameHooks::AddResetHandler("Mirthwood.Vibration", [] { Vibration::Reset(); });
  s.ApiLevel = engine::AndroidBridge::apiLevel();
  s.vibrator = true;
  if (s.ApiLevel >= kEffectApiLevel) {
    s.vibrationEffectClass = true;
    // A constant outside 1 to 255 is stored as the nearer bound. An amplitude of 0 passed to
    // Vibrate stands for this value.
    s.defaultAmplitude = std::clamp(engine::VibrationEffect::DefaultAmplitude, 1, kMaxAmplitude);
  }
  if (s.ApiLevel >= kPredefinedApiLevel) {
    PredefinedEffect::EFFECT_CLICK = engine::VibrationEffect::EffectClick;
    PredefinedEffect::EFFECT_DOUBLE_CLICK = engine::VibrationEffect::EffectDoubleClick;
    PredefinedEffect::EFFECT_HEAVY_CLICK = engine::VibrationEffect::EffectHeavyClick;
    PredefinedEffect::EFFECT_TICK = engine::VibrationEffect::EffectTick;
  }
  LogInfo("Vibration component initialized");
  s.isInitialized = true;
}

bool Vibration::HasVibrator() {
  // The flag comes first, so the bridge is not asked before Initialize has taken the vibrator.
  return state().vibrator && engine::AndroidBridge::vibrator().hasVibrator();
}

bool Vibration::HasAmplitudeControl() {
  return HasVibrator() && state().ApiLevel >= kEffectApiLevel &&
         engine::AndroidBridge::vibrator().hasAmplitudeControl();
}

void Vibration::Cancel() {
  if (!HasVibrator()) return;
  engine::AndroidBridge::vibrator().Cancel();
  LogInfo("Cancel (): Called");
}

int32_t Vibration::GetApiLevel() {
  return state().ApiLevel;
}

int32_t Vibration::GetDefaultAmplitude() {
  return state().defaultAmplitude;
}

// What every vibration starts with; false, with its warning, when nothing can play.
bool Vibration::Ready(const std::string& call) {
  if (!state().isInitialized) {
    LogWarning(call + ": Not initialized");
    return false;
  }
  if (!HasVibrator()) {
    LogWarning(call + ": Device doesn't have Vibrator");
    return false;
  }
  return true;
}

void Vibration::Vibrate(int64_t milliseconds, int32_t amplitude, bool cancel) {
  Initialize();
  const std::string call =
      engine::Format("Vibrate ({0}, {1}, {2})", milliseconds, amplitude, cancel);
  if (!Ready(call)) return;
  // This comes before the length check, so from API level 26 on a length of 0 with cancel set
  // stops what is playing and starts nothing.
  if (cancel) Cancel();
  auto& vibrator = engine::AndroidBridge::vibrator();
  // The older call takes a length only, so the amplitude is dropped here without a warning.
  if (state().ApiLevel < kEffectApiLevel) {
    if (Accepted(vibrator.Vibrate(milliseconds), call)) LogInfo(call + ": Legacy called");
    return;
  }
  const bool amplitudeControl = HasAmplitudeControl();
  // With amplitude control, -1 gives 255, 0 gives the default amplitude, 100 gives 100, and 255 or
  // more gives 255. Without it the result is 255 in each case.
  int32_t chosen = kMaxAmplitude;
  if (amplitude >= 0 && amplitude < kMaxAmplitude) {
    if (!amplitudeControl)
      LogWarning(call + ": Device doesn't have Amplitude Control, but Amplitude was set");
    chosen = amplitude == 0 ? state().defaultAmplitude : amplitude;
  }
  if (!amplitudeControl) chosen = kMaxAmplitude;
  // The phone's one-shot takes only a positive length; nothing to play otherwise.
  if (milliseconds <= 0) {
    LogWarning(call + ": Length must be positive");
    return;
  }
  // The log shows the amplitude really used: a call with -1 appears here with 255.
  const std::string shown = engine::Format("Vibrate ({0}, {1}, {2})", milliseconds, chosen, cancel);
  const auto effect = engine::VibrationEffect::CreateOneShot(milliseconds, chosen);
  if (Accepted(vibrator.Vibrate(effect), shown)) LogInfo(shown + ": Effect called");
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern,
                        std::optional<std::vector<int32_t>> amplitudes, int32_t repeat,
                        bool cancel) {
  Initialize();
  const std::string call =
      engine::Format("Vibrate (({0}), ({1}), {2}, {3})", Join(pattern),
                     amplitudes ? Join(*amplitudes) : std::string("null"), repeat, cancel);
  if (!Ready(call)) return;
  // A mismatch costs only the strengths; the pattern itself still plays.
  if (amplitudes && amplitudes->size() != pattern.size()) {
    LogWarning(call +
               ": Length of Amplitudes array is not equal to Pattern array. Amplitudes will be "
               "ignored.");
    amplitudes.reset();
  }
  // The list was taken by value, so clamping and resetting leave the caller's vector alone. An
  // entry of 0 becomes 1, and 300 becomes 255.
  if (amplitudes)
    for (auto& a : *amplitudes) a = std::clamp(a, 1, kMaxAmplitude);
  if (cancel) Cancel();
  auto& vibrator = engine::AndroidBridge::vibrator();
  if (state().ApiLevel < kEffectApiLevel) {
    if (Accepted(vibrator.Vibrate(pattern, repeat), call)) LogInfo(call + ": Legacy called");
    return;
  }
  if (amplitudes && !HasAmplitudeControl()) {
    LogWarning(call + ": Device doesn't have Amplitude Control, but Amplitudes was set");
    // With the amplitudes gone, the call goes on to the plain waveform at the end.
    amplitudes.reset();
  }
  if (amplitudes) {
    const auto effect = engine::VibrationEffect::CreateWaveform(pattern, *amplitudes, repeat);
    if (Accepted(vibrator.Vibrate(effect), call)) LogInfo(call + ": Effect with amplitudes called");
    return;
  }
  const auto effect = engine::VibrationEffect::CreateWaveform(pattern, repeat);
  if (Accepted(vibrator.Vibrate(effect), call)) LogInfo(call + ": Effect called");
}

void Vibration::VibratePredefined(int32_t effectId, bool cancel) {
  Initialize();
  const std::string call = engine::Format("VibratePredefined ({0})", effectId);
  if (!Ready(call)) return;
  // There is no fallback to a timed vibration. As the cancel comes after this check, an
  // unsupported call leaves a running vibration alone.
  if (state().ApiLevel < kPredefinedApiLevel) {
    LogWarning(call + ": Device doesn't support Predefined Effects (Api Level >= 29)");
    return;
  }
  if (cancel) Cancel();
  const auto effect = engine::VibrationEffect::CreatePredefined(effectId);
  if (Accepted(engine::AndroidBridge::vibrator().Vibrate(effect), call))
    LogInfo(call + ": Predefined effect called");
}

// Reads a comma-separated list of timings: "0, 100, x, +50" becomes 0, 100, 0, 50. A piece that is
// no number, is negative or overflows 32 bits counts as 0 but keeps its slot, since the place in a
// pattern decides between pause and vibration. An empty string gives an empty list, one of blanks
// a single 0.
std::vector<int64_t> Vibration::ParsePattern(const std::string& pattern) {
  std::vector<int64_t> timings;
  if (pattern.empty()) return timings;
  std::string_view rest = Trim(pattern);
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view piece = Trim(rest.substr(0, comma));
    // from_chars does not accept a leading plus, so it is taken off first.
    if (piece.starts_with('+')) piece.remove_prefix(1);
    int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [at, error] = std::from_chars(piece.data(), end, value);
    // The whole piece must be used up; "12ms" would otherwise pass as 12.
    const bool read = !piece.empty() && error == std::errc() && at == end;
    timings.push_back(read && value > 0 ? value : 0);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return timings;
}

}  // namespace Mirthwood::Essentials::Audio
