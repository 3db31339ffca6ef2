/*
 * Drives mixer snapshots through timed transitions with a stepped clock and checks the weights,
 * the blended parameter and the volume that a source reports at the end of the chain. A transition
 * moves the weights, the weights blend each snapshot's value for a parameter, and a group turns
 * that parameter from decibels into a gain for its sources. The tests read the state between
 * steps, so their numbers follow from the step length.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The members are built in the order they stand: the mixer must come before the snapshots, which
// are added to it. Unpaused is added first and so is the one in force when a test begins.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unpaused->SetFloat("MusicVolume", 0.0f);
    paused->SetFloat("MusicVolume", -80.0f);
  }

  // Four steps make one second. A quarter is exact in binary, so the summed time carries no
  // rounding error.
  testing::Stepper stepper{0.25};
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Game");
  std::shared_ptr<AudioMixerSnapshot> unpaused = mixer->AddSnapshot("Unpaused");
  std::shared_ptr<AudioMixerSnapshot> paused = mixer->AddSnapshot("Paused");
};

TEST_F(AudioMixerTest, FirstSnapshotStartsInForceAndTransitionBlendsOverGameTime) {
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*unpaused), 1.0f);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.0f);

  paused->TransitionTo(1.0f);
  stepper.Step(2);
  EXPECT_TRUE(mixer->transitioning());
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.5f);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*unpaused), 0.5f);
  float volume = 0.0f;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", volume));
  // The blend is linear in decibels: 0.5 * 0 + 0.5 * -80 = -40.
  EXPECT_FLOAT_EQ(volume, -40.0f);

  stepper.Step(2);
  EXPECT_FALSE(mixer->transitioning());
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 1.0f);
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", volume));
  EXPECT_FLOAT_EQ(volume, -80.0f);
}

TEST_F(AudioMixerTest, WeightedTransitionIsRecordedAsGivenAndBlendedNormalised) {
  // The weights add up to 0.5, so the shares are 0.45 / 0.5 = 0.9 and 0.05 / 0.5 = 0.1. The record
  // keeps the numbers as they were asked for. A time of 0 takes effect without a step.
  mixer->TransitionToSnapshots({unpaused, paused}, {0.45f, 0.05f}, 0.0f);
  ASSERT_EQ(mixer->transitions().size(), 1u);
  const AudioMixer::Transition& asked = mixer->transitions().back();
  EXPECT_EQ(asked.snapshots[1], paused);
  EXPECT_FLOAT_EQ(asked.weights[0], 0.45f);
  EXPECT_FLOAT_EQ(asked.weights[1], 0.05f);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*unpaused), 0.9f);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.1f);
}

TEST_F(AudioMixerTest, LaterRequestTakesOverFromWhereTheBlendStands) {
  paused->TransitionTo(1.0f);
  stepper.Step(2);
  // The new blend starts at the weight of 0.5 reached so far and lasts 0.5 s, which is two steps:
  // 0.5, then 0.25, then 0.
  unpaused->TransitionTo(0.5f);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.5f);
  stepper.Step();
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.25f);
  stepper.Step();
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.0f);
  EXPECT_EQ(mixer->transitionCount(), 2u);
}

TEST_F(AudioMixerTest, UpdateModeChoosesTheClock) {
  auto realTime = AudioMixer::Create("Menu");
  realTime->updateMode = AudioMixerUpdateMode::UnscaledTime;
  realTime->AddSnapshot("Quiet");
  auto loud = realTime->AddSnapshot("Loud");
  Time::SetTimeScale(0.0f);
  stepper.Step();
  paused->TransitionTo(1.0f);
  loud->TransitionTo(1.0f);
  // Both mixers were asked for one second. The scaled clock stands still, so the first has not
  // moved, while the unscaled one has run 0.5 s and is halfway.
  stepper.Step(2);
  EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*paused), 0.0f);
  EXPECT_FLOAT_EQ(realTime->SnapshotWeight(*loud), 0.5f);
}

TEST_F(AudioMixerTest, BadRequestsAreWarnedAboutAndLeaveTheBlend) {
  auto other = AudioMixer::Create("Other")->AddSnapshot("Foreign");
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots;
    std::vector<float> weights;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {"foreign", {other}, {1.0f}, "a snapshot of another mixer is ignored"},
      {"negative", {paused}, {-1.0f}, "weights must be 0 or more"},
      {"all zero", {paused}, {0.0f}, "no snapshot has any weight"},
      {"short", {paused, unpaused}, {}, "2 snapshots but 0 weights"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a warning left by an earlier one cannot satisfy the check.
    Debug::ClearLines();
    mixer->TransitionToSnapshots(c.snapshots, c.weights, 0.0f);
    EXPECT_TRUE(Debug::Contains(c.warning)) << c.what;
    EXPECT_FLOAT_EQ(mixer->SnapshotWeight(*unpaused), 1.0f) << c.what;
  }
  // Refused requests count as well, although they leave the weights alone.
  EXPECT_EQ(mixer->transitionCount(), cases.size());
}

TEST_F(AudioMixerTest, SetFloatOverridesTheSnapshotsUntilCleared) {
  float value = 0.0f;
  // No snapshot sets this parameter and nothing has been set on the mixer, so the read reports
  // failure.
  EXPECT_FALSE(mixer->GetFloat("SfxVolume", value));
  mixer->SetFloat("MusicVolume", -10.0f);
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, -10.0f);
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
  // With the override gone the value comes from the blend again, which is Unpaused's 0 dB.
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(AudioMixerTest, SnapshotsBlendTheVolumeThatASourceOnTheGroupReports) {
  auto music = mixer->AddGroup("Music");
  music->volumeParameter = "MusicVolume";
  auto& object = GameObject::Create("Radio");
  auto& source = object.AddComponent<AudioSource>();
  source.outputAudioMixerGroup = music;
  source.volume = 0.5f;
  EXPECT_FLOAT_EQ(source.audibleVolume(), 0.5f);

  // Halfway to -80 dB is -40 dB: a hundredth of the gain.
  paused->TransitionTo(1.0f);
  stepper.Step(2);
  EXPECT_NEAR(source.audibleVolume(), 0.005f, 1e-6f);
  stepper.Step(2);
  // Taken as a plain ratio, -80 dB would still leave 0.0001 of the gain. The bottom of the range
  // counts as full silence instead.
  EXPECT_FLOAT_EQ(source.audibleVolume(), 0.0f);

  unpaused->TransitionTo(0.0f);
  source.mute = true;
  EXPECT_FLOAT_EQ(source.audibleVolume(), 0.0f);
  source.mute = false;
  AudioListener::SetVolume(0.5f);
  // The factors multiply: source 0.5, group gain 1 at 0 dB, listener 0.5.
  EXPECT_FLOAT_EQ(source.audibleVolume(), 0.25f);
}

TEST_F(AudioMixerTest, GroupWithoutItsParameterPassesTheSoundThrough) {
  auto sfx = mixer->AddGroup("Sfx");
  EXPECT_FLOAT_EQ(sfx->gain(), 1.0f);
  sfx->volumeParameter = "SfxVolume";
  // Naming a parameter that has no value yet changes nothing: the gain stays 1 rather than
  // dropping to silence.
  EXPECT_FLOAT_EQ(sfx->gain(), 1.0f);
  mixer->SetFloat("SfxVolume", -6.0f);
  // 10^(-6/20) is about 0.501.
  EXPECT_NEAR(sfx->gain(), 0.501f, 1e-3f);
  // Nothing here holds this mixer once the statement ends, and the group must still answer with a
  // gain of 1.
  auto orphan = AudioMixer::Create("Gone")->AddGroup("Orphan");
  orphan->volumeParameter = "SfxVolume";
  EXPECT_FLOAT_EQ(orphan->gain(), 1.0f);
}

TEST_F(AudioMixerTest, GroupsBelongToTheirMixer) {
  auto sfx = mixer->AddGroup("Sfx");
  // Master was not added by the test; a mixer comes with it.
  EXPECT_EQ(mixer->FindGroup("Master")->audioMixer(), mixer);
  EXPECT_EQ(mixer->FindGroup("Sfx"), sfx);
  EXPECT_EQ(mixer->FindSnapshot("Paused"), paused);
  EXPECT_EQ(mixer->FindSnapshot("Missing"), nullptr);
}

}  // namespace
}  // namespace engine
