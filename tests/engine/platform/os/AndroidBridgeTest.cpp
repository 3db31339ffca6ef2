/*
 * Drives a simulated Android phone, its vibrator and its settings screens, and checks the answers
 * against what it records. Each vibrate or start call returns an answer with an ok flag and a
 * message, and leaves a record even when it is refused. The phone is reached through static
 * functions and keeps its state between calls; setters script its API level, hardware and
 * failures, and Player::ResetEngine makes it fresh again. Several checks pick records by position,
 * so an added call, or a vibrator query, shifts the ones after it.
 */
#include "engine/platform/os/AndroidBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Player.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::AndroidBridge;
using engine::VibrationEffect;
using engine::VibratorCall;
using Kind = VibratorCall::Kind;

class AndroidBridgeTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  // Kept across Player::ResetEngine in the last test, so a reset has to clear this same object and
  // not replace it.
  engine::AndroidVibrator& vibrator = AndroidBridge::vibrator();
};

TEST_F(AndroidBridgeTest, AFreshPhoneIsApiLevel33WithAFullVibrator) {
  EXPECT_EQ(AndroidBridge::apiLevel(), 33);
  EXPECT_TRUE(vibrator.hasVibrator());
  EXPECT_TRUE(vibrator.hasAmplitudeControl());
  // Both vibrator queries above are recorded as calls themselves; asking for the API level is not.
  EXPECT_EQ(vibrator.calls().size(), 2u);
}

struct ByLevel {
  int apiLevel;
  bool oneShotOk;
  bool predefinedOk;
  bool amplitudeQueryOk;
};

TEST_F(AndroidBridgeTest, VibratorCallsAreRecordedAndGatedByApiLevel) {
  // The levels sit on the edges: 25 knows only plain durations, 26 adds one-shot effects and the
  // amplitude query, 29 adds predefined effects.
  const ByLevel cases[] = {
      {25, false, false, false}, {26, true, false, true}, {29, true, true, true}};
  for (const ByLevel& c : cases) {
    SCOPED_TRACE(c.apiLevel);
    // The vibrator is shared by all rounds, so without this the count of four below would hold
    // only in the first.
    vibrator.ClearCalls();
    AndroidBridge::SetApiLevel(c.apiLevel);

    EXPECT_TRUE(vibrator.Vibrate(20));
    EXPECT_EQ(vibrator.hasAmplitudeControl(), c.amplitudeQueryOk);
    EXPECT_EQ(static_cast<bool>(vibrator.Vibrate(VibrationEffect::CreateOneShot(20, 255))),
              c.oneShotOk);
    auto predefined =
        vibrator.Vibrate(VibrationEffect::CreatePredefined(VibrationEffect::EffectClick));
    EXPECT_EQ(predefined.ok, c.predefinedOk);
    if (!c.predefinedOk) {
      EXPECT_NE(predefined.message.find("API level 29"), std::string::npos);
    }

    // In order: the plain vibration, the amplitude query, the one-shot and the predefined effect.
    // The query takes index 1, which is why the one-shot is found at 2, and at level 25 the
    // refused calls are in the list too.
    ASSERT_EQ(vibrator.calls().size(), 4u);
    const VibratorCall& plain = vibrator.calls()[0];
    EXPECT_EQ(plain.kind, Kind::Vibrate);
    EXPECT_EQ(plain.milliseconds, 20);
    // A record carries the level that was set when the call was made.
    EXPECT_EQ(plain.apiLevel, c.apiLevel);
    const VibratorCall& oneShot = vibrator.calls()[2];
    EXPECT_EQ(oneShot.kind, Kind::VibrateEffect);
    EXPECT_EQ(oneShot.effect.kind, VibrationEffect::Kind::OneShot);
    EXPECT_EQ(oneShot.effect.amplitude, 255);
    EXPECT_EQ(oneShot.ok, c.oneShotOk);
  }
}

