/*
 * Checks which vibrator calls and console lines come out of Vibration on simulated Android
 * devices. Phone sets up a device, the test vibrates, and the calls recorded by the bridge are
 * compared with what that API level and hardware allow. Vibration, the bridge, the platform
 * setting and the console are shared state, so a test must call Phone before it vibrates. The
 * cases cover amplitudes, missing hardware, one-time initialisation, patterns, predefined effects,
 * pattern parsing and the log level.
 */
#include "game/Essentials/Audio System/Scripts/Audios/Vibration.h"

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/testing/Stepper.h"

namespace {

using Mirthwood::Essentials::Audio::Vibration;
using Kind = engine::VibratorCall::Kind;

// A fresh phone for each case, with every console line of the class let through.
class VibrationTest : public ::testing::Test {
 protected:
  VibrationTest() { engine::Debug::ClearLines(); }
  // Undoes the platform change that one of the tests makes.
  ~VibrationTest() override { engine::Application::Reset(); }

  // Resets Vibration so that the next call initialises again and reads the device described here.
  // The bridge reset drops recorded calls, so counts start from zero. Lines are cleared last, to
  // remove anything the setup itself wrote.
  void Phone(int32_t apiLevel, bool amplitudeControl = true, bool hasVibrator = true) {
    Vibration::Reset();
    engine::AndroidBridge::Reset();
    engine::AndroidBridge::SetApiLevel(apiLevel);
    engine::AndroidBridge::vibrator().SetHasAmplitudeControl(amplitudeControl);
    engine::AndroidBridge::vibrator().SetHasVibrator(hasVibrator);
    Vibration::LogLevel = Vibration::logLevel::Warning;
    engine::Debug::ClearLines();
  }

  static std::vector<engine::VibratorCall> Calls(Kind kind) {
    return engine::AndroidBridge::vibrator().CallsOf(kind);
  }

  engine::testing::Stepper stepper;
};

TEST_F(VibrationTest, OneShotAmplitudeFollowsTheApiLevelAndTheDevice) {
  struct Case {
    int32_t apiLevel;
    bool amplitudeControl;
    int32_t amplitude;
    int32_t expected;  // -1: the plain legacy vibrate
    bool warns;
  };
  // With amplitude control, 0 is raised to 1, 300 is lowered to 255, and a negative value means
  // full strength, so -7 gives 255 and not 1. Without control the result is 255, and the warning
  // comes only if an amplitude of 0 or more was asked for. Level 25 takes the legacy call.
  const Case cases[] = {
      {25, true, -1, -1, false},   {30, false, -1, 255, false}, {30, true, 100, 100, false},
      {30, false, 100, 255, true}, {30, true, 0, 1, false},     {30, false, 0, 255, true},
      {30, true, 300, 255, false}, {30, true, 255, 255, false}, {26, true, -7, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "api " << c.apiLevel << ", amplitude " << c.amplitude
                                    << (c.amplitudeControl ? ", control" : ", no control"));
    Phone(c.apiLevel, c.amplitudeControl);
    Vibration::Vibrate(20, c.amplitude, false);
    const auto legacy = Calls(Kind::Vibrate);
    const auto effects = Calls(Kind::VibrateEffect);
    if (c.expected < 0) {
      ASSERT_EQ(legacy.size(), 1u);
      EXPECT_EQ(legacy[0].milliseconds, 20);
      EXPECT_TRUE(effects.empty());
      EXPECT_TRUE(engine::Debug::Contains("Vibrate (20, -1, False): Legacy called"));
    } else {
      EXPECT_TRUE(legacy.empty());
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0].effect.kind, engine::VibrationEffect::Kind::OneShot);
      EXPECT_EQ(effects[0].effect.milliseconds, 20);
      EXPECT_EQ(effects[0].effect.amplitude, c.expected);
      // The line shows the amplitude after limiting: a request for 300 is logged as 255.
      EXPECT_TRUE(engine::Debug::Contains(
          engine::Format("Vibrate (20, {0}, False): Effect called", c.expected)));
    }
    // Compared both ways, so a warning that should not be there fails as well.
    EXPECT_EQ(engine::Debug::Contains("Device doesn't have Amplitude Control"), c.warns);
  }
}

TEST_F(VibrationTest, NothingVibratesWithoutAVibratorOrOffAndroid) {
  Phone(30, true, false);
  Vibration::Vibrate(20, -1, true);
  EXPECT_TRUE(engine::Debug::Contains("Vibrate (20, -1, True): Device doesn't have Vibrator"));
  EXPECT_TRUE(Calls(Kind::VibrateEffect).empty());
  // The caller asked to cancel first, but the missing vibrator ends the call before that.
  EXPECT_TRUE(Calls(Kind::Cancel).empty());

  Phone(30);
  // Comes after Phone, so the device itself is capable and only the platform stands in the way.
  // Without initialisation the API level reads 1.
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  Vibration::Vibrate(20);
  EXPECT_TRUE(engine::Debug::Contains("Vibrate (20, -1, False): Not initialized"));
  EXPECT_TRUE(engine::AndroidBridge::vibrator().calls().empty());
  EXPECT_EQ(Vibration::GetApiLevel(), 1);
}