TEST_F(AndroidBridgeTest, EffectsAreCheckedAsThePhoneChecksThem) {
  struct Case {
    const char* name;
    VibrationEffect effect;
    const char* complaint;  // empty when accepted
  };
  // A repeat of -1 plays the waveform once; otherwise it is the index to loop from. With the two
  // timings {100, 50} the valid indexes are 0 and 1, so 2 is refused, while 1 is fine for the
  // three timings of the accepted waveform.
  const Case cases[] = {
      {"one-shot", VibrationEffect::CreateOneShot(20, 100), ""},
      {"default amplitude", VibrationEffect::CreateOneShot(20, VibrationEffect::DefaultAmplitude),
       ""},
      {"zero length", VibrationEffect::CreateOneShot(0, 255), "positive length"},
      {"amplitude 0", VibrationEffect::CreateOneShot(20, 0), "between 1 and 255"},
      {"amplitude 300", VibrationEffect::CreateOneShot(20, 300), "between 1 and 255"},
      {"waveform", VibrationEffect::CreateWaveform({0, 100, 50}, {0, 200, 0}, 1), ""},
      {"on-off waveform", VibrationEffect::CreateWaveform({100, 50}, -1), ""},
      {"uneven amplitudes", VibrationEffect::CreateWaveform({100, 50, 100}, {200, 0}, -1),
       "same length"},
      {"all zero", VibrationEffect::CreateWaveform({0, 0}, -1), "non-zero timing"},
      {"repeat past the end", VibrationEffect::CreateWaveform({100, 50}, 2), "out of range"},
      {"unknown predefined", VibrationEffect::CreatePredefined(42), "Unknown predefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Building a bad effect does not fail by itself; the complaint comes only when the effect is
    // handed to the vibrator.
    auto answer = vibrator.Vibrate(c.effect);
    EXPECT_EQ(answer.ok, std::string(c.complaint).empty());
    EXPECT_NE(answer.message.find(c.complaint), std::string::npos) << answer.message;
    EXPECT_EQ(vibrator.calls().back().ok, answer.ok);
  }
}

TEST_F(AndroidBridgeTest, PatternsCancelAndTheDeviceSetUpAreRecorded) {
  vibrator.SetHasAmplitudeControl(false);
  EXPECT_FALSE(vibrator.hasAmplitudeControl());
  vibrator.SetHasVibrator(false);
  EXPECT_FALSE(vibrator.hasVibrator());

  // The phone has just been told it has no vibrator, yet a valid pattern is still accepted and
  // recorded. Repeat 0 loops from the first entry, while 5 in the next call lies beyond a pattern
  // of two.
  EXPECT_TRUE(vibrator.Vibrate(std::vector<int64_t>{0, 100, 50}, 0));
  EXPECT_FALSE(vibrator.Vibrate(std::vector<int64_t>{0, 100}, 5));
  EXPECT_TRUE(vibrator.Cancel());

  // Picking by kind leaves out the queries and the cancel, so these indexes don't depend on them.
  auto patterns = vibrator.CallsOf(Kind::VibratePattern);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0].pattern, (std::vector<int64_t>{0, 100, 50}));
  EXPECT_EQ(patterns[0].repeat, 0);
  EXPECT_NE(patterns[1].message.find("ArrayIndexOutOfBounds"), std::string::npos);
  EXPECT_EQ(vibrator.CallsOf(Kind::Cancel).size(), 1u);
}

TEST_F(AndroidBridgeTest, SettingsScreensOpenAndAScriptedFailureReportsItsMessage) {
  EXPECT_TRUE(AndroidBridge::StartActivity({"android.settings.WIFI_SETTINGS"}));
  EXPECT_TRUE(AndroidBridge::StartActivity({"android.settings.DATA_ROAMING_SETTINGS"}));

  auto unknown = AndroidBridge::StartActivity({"android.settings.TELEPORT"});
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.message.find("No Activity found"), std::string::npos);

  // A scripted failure overrides even a screen that opened a moment ago, and its text comes back
  // unchanged as the message.
  AndroidBridge::SetStartActivityFailure("SecurityException: not allowed");
  auto refused = AndroidBridge::StartActivity({"android.settings.WIFI_SETTINGS"});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message, "SecurityException: not allowed");
  AndroidBridge::SetStartActivityFailure("");
  EXPECT_TRUE(AndroidBridge::StartActivity({"android.settings.WIFI_SETTINGS"}));

  const auto& started = AndroidBridge::startedActivities();
  // Failed starts count as well: two that opened, the unknown action at index 2, the scripted
  // refusal at 3 and the last success at 4.
  ASSERT_EQ(started.size(), 5u);
  EXPECT_EQ(started[1].intent.action, "android.settings.DATA_ROAMING_SETTINGS");
  EXPECT_FALSE(started[3].ok);
  EXPECT_EQ(started[3].message, "SecurityException: not allowed");
}

TEST_F(AndroidBridgeTest, AnEngineResetGivesAFreshPhone) {
  // Level, hardware, recorded calls, the scripted failure and started activities are all disturbed
  // first, so that a part the reset forgot would show below.
  AndroidBridge::SetApiLevel(21);
  vibrator.SetHasVibrator(false);
  vibrator.Vibrate(10);
  AndroidBridge::SetStartActivityFailure("broken");
  AndroidBridge::StartActivity({"android.settings.WIFI_SETTINGS"});
  engine::Player::ResetEngine();
  EXPECT_EQ(AndroidBridge::apiLevel(), 33);
  EXPECT_TRUE(vibrator.calls().empty());
  EXPECT_TRUE(AndroidBridge::startedActivities().empty());
  EXPECT_TRUE(AndroidBridge::StartActivity({"android.settings.WIFI_SETTINGS"}));
  // Asked last on purpose: the query is recorded, so placed earlier it would make the check for an
  // empty call list fail.
  EXPECT_TRUE(vibrator.hasVibrator());
}

}  // namespace