TEST_F(VibrationTest, InitialisationReadsTheDeviceOnceAndCancelComesFirst) {
  Phone(33);
  Vibration::Vibrate(20, -1, true);
  EXPECT_EQ(Vibration::GetApiLevel(), 33);
  EXPECT_EQ(Vibration::GetDefaultAmplitude(), 1) << "the platform's -1 limited to 1..255";
  EXPECT_EQ(Vibration::PredefinedEffect::EFFECT_HEAVY_CLICK,
            engine::VibrationEffect::EffectHeavyClick);
  const auto& calls = engine::AndroidBridge::vibrator().calls();
  ASSERT_FALSE(calls.empty());
  // One cancel was recorded and the effect is last, so the cancel came before it.
  EXPECT_EQ(calls.back().kind, Kind::VibrateEffect);
  EXPECT_EQ(Calls(Kind::Cancel).size(), 1u);
  EXPECT_TRUE(engine::Debug::Contains("Vibration component initialized"));
  EXPECT_TRUE(engine::Debug::Contains("Cancel (): Called"));
  // Level 20 would show if the device were read again on the next call.
  engine::AndroidBridge::SetApiLevel(20);
  Vibration::Vibrate(20);
  EXPECT_EQ(Vibration::GetApiLevel(), 33) << "initialised once per run";
}

TEST_F(VibrationTest, PatternsDropMismatchedAmplitudesAndPredefinedEffectsNeedLevel29) {
  Phone(30);
  // Three timings against two amplitudes: the pattern still plays, but without amplitudes.
  Vibration::Vibrate({100, 50, 200}, std::vector<int32_t>{10, 20});
  EXPECT_TRUE(engine::Debug::Contains(
      "Vibrate ((100, 50, 200), (10, 20), -1, False): Length of Amplitudes array is not equal to "
      "Pattern array. Amplitudes will be ignored."));
  auto effects = Calls(Kind::VibrateEffect);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].effect.kind, engine::VibrationEffect::Kind::Waveform);
  EXPECT_TRUE(effects[0].effect.amplitudes.empty());

  // Equal lengths keep the amplitudes, each limited to 1..255: 0 becomes 1 and 400 becomes 255.
  // The last argument is passed on as the repeat index.
  Vibration::Vibrate({100, 50}, std::vector<int32_t>{0, 400}, 0);
  // Calls returns a new list, so it has to be fetched again to see the second effect.
  effects = Calls(Kind::VibrateEffect);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1].effect.amplitudes, (std::vector<int32_t>{1, 255}));
  EXPECT_EQ(effects[1].effect.repeat, 0);

  // The highest level that is still refused; 29 below is the first that works.
  Phone(28);
  Vibration::VibratePredefined(0);
  EXPECT_TRUE(engine::Debug::Contains(
      "VibratePredefined (0): Device doesn't support Predefined Effects (Api Level >= 29)"));
  Phone(29);
  Vibration::VibratePredefined(engine::VibrationEffect::EffectTick);
  effects = Calls(Kind::VibrateEffect);
  // One and not three, because Phone dropped the two waveforms recorded earlier.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].effect.kind, engine::VibrationEffect::Kind::Predefined);
}

TEST_F(VibrationTest, ParsePatternReadsEachPieceOrZero) {
  EXPECT_TRUE(Vibration::ParsePattern("").empty());
  // Spaces around a piece are ignored. Text and negative numbers become 0 instead of being left
  // out, so the later pieces keep their positions in the pattern.
  EXPECT_EQ(Vibration::ParsePattern(" 100, 50 ,x, -20 "), (std::vector<int64_t>{100, 50, 0, 0}));
  EXPECT_EQ(Vibration::ParsePattern("7,+8"), (std::vector<int64_t>{7, 8}));
}

TEST_F(VibrationTest, TheDefaultLogLevelWritesNothing) {
  Phone(30, false);
  // Set after Phone, which turns warnings on. This device and amplitude would otherwise write the
  // amplitude control warning; the effect must still be sent.
  Vibration::LogLevel = Vibration::logLevel::Disabled;
  Vibration::Vibrate(20, 100, false);
  EXPECT_TRUE(engine::Debug::Lines().empty());
  EXPECT_EQ(Calls(Kind::VibrateEffect).size(), 1u);
}

}  // namespace
